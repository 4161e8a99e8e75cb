// How the assembler writes to the console and the log.
#include "driver/messages.h"

#include <iomanip>

#include "encoding/encoder.h"

std::ostream& operator<<(std::ostream& os, Hex4 h) {
  return os << std::hex << std::setw(4) << static_cast<std::uint32_t>(h.value) << std::dec;
}

std::ostream& operator<<(std::ostream& os, Dollar d) {
  return os << '$' << Hex4{d.value} << " [" << d.value << ']';
}

std::ostream& operator<<(std::ostream& os, LineTag) {
  return os << 'L' << state.lineNumber;
}

void writeLogPrefix() {
  if (!state.logEnabled) return;
  streams.log.fill('0');
  streams.log << 'A' << Hex4{state.currentAddress} << " L" << state.lineNumber << '\t';
}

void errorExit(std::initializer_list<std::string_view> consoleLines, std::string_view logLine,
               LogOrder order) {
  if (order == LogOrder::LogFirst) toLog(logLine);
  for (std::string_view line : consoleLines) toConsole(line);
  if (order == LogOrder::ConsoleFirst) toLog(logLine);
  if (streams.log.is_open()) streams.log.close();
  if (streams.source.is_open()) streams.source.close();
  throw AssemblyStop{1};
}

void loadError(const std::string& fileName) {
  errorExit({"Load error: No such file \"" + fileName + "\" exists!"},
            "Error: Specified input file could not be accessed");
}

void createError(const std::string& fileName) {
  errorExit({"Write error: Couldn't create file \"" + fileName + "\"!"},
            "Error: Specified output file could not be created");
}

void writeError(const std::string& fileName) {
  errorExit({"Write error: Couldn't write file \"" + fileName + "\"!"},
            "Error: Specified output file could not be written");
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
