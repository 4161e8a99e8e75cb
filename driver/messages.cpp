// How the assembler writes to the console and the log.
#include "driver/messages.h"

#include <charconv>

void put(OutStream& out, Hex4 h) {
  putHex(out, static_cast<std::uint32_t>(h.value), 4);
}

void put(OutStream& out, Dollar d) {
  put(out, '$');
  put(out, Hex4{d.value});
  put(out, " [");
  putDecimal(out, d.value);
  put(out, ']');
}

void put(OutStream& out, Padded p) {
  putPadded(out, p.value, p.width);
}

LineTag::LineTag() {
  chars[0] = 'L';
  char* const end = std::to_chars(chars + 1, chars + sizeof chars - 1, state.lineNumber).ptr;
  *end = '\t';
  size = static_cast<std::size_t>(end + 1 - chars);
}

void put(OutStream& out, const LineTag& tag) {
  put(out, tag.text());
}

void writeLogPrefix() {
  if (!state.logEnabled) return;
  OutStream& log = streams.log;
  log.fill = '0';
  put(log, 'A');
  put(log, Hex4{state.currentAddress});
  put(log, ' ');
  put(log, LineTag{});
}

void errorExit(std::initializer_list<std::string_view> consoleLines, std::string_view logLine,
               LogOrder order) {
  const bool logged = !logLine.empty();
  if (logged && order == LogOrder::LogFirst) toLog(logLine);
  for (std::string_view line : consoleLines) toConsole(line);
  if (logged && order == LogOrder::ConsoleFirst) toLog(logLine);
  closeOutStream(streams.log);
  closeLineReader(streams.source);
  throw AssemblyStop{1};
}

void loadError(const std::string& fileName) {
  errorExit({"Load error: No such file \"" + fileName + "\" exists!"},
            "Error: Specified input file could not be accessed");
}

void readError(const std::string& fileName) {
  errorExit({"Read error: Couldn't read file \"" + fileName + "\"!"},
            "Error: Specified input file could not be read");
}

namespace {

std::string couldNot(std::string_view verb, const std::string& fileName) {
  return "Write error: Couldn't " + std::string(verb) + " file \"" + fileName + "\"!";
}

}  // namespace

void createError(const std::string& fileName) {
  errorExit({couldNot("create", fileName)}, "Error: Specified output file could not be created");
}

void createErrors(const std::string& first, const std::string& second) {
  errorExit({couldNot("create", first), couldNot("create", second)},
            "Error: Specified output files could not be created");
}

void writeError(const std::string& fileName) {
  errorExit({couldNot("write", fileName)}, "Error: Specified output file could not be written");
}

void writeErrors(const std::string& first, const std::string& second) {
  errorExit({couldNot("write", first), couldNot("write", second)},
            "Error: Specified output files could not be written");
}

namespace {

std::string fileIs(std::string_view error, const std::string& fileName, std::string_view what) {
  std::string text(error);
  text.append(" \"").append(fileName).append("\" is ").append(what).append("!");
  return text;
}

}  // namespace

// The source is the log, which is neither emptied nor the run's log stream yet: the error has no
// log line, and the file is left as it was.
void sourceIsLogError(const std::string& fileName) {
  errorExit({fileIs("Load error: Source file", fileName, "the log file")}, {});
}

void outputIsSourceError(const std::string& fileName) {
  errorExit({fileIs("Write error: Output file", fileName, "the source file")},
            "Error: Specified output file is the source file");
}

void outputIsLogError(const std::string& fileName) {
  errorExit({fileIs("Write error: Output file", fileName, "the log file")},
            "Error: Specified output file is the log file");
}

void byteFilesAreOneError(const std::string& hiName, const std::string& loName) {
  errorExit(
      {"Write error: Byte files \"" + hiName + "\" and \"" + loName + "\" are the same file!"},
      "Error: Specified output files are the same file");
}

void symbolFileIsOutputError(const std::string& fileName) {
  errorExit({fileIs("Write error: Symbol file", fileName, "an output file")},
            "Error: Specified symbol file is an output file");
}

void tokenCountError(std::size_t names, std::size_t addresses) {
  errorExit({"ERROR: Number of constant name tokens is different from constant address tokens!"},
            "Constant name tokens " + std::to_string(names) +
                " is different from constant address tokens " + std::to_string(addresses));
}

void undefinedSymbolError(std::string_view kind, std::string_view name) {
  const std::string kindText(kind);
  const std::string quoted = "\"" + std::string(name) + "\"";
  errorExit({"Error: Undefined " + kindText + " " + quoted},
            "No " + kindText + " named " + quoted + " could be found in the token table.");
}

void unusedSymbolWarning(std::string_view kind, std::string_view name, std::size_t position,
                         Word value) {
  ++state.warningCount;
  if (!state.warningsOff) toConsole("WARN: Unused ", kind, " \"", name, "\"!");
  toLog("WARN: Unused ", kind, " \"", name, "\" with ID ", position, " and value ", Dollar{value});
}
