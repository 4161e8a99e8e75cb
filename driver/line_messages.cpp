// The errors and warnings about the source line being read.
#include "driver/line_messages.h"

#include "driver/assembly_state.h"
#include "encoding/number_syntax.h"
#include "encoding/separators.h"

namespace {

// The console line of an error about the source line: the line tag, "ERROR: " and the parts.
template <class... Parts>
void consoleError(const Parts&... parts) {
  toConsole(LineTag{}, "ERROR: ", parts...);
}

// Its log line: the line tag and the parts.
template <class... Parts>
void logError(const Parts&... parts) {
  toLog(LineTag{}, parts...);
}

}  // namespace

void lineError(const LineText& text) {
  consoleError(text.console);
  logError(text.log);
  errorExit();
}

// The log line comes first here.
void invalidInstructionError(std::string_view instructionText) {
  logError("Invalid instruction");
  consoleError("Invalid instruction ", instructionText, "!");
  errorExit();
}

void missingOperandError(std::string_view mnemonic) {
  consoleError("Missing operand for ", mnemonic, "!");
  logError("Instruction with no operand");
  errorExit();
}

void invalidDirectiveError(std::string_view directiveText) {
  consoleError("Invalid directive ", directiveText, "!");
  logError("Directive too short");
  errorExit();
}

void invalidSignError(char sign) {
  consoleError("Invalid sign");
  logError("Relative directive with invalid sign \"", sign, "\"");
  errorExit();
}

namespace {

// "Invalid number "TOKEN"", with `where` after the token, in both texts.
template <class... Where>
[[noreturn]] void invalidNumber(std::string_view token, const Where&... where) {
  consoleError("Invalid number \"", token, "\"", where..., "!");
  logError("Invalid number \"", token, "\"", where...);
  errorExit();
}

}  // namespace

void invalidNumberError(std::string_view token) {
  invalidNumber(token);
}

void invalidSymbolFileNumberError(std::string_view token, std::string_view fileName) {
  invalidNumber(token, " in symbol file \"", fileName, "\"");
}

std::int32_t requireNumber(std::string_view numberText) {
  const auto value = parseNumber(numberText);
  if (!value) invalidNumberError(untilSeparator(numberText));
  return *value;
}

void lineWarning(const LineText& text) {
  if (state.warningsOff) return;
  toConsole(LineTag{}, "WARN: ", text.console);
  toLog(LineTag{}, text.log);
  ++state.warningCount;
}

void duplicateSymbolWarning(std::string_view kind, std::string_view table, std::string_view name,
                            Word oldValue, Word newValue) {
  toConsole(LineTag{}, "WARN: Duplicate ", kind, " \"", name, "\" loaded! Updating value from $",
            Hex4{oldValue}, " to $", Hex4{newValue}, '.');
  toLog(LineTag{}, "A duplicate symbol in the ", table, " table \"", name,
        "\" was loaded, and it's value was changed from $", Hex4{oldValue}, " to $", Hex4{newValue},
        '.');
}
