// The errors and warnings about the source line being read.
#include "driver/line_messages.h"

#include <string>

#include "driver/assembly_state.h"
#include "encoding/number_syntax.h"
#include "encoding/separators.h"

namespace {

std::string tagged(std::string_view prefix, std::string_view text) {
  std::string line(LineTag{}.text());
  line += prefix;
  line += text;
  return line;
}

[[noreturn]] void lineError(std::string_view console, std::string_view log,
                            LogOrder order = LogOrder::ConsoleFirst) {
  errorExit({tagged("ERROR: ", console)}, tagged("", log), order);
}

}  // namespace

void lineError(const LineText& text, LogOrder order) {
  lineError(text.console, text.log, order);
}

void invalidInstructionError(std::string_view instructionText) {
  lineError("Invalid instruction " + std::string(instructionText) + "!", "Invalid instruction",
            LogOrder::LogFirst);
}

void missingOperandError(std::string_view mnemonic) {
  lineError("Missing operand for " + std::string(mnemonic) + "!", "Instruction with no operand");
}

void invalidDirectiveError(std::string_view directiveText) {
  lineError("Invalid directive " + std::string(directiveText) + "!", "Directive too short");
}

void invalidSignError(char sign) {
  lineError("Invalid sign",
            "Relative directive with invalid sign \"" + std::string(1, sign) + "\"");
}

void invalidNumberError(std::string_view token, std::string_view where) {
  std::string quoted = "\"";
  quoted.append(token).append("\"").append(where);
  lineError("Invalid number " + quoted + "!", "Invalid number " + quoted);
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
