// How the assembler writes to the console and the log.
#include "driver/messages.h"

#include "encoding/encoder.h"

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

void put(OutStream& out, LineTag) {
  put(out, 'L');
  putDecimal(out, state.lineNumber);
}

void writeLogPrefix() {
  if (!state.logEnabled) return;
  OutStream& log = streams.log;
  log.fill = '0';
  put(log, 'A');
  put(log, Hex4{state.currentAddress});
  put(log, " L");
  putDecimal(log, state.lineNumber);
  put(log, '\t');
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

// The log is open but holds nothing yet, and the source is that same file: nothing is logged.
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

void symbolFileIsOutputError(const std::string& fileName) {
  errorExit({fileIs("Write error: Symbol file", fileName, "an output file")},
            "Error: Specified symbol file is an output file");
}

namespace {

std::string tagged(std::string_view text) {
  std::string line = "L";
  line += std::to_string(state.lineNumber);
  line += text;
  return line;
}

}  // namespace

void lineError(std::string_view consoleText, std::string_view logText, LogOrder order) {
  errorExit({tagged(consoleText)}, tagged(logText), order);
}

void invalidNumberError(std::string_view token, std::string_view where) {
  std::string quoted = "\"";
  quoted.append(token).append("\"").append(where);
  lineError("\tERROR: Invalid number " + quoted + "!", "\tInvalid number " + quoted);
}

std::int32_t requireNumber(std::string_view numberText) {
  const auto value = parseNumber(numberText);
  if (!value) invalidNumberError(untilSeparator(numberText));
  return *value;
}

void lineWarning(std::string_view consoleText, std::string_view logText) {
  if (state.warningsOff) return;
  toConsole(LineTag{}, consoleText);
  toLog(LineTag{}, logText);
  ++state.warningCount;
}
