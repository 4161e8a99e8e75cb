// The end of pass 1 with the vector block, and pass 5: the text memory file or the two byte
// files, from the start address to the highest address.
#include "driver/output_writers.h"

#include "driver/messages.h"
#include "driver/run_files.h"
#include "encoding/hex_text.h"

namespace {

// The vector block: six words at the top of memory, two of them fixed.
constexpr Word vectorBlockStart = 0xFFFA;
constexpr std::size_t vectorBlockWords = 6;
constexpr Word vectorFixedWord1 = 0x41FF;
constexpr Word vectorFixedWord2 = 0x0100;
constexpr Word topAddress = 0xFFFF;

// The address runs wider than a word, so a range that ends at 0xFFFF ends after it.
template <class WriteWord>
void forEachWord(Word first, Word last, const MemoryImage& image, WriteWord write) {
  for (std::uint32_t a = first; a <= last; ++a) write(static_cast<Word>(a), image[a]);
}

// Whatever the source placed at these six addresses is replaced.
void storeVectorBlock() {
  const Word block[vectorBlockWords] = {state.softwareInterruptVector,
                                        state.interrupt1Vector,
                                        state.interrupt2Vector,
                                        vectorFixedWord1,
                                        vectorFixedWord2,
                                        state.resetVector};
  for (std::size_t i = 0; i < vectorBlockWords; ++i) {
    state.memoryImage[vectorBlockStart + i] = block[i];
  }
  state.highestAddress = topAddress;
}

// Lines are formatted a block at a time and handed to the stream a block at a time.
void writeMemoryLines(OutStream& file, Word first, Word last, const MemoryImage& image) {
  constexpr std::size_t lineLength = 11;  // "M" + 4 digits + "=" + 4 digits + "\n"
  char block[lineLength * 512];
  std::size_t used = 0;
  forEachWord(first, last, image, [&](Word address, Word word) {
    char* const line = block + used;
    line[0] = 'M';
    writeHex4(line + 1, address);
    line[5] = '=';
    writeHex4(line + 6, word);
    line[10] = '\n';
    used += lineLength;
    if (used == sizeof block) {
      put(file, std::string_view(block, used));
      used = 0;
    }
  });
  put(file, std::string_view(block, used));
}

// The high and the low bytes are gathered a block at a time and handed to their streams a block
// at a time.
void writeBytes(OutStream& hi, OutStream& lo, Word first, Word last, const MemoryImage& image) {
  char hiBlock[4096];
  char loBlock[sizeof hiBlock];
  std::size_t used = 0;
  const auto putBlocks = [&] {
    put(hi, std::string_view(hiBlock, used));
    put(lo, std::string_view(loBlock, used));
    used = 0;
  };
  forEachWord(first, last, image, [&](Word, Word word) {
    hiBlock[used] = static_cast<char>(word >> 8);
    loBlock[used] = static_cast<char>(word & 0xFF);
    if (++used == sizeof hiBlock) putBlocks();
  });
  putBlocks();
}

void writeTextOutput() {
  const std::string& name = state.outputFileName;
  OutStream file;
  if (!claimFiles({{file, name, FileRole::TextMemoryFile}})) createError(name);
  writeMemoryLines(file, state.startAddress, state.highestAddress, state.memoryImage);
  if (!closeOutStream(file)) writeError(name);
}

// "HI_" or "LO_" goes before the whole output name, a directory part included. Both files are
// reported when either cannot be created, and each one whose writing failed is named.
void writeByteOutput() {
  const std::string hiName = "HI_" + state.outputFileName;
  const std::string loName = "LO_" + state.outputFileName;
  OutStream hi;
  OutStream lo;
  if (!claimFiles({{hi, hiName, FileRole::HiByteFile}, {lo, loName, FileRole::LoByteFile}})) {
    createErrors(hiName, loName);
  }
  writeBytes(hi, lo, state.startAddress, state.highestAddress, state.memoryImage);
  const bool hiFailed = !closeOutStream(hi);
  const bool loFailed = !closeOutStream(lo);
  if (hiFailed && loFailed) writeErrors(hiName, loName);
  if (hiFailed) writeError(hiName);
  if (loFailed) writeError(loName);
}

}  // namespace

void endPass1() {
  if (state.currentAddress > state.highestAddress) state.highestAddress = state.currentAddress;
  if (state.vectorStorage) storeVectorBlock();
}

void runPass5(std::int64_t linesRead) {
  toConsole("Starting parse part 5 of 5...");
  toLog("Pass 5/5");
  put(streams.console, "Done assembling at address ");
  streams.console.fill = '0';
  toConsole(Dollar{state.currentAddress});
  toConsole("Assembled file was ", linesRead, " lines");
  toConsole("Defragmenting and writing binary");
  toLog("Writing file of size ", std::int32_t{state.highestAddress} - state.startAddress + 1,
        " words");
  state.romOutput ? writeTextOutput() : writeByteOutput();
  toConsole("Done assembling with ", state.warningCount, " warnings.");
}
