// libFuzzer target: one whole assembly per input, in process.
//
// Input layout:
//   byte 0         the command line (see chooseArguments)
//   bytes 1..      the source file "prog.vxs"; if the separator line "\n%%SYMS%%\n" occurs, the
//                  bytes after its first occurrence are written as the symbol file "syms.SYM"
//                  instead, which the source can load with ".symbols syms.SYM".
//
// Every file of a run lives in a scratch directory of its own (made once per process, emptied
// before each input). The process enters it for the run only and goes back to where it was
// started afterwards, so that libFuzzer's corpus and artifact paths keep their meaning; a crash
// or a timeout is reported while inside it, so give libFuzzer absolute paths (the corpus
// directories and -artifact_prefix).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/assembly_state.h"
#include "driver/run.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSymbolSeparator = "\n%%SYMS%%\n";

fs::path scratchDir;
int startDirFd = -1;

void removeScratchDir() {
  std::error_code ignored;
  if (!scratchDir.empty()) fs::remove_all(scratchDir, ignored);
}

void makeScratchDir() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "vxas_fuzz.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  scratchDir = pattern;
  startDirFd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (startDirFd < 0) std::abort();
  std::atexit(removeScratchDir);
}

// Everything the previous input left behind goes; the directory "adir" (a name that opens but
// cannot be read or written as a file) is laid anew.
void emptyScratchDir() {
  for (const fs::directory_entry& entry : fs::directory_iterator(scratchDir)) {
    fs::remove_all(entry.path());
  }
  fs::create_directory(scratchDir / "adir");
}

void writeFile(const fs::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Byte 0: bits 0-2 the number of argument words after the program name, 1 + (value % 6);
// bits 3-5 the source name; bits 6-7 the output name. Only the presence of words 3 to 5
// matters to the assembler (text output, log, warnings off), never their text. No chosen
// name holds a "/".
std::vector<std::string> chooseArguments(std::uint8_t choice) {
  static const char* const kSources[8] = {"prog.vxs", "prog.vxs",    "prog.vxs", "prog.vxs",
                                          "prog.vxs", "missing.vxs", "adir",     ""};
  static const char* const kOutputs[4] = {"out.rom", "syms", "adir", ""};
  static const char* const kRest[4] = {"rom", "log", "nowarn", "extra"};
  const std::size_t words = 1 + (choice & 7u) % 6;
  std::vector<std::string> args{"vxas", kSources[(choice >> 3) & 7u]};
  if (words >= 2) args.emplace_back(kOutputs[(choice >> 6) & 3u]);
  for (std::size_t i = 3; i <= words; ++i) args.emplace_back(kRest[i - 3]);
  return args;
}

// The assembler takes file names from its arguments and from the directives out, outsym and
// symbols, whose name is the rest of the directive's line after the directive name; with the
// default output name it also derives "HI_", "LO_" and ".SYM" names from them. A name without
// "/" is one entry of the working directory (a NUL byte only shortens it), so nothing can be
// opened outside the scratch directory as long as no such name holds a "/". Each of these
// names lies on one source line (lines end at LF), after an occurrence of "out" or "symbols"
// on that line, so a line is refused when a "/" follows the first such occurrence. Lines
// like "\tlda /output" stay in.
bool namesOnlyLocalFiles(std::string_view source) {
  while (!source.empty()) {
    const std::size_t end = source.find('\n');
    const std::string_view line = source.substr(0, end);
    const std::size_t directive = std::min(line.find("out"), line.find("symbols"));
    if (directive != std::string_view::npos &&
        line.find('/', directive) != std::string_view::npos) {
      return false;
    }
    if (end == std::string_view::npos) break;
    source.remove_prefix(end + 1);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string_view source = input;
  std::string_view symbols;
  const bool hasSymbols = input.find(kSymbolSeparator) != std::string_view::npos;
  if (hasSymbols) {
    const std::size_t at = input.find(kSymbolSeparator);
    source = input.substr(0, at + 1);
    symbols = input.substr(at + kSymbolSeparator.size());
  }
  if (!namesOnlyLocalFiles(source)) return -1;

  if (scratchDir.empty()) makeScratchDir();
  emptyScratchDir();
  writeFile(scratchDir / "prog.vxs", source);
  if (hasSymbols) writeFile(scratchDir / "syms.SYM", symbols);
  const std::vector<std::string> args = chooseArguments(data[0]);

  // The console is dropped; VXAS_FUZZ_CONSOLE=1 in the environment shows it, for replaying an
  // input. The reset gives each run the same console.
  static const bool showConsole = std::getenv("VXAS_FUZZ_CONSOLE") != nullptr;

  if (chdir(scratchDir.c_str()) != 0) std::abort();
  resetAssemblyState();
  if (!showConsole) streams.console.fd = -1;
  const int status = runAssembler(args);
  // Closes whatever the run left open before its files are removed, and gives back the
  // tables' memory: libFuzzer's leak check runs an input again whenever more was allocated
  // than freed, and gives up checking after a thousand such inputs.
  resetAssemblyState();
  state = AssemblyState{};
  if (fchdir(startDirFd) != 0) std::abort();
  if (status != 0 && status != 1) std::abort();
  return 0;
}
