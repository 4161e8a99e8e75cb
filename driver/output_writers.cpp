// The end of pass 1 with the vector block, and pass 5: the text memory file or the two byte
// files, from the start address to the highest address.
#include "driver/output_writers.h"

#include <charconv>
#include <fstream>
#include <iomanip>

#include "driver/files.h"
#include "driver/messages.h"
#include "encoding/hex_text.h"

namespace {

constexpr Word vectorBlockStart = 0xFFFA;

// The address runs wider than a word, so a range that ends at 0xFFFF ends after it.
template <class WriteWord>
void forEachWord(Word first, Word last, const MemoryImage& image, WriteWord write) {
  for (std::uint32_t a = first; a <= last; ++a) write(static_cast<Word>(a), image[a]);
}

std::uint8_t hexByte(std::string_view digits) {
  unsigned value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  return static_cast<std::uint8_t>(value);
}

void writeTextOutput() {
  switch (writeTextMemoryFile(state.outputFileName, state.startAddress, state.highestAddress,
                              state.memoryImage)) {
    case WriteResult::Ok:
      return;
    case WriteResult::CreateFailed:
      createError(state.outputFileName);
    case WriteResult::WriteFailed:
      writeError(state.outputFileName);
  }
}

// Both names are reported when either byte file cannot be created.
void writeByteOutput() {
  std::string failedName;
  switch (writeByteFiles(state.outputFileName, state.startAddress, state.highestAddress,
                         state.memoryImage, failedName)) {
    case WriteResult::Ok:
      return;
    case WriteResult::CreateFailed:
      errorExit({"Write error: Couldn't create file \"HI_" + state.outputFileName + "\"!",
                 "Write error: Couldn't create file \"LO_" + state.outputFileName + "\"!"},
                "Error: Specified output files could not be created");
    case WriteResult::WriteFailed:
      writeError(failedName);
  }
}

}  // namespace

void storeVectorBlock() {
  const Word block[] = {state.softwareInterruptVector,
                        state.interrupt1Vector,
                        state.interrupt2Vector,
                        0x41FF,
                        0x0100,
                        state.resetVector};
  for (Word i = 0; i < 6; ++i) state.memoryImage[vectorBlockStart + i] = block[i];
  state.highestAddress = 0xFFFF;
}

void endPass1() {
  if (state.currentAddress > state.highestAddress) state.highestAddress = state.currentAddress;
  if (state.vectorStorage) storeVectorBlock();
}

// Lines are formatted into one buffer and handed to the stream in one write.
WriteResult writeTextMemoryFile(const std::string& fileName, Word first, Word last,
                                const MemoryImage& image) {
  std::ofstream file;
  if (!openOutput(file, fileName, std::ios::out)) return WriteResult::CreateFailed;
  constexpr std::size_t lineLength = 11;  // "M" + 4 digits + "=" + 4 digits + "\n"
  std::string text;
  text.reserve((std::size_t{last} - first + 1) * lineLength);
  forEachWord(first, last, image, [&text](Word address, Word word) {
    char line[lineLength] = {'M', 0, 0, 0, 0, '=', 0, 0, 0, 0, '\n'};
    writeHex4(line + 1, address);
    writeHex4(line + 6, word);
    text.append(line, lineLength);
  });
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  return file ? WriteResult::Ok : WriteResult::WriteFailed;
}

// Each word's bytes are read back from its four hexadecimal digits: the first two are the
// high byte, the last two the low byte.
WriteResult writeByteFiles(const std::string& outputName, Word first, Word last,
                           const MemoryImage& image, std::string& failedName) {
  const std::string hiName = "HI_" + outputName;
  const std::string loName = "LO_" + outputName;
  std::ofstream hi;
  std::ofstream lo;
  const bool hiOpen = openOutput(hi, hiName, std::ios::binary);
  const bool loOpen = openOutput(lo, loName, std::ios::binary);
  if (!hiOpen || !loOpen) return WriteResult::CreateFailed;
  std::string hiBytes;
  std::string loBytes;
  forEachWord(first, last, image, [&hiBytes, &loBytes](Word, Word word) {
    char digits[4];
    writeHex4(digits, word);
    hiBytes.push_back(static_cast<char>(hexByte(std::string_view(digits, 2))));
    loBytes.push_back(static_cast<char>(hexByte(std::string_view(digits + 2, 2))));
  });
  hi.write(hiBytes.data(), static_cast<std::streamsize>(hiBytes.size()));
  lo.write(loBytes.data(), static_cast<std::streamsize>(loBytes.size()));
  hi.close();
  lo.close();
  if (!hi) {
    failedName = hiName;
  } else if (!lo) {
    failedName = loName;
  }
  return failedName.empty() ? WriteResult::Ok : WriteResult::WriteFailed;
}

void runPass5(std::int32_t linesRead) {
  toConsole("Starting parse part 5 of 5...");
  toLog("Pass 5/5");
  std::cout << "Done assembling at address ";
  std::cout.fill('0');
  toConsole(Dollar{state.currentAddress});
  toConsole("Assembled file was ", linesRead, " lines");
  toConsole("Defragmenting and writing binary");
  toLog("Writing file of size ", std::int32_t{state.highestAddress} - state.startAddress + 1,
        " words");
  state.romOutput ? writeTextOutput() : writeByteOutput();
  toConsole("Done assembling with ", state.warningCount, " warnings.");
}
