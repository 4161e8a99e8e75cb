// The directive chain: each name is tried in table order as a case-sensitive prefix of the
// directive text; a line that matches none goes on to the data directives.
#include "driver/directives.h"

#include <array>
#include <string>

#include "driver/assembly_state.h"
#include "driver/data_directives.h"
#include "driver/line_messages.h"
#include "driver/messages.h"
#include "driver/symbol_files.h"
#include "encoding/separators.h"

namespace {

// The first token of an argument: up to its first blank, TAB or ";" after position 0, keeping a
// separator that is the argument's last character; empty when the argument begins with a
// separator and goes on after it.
std::string_view valueToken(std::string_view argument) {
  if (argument.empty()) return argument;
  if (isSeparator(argument[0])) return argument.size() > 1 ? std::string_view{} : argument;
  const std::size_t k = untilSeparator(argument.substr(1)).size() + 1;
  if (k >= argument.size() - 1) return argument;
  return argument.substr(0, k);
}

std::int32_t valueOf(std::string_view argument, const LineText& ifEmpty) {
  const std::string_view token = valueToken(argument);
  if (token.empty()) lineError(ifEmpty);
  return requireNumber(token);
}

// The on/off directives: one flag each, and a log line that says what was set.
template <class... LogParts>
void setFlag(bool& flag, bool value, const LogParts&... logParts) {
  flag = value;
  toLog(logParts...);
}

void literalDirective(std::string_view) {
  setFlag(state.literalMode, true, "Switched to literal mode");
}
void generalDirective(std::string_view) {
  setFlag(state.literalMode, false, "Switched to general mode");
}
void dovecDirective(std::string_view) {
  setFlag(state.vectorStorage, true, "Enabled vector storage");
}
void novecDirective(std::string_view) {
  setFlag(state.vectorStorage, false, "Disabled vector storage");
}
void cstartDirective(std::string_view) {
  state.counterStart = state.currentAddress;
  setFlag(state.counterRunning, true, "Started counting");
}
void cstopDirective(std::string_view) {
  setFlag(state.counterRunning, false, "Stopped counting");
}
void nowarnDirective(std::string_view) {
  setFlag(state.warningsOff, true, "Disabled warnings");
}
void dowarnDirective(std::string_view) {
  setFlag(state.warningsOff, false, "Enabled warnings");
}
void nosymDirective(std::string_view) {
  setFlag(state.symbolFileEnabled, false, "Disabled symbol file exporting");
}
void dosymDirective(std::string_view) {
  setFlag(state.symbolFileEnabled, true,
          "Enabled symbol file exporting. Filename: ", state.outputFileName, ".SYM");
}

void setVector(Word& vector, std::string_view what) {
  vector = state.currentAddress;
  toLog("Set ", what, " to address ", Dollar{state.currentAddress});
}

void resetDirective(std::string_view) {
  setVector(state.resetVector, "reset vector");
}
void int1Directive(std::string_view) {
  setVector(state.interrupt1Vector, "interrupt 1 vector");
}
void int2Directive(std::string_view) {
  setVector(state.interrupt2Vector, "interrupt 2 vector");
}
void intsDirective(std::string_view) {
  setVector(state.softwareInterruptVector, "software interrupt vector");
}

void startDirective(std::string_view) {
  state.startAddress = state.currentAddress;
  toLog("Set start address to ", Dollar{state.currentAddress});
}

// An address that is already a multiple of 16 moves on by a whole 16.
void alignDirective(std::string_view) {
  const Word distance = static_cast<Word>(16 - state.currentAddress % 16);
  state.currentAddress = static_cast<Word>(state.currentAddress + distance);
  toLog("Moved ahead ", Dollar{distance}, " bytes to next 0 base address");
}

void endDirective(std::string_view) {
  toConsole("Stopped assembling at line ", state.lineNumber, '.');
  toLog("Stopped assembling");
}

// The highest address normally mapped as RAM; an origin at or below it is warned about.
constexpr Word ramEnd = 0x1FFF;

void orgDirective(std::string_view argument) {
  const std::int32_t value = valueOf(argument, noAddress);
  const Word origin = static_cast<Word>(value);
  if (value < std::int32_t{state.currentAddress}) lineWarning(originBelowCurrent);
  if (origin <= ramEnd) lineWarning(originInRam);
  state.currentAddress = origin;
  toLog("Moved origin to ", Dollar{state.currentAddress});
}

// The sign comes first, then the value; the value is converted before the sign is tested.
void relDirective(std::string_view argument) {
  const char sign = argument[0];
  const std::int32_t value = requireNumber(argument.substr(1));
  if (sign != '+' && sign != '-') invalidSignError(sign);
  const Word distance = static_cast<Word>(value);
  state.currentAddress = static_cast<Word>(sign == '+' ? state.currentAddress + distance
                                                       : state.currentAddress - distance);
  toLog("Relative jump ", sign, Dollar{value}, " addresses to ", Dollar{state.currentAddress});
}

void limDirective(std::string_view argument) {
  state.wordLimit = static_cast<Word>(valueOf(argument, noLimit));
  toLog("Set filesize limit to ", Dollar{state.wordLimit}, " words");
}

void outsymDirective(std::string_view name) {
  toConsole("Symbol filename changed from to ", name);
  state.symbolFileName = std::string(name);
  state.symbolFileNameSet = true;
  toLog("Set symbol filename to ", name);
}

void outDirective(std::string_view name) {
  toConsole("Filename changed from ", state.outputFileName, " to ", name);
  state.outputFileName = std::string(name);
  toLog("Set filename to ", state.outputFileName);
}

void messDirective(std::string_view message) {
  toConsole("VXAS: ", message);
  toLog("Message: ", message);
}

void addrDirective(std::string_view) {
  toConsole("VXAS: Current address is ", Dollar{state.currentAddress});
  toLog("Current address is ", Dollar{state.currentAddress});
}

// Signed arithmetic on the three words: the count may exceed 65535 or be negative.
void lfreeDirective(std::string_view) {
  const std::int32_t free =
      std::int32_t{state.startAddress} + state.wordLimit - state.currentAddress;
  toConsole("VXAS: ", free, " free words before set limit");
  toLog("Free words before set limit: ", free);
}

void freeDirective(std::string_view) {
  const std::int32_t free = 65535 - std::int32_t{state.currentAddress};
  toConsole("VXAS: ", free, " free words before address limit");
  toLog("Free words before address limit: ", free);
}

void cresetDirective(std::string_view) {
  state.counterValue = 0;
  state.counterStart = state.currentAddress;
  toLog("Counter reset to 0");
}

// The value shown is the one the end of the previous line worked out.
void cshowDirective(std::string_view) {
  toConsole("VXAS: Current counter value is ", Dollar{state.counterValue}, " bytes");
  toLog("Counter value is ", Dollar{state.counterValue}, " bytes");
}

void breakDirective(std::string_view) {
  state.breakpoints.push_back(state.currentAddress);
  if (!state.romOutput) lineWarning(breakpointInByteFiles);
  toLog("Inserted breakpoint at $", Hex4{state.currentAddress}, " [",
        Padded{state.currentAddress, 5}, ']');
}

void binaryDirective(std::string_view) {
  state.romOutput = !state.romOutput;
  toLog(state.romOutput ? "Exporting as CROM" : "Exporting as BIN");
}

void symbolsDirective(std::string_view fileName) {
  const std::string name(fileName);
  toLog("Loading symbols from ", name);
  loadSymbolFile(name);
}

struct Directive {
  std::string_view name;
  void (*handler)(std::string_view argument);
  // An argument shorter than this is the error `tooShort`, raised before anything else.
  std::size_t shortestArgument = 0;
  const LineText* tooShort = nullptr;
  bool endsPass = false;
};

// Tried in this order; no name is the beginning of another.
constexpr auto kDirectives = std::to_array<Directive>({
    {"literal", literalDirective},
    {"general", generalDirective},
    {"dovec", dovecDirective},
    {"novec", novecDirective},
    {"reset", resetDirective},
    {"int1", int1Directive},
    {"int2", int2Directive},
    {"ints", intsDirective},
    {"start", startDirective},
    {"align", alignDirective},
    {"end", endDirective, 0, nullptr, true},
    {"org", orgDirective, 1, &noAddress},
    {"rel", relDirective, 2, &noRelative},  // the sign and at least one character of value
    {"lim", limDirective, 2, &noLimit},
    {"outsym", outsymDirective, 2, &noOutputName},
    {"out ", outDirective, 2, &noOutputName},
    {"mess", messDirective},
    {"addr", addrDirective},
    {"lfree", lfreeDirective},
    {"free", freeDirective},
    {"cstart", cstartDirective},
    {"cstop", cstopDirective},
    {"creset", cresetDirective},
    {"cshow", cshowDirective},
    {"nowarn", nowarnDirective},
    {"dowarn", dowarnDirective},
    {"break", breakDirective},
    {"binary", binaryDirective},
    {"nosym", nosymDirective},
    {"dosym", dosymDirective},
    {"symbols", symbolsDirective, 2, &noSymbolsName},
});

// The argument starts one character past the name: that character is passed over, whatever it
// is. A name that ends in a blank ("out ") holds its passed-over character.
std::string_view argumentOf(std::string_view text, std::string_view name) {
  const std::size_t start = name.ends_with(' ') ? name.size() : name.size() + 1;
  return start < text.size() ? text.substr(start) : std::string_view{};
}

}  // namespace

DirectiveOutcome handleDirective(std::string_view text) {
  if (text.size() <= 2) invalidDirectiveError(text);
  for (const Directive& directive : kDirectives) {
    if (!text.starts_with(directive.name)) continue;
    const std::string_view argument = argumentOf(text, directive.name);
    if (argument.size() < directive.shortestArgument) lineError(*directive.tooShort);
    directive.handler(argument);
    return directive.endsPass ? DirectiveOutcome::EndPass : DirectiveOutcome::Done;
  }
  // A line that is no directive at all leaves the log prefix alone on its log line.
  if (!assembleDataDirective(text)) toLog();
  return DirectiveOutcome::Done;
}
