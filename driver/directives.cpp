// The directive chain: each name is tried in table order as a case-sensitive prefix of the
// directive text; a line that matches none goes on to the data directives.
#include "driver/directives.h"

#include <array>
#include <string>

#include "driver/data_directives.h"
#include "driver/messages.h"
#include "driver/symbol_files.h"
#include "encoding/encoder.h"

namespace {

struct LineErrorText {
  std::string_view console;
  std::string_view log;
};

constexpr LineErrorText noAddress{"\tERROR: Unspecified address",
                                  "\tOrigin directive with no address"};
constexpr LineErrorText noRelative{"\tERROR: Unspecified relative",
                                   "\tRelative directive with no value"};
constexpr LineErrorText noLimit{"\tERROR: Filesize cannot be unlimited!",
                                "\tLimit directive with no value"};
constexpr LineErrorText noOutputName{"\tERROR: Unspecified filename",
                                     "\tOutput directive with no name"};
constexpr LineErrorText noSymbolsName{"\tERROR: Unspecified filename",
                                      "\tSymbols directive with no name"};

[[noreturn]] void raise(const LineErrorText& error) {
  lineError(error.console, error.log);
}

// The argument starts one character past the name: that character is passed over, whatever it is.
std::string_view argumentAfter(std::string_view text, std::size_t nameLength) {
  return nameLength + 1 < text.size() ? text.substr(nameLength + 1) : std::string_view{};
}

std::int32_t valueOf(std::string_view argument, const LineErrorText& ifEmpty) {
  const std::string_view token = valueToken(argument);
  if (token.empty()) raise(ifEmpty);
  return requireNumber(token);
}

void literalDirective(std::string_view) {
  state.literalMode = true;
  toLog("Switched to literal mode");
}

void generalDirective(std::string_view) {
  state.literalMode = false;
  toLog("Switched to general mode");
}

void dovecDirective(std::string_view) {
  state.vectorStorage = true;
  toLog("Enabled vector storage");
}

void novecDirective(std::string_view) {
  state.vectorStorage = false;
  toLog("Disabled vector storage");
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

void orgDirective(std::string_view text) {
  const std::int32_t value = valueOf(argumentAfter(text, 3), noAddress);
  const Word origin = static_cast<Word>(value);
  if (value < std::int32_t{state.currentAddress}) {
    lineWarning("\tWARN: Origin changed to address lower than current!",
                "\tOrigin moved before previous address");
  }
  if (origin <= 0x1FFF) {
    lineWarning("\tWARN: Origin changed to address normally in RAM!",
                "\tOrigin moved to address normally mapped as RAM");
  }
  state.currentAddress = origin;
  toLog("Moved origin to ", Dollar{state.currentAddress});
}

// The value is converted before the sign is tested.
void relDirective(std::string_view text) {
  const char sign = text[4];
  const std::int32_t value = requireNumber(text.substr(5));
  if (sign != '+' && sign != '-') {
    lineError("\tERROR: Invalid sign",
              "\tRelative directive with invalid sign \"" + std::string(1, sign) + "\"");
  }
  const Word distance = static_cast<Word>(value);
  state.currentAddress = static_cast<Word>(sign == '+' ? state.currentAddress + distance
                                                       : state.currentAddress - distance);
  toLog("Relative jump ", sign, Dollar{value}, " addresses to ", Dollar{state.currentAddress});
}

void limDirective(std::string_view text) {
  state.wordLimit = static_cast<Word>(valueOf(argumentAfter(text, 3), noLimit));
  toLog("Set filesize limit to ", Dollar{state.wordLimit}, " words");
}

void outsymDirective(std::string_view text) {
  const std::string_view name = argumentAfter(text, 6);
  toConsole("Symbol filename changed from to ", name);
  state.symbolFileName = std::string(name);
  state.symbolFileNameSet = true;
  toLog("Set symbol filename to ", name);
}

// The blank belongs to the name "out ", so the file name begins right after it.
void outDirective(std::string_view text) {
  const std::string_view name = argumentAfter(text, 3);
  toConsole("Filename changed from ", state.outputFileName, " to ", name);
  state.outputFileName = std::string(name);
  toLog("Set filename to ", state.outputFileName);
}

void messDirective(std::string_view text) {
  const std::string_view message = argumentAfter(text, 4);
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

void cstartDirective(std::string_view) {
  state.counterRunning = true;
  state.counterStart = state.currentAddress;
  toLog("Started counting");
}

void cstopDirective(std::string_view) {
  state.counterRunning = false;
  toLog("Stopped counting");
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

void nowarnDirective(std::string_view) {
  state.warningsOff = true;
  toLog("Disabled warnings");
}

void dowarnDirective(std::string_view) {
  state.warningsOff = false;
  toLog("Enabled warnings");
}

void breakDirective(std::string_view) {
  state.breakpoints.push_back(state.currentAddress);
  if (!state.romOutput) {
    lineWarning("\tWARN: BIN/CROM files cannot contain breakpoints!",
                "\tBreakpoints cannot be inserted into binaries or CROM files");
  }
  toLog("Inserted breakpoint at $", Hex4{state.currentAddress}, " [",
        Padded{state.currentAddress, 5}, ']');
}

void binaryDirective(std::string_view) {
  state.romOutput = !state.romOutput;
  toLog(state.romOutput ? "Exporting as CROM" : "Exporting as BIN");
}

void nosymDirective(std::string_view) {
  state.symbolFileEnabled = false;
  toLog("Disabled symbol file exporting");
}

void dosymDirective(std::string_view) {
  state.symbolFileEnabled = true;
  toLog("Enabled symbol file exporting. Filename: ", state.outputFileName, ".SYM");
}

void symbolsDirective(std::string_view text) {
  const std::string fileName(argumentAfter(text, 7));
  toLog("Loading symbols from ", fileName);
  loadSymbolFile(fileName);
}

struct Directive {
  std::string_view name;
  std::size_t mustExceed;  // the directive text must be longer than this
  const LineErrorText* tooShort;
  void (*handler)(std::string_view text);
};

constexpr std::array<Directive, 31> kDirectives{{
    {"literal", 0, nullptr, literalDirective},
    {"general", 0, nullptr, generalDirective},
    {"dovec", 0, nullptr, dovecDirective},
    {"novec", 0, nullptr, novecDirective},
    {"reset", 0, nullptr, resetDirective},
    {"int1", 0, nullptr, int1Directive},
    {"int2", 0, nullptr, int2Directive},
    {"ints", 0, nullptr, intsDirective},
    {"start", 0, nullptr, startDirective},
    {"align", 0, nullptr, alignDirective},
    {"end", 0, nullptr, endDirective},
    {"org", 4, &noAddress, orgDirective},
    {"rel", 5, &noRelative, relDirective},
    {"lim", 5, &noLimit, limDirective},
    {"outsym", 8, &noOutputName, outsymDirective},
    {"out ", 5, &noOutputName, outDirective},
    {"mess", 0, nullptr, messDirective},
    {"addr", 0, nullptr, addrDirective},
    {"lfree", 0, nullptr, lfreeDirective},
    {"free", 0, nullptr, freeDirective},
    {"cstart", 0, nullptr, cstartDirective},
    {"cstop", 0, nullptr, cstopDirective},
    {"creset", 0, nullptr, cresetDirective},
    {"cshow", 0, nullptr, cshowDirective},
    {"nowarn", 0, nullptr, nowarnDirective},
    {"dowarn", 0, nullptr, dowarnDirective},
    {"break", 0, nullptr, breakDirective},
    {"binary", 0, nullptr, binaryDirective},
    {"nosym", 0, nullptr, nosymDirective},
    {"dosym", 0, nullptr, dosymDirective},
    {"symbols", 9, &noSymbolsName, symbolsDirective},
}};

}  // namespace

std::string_view valueToken(std::string_view argument) {
  if (argument.empty()) return argument;
  if (isSeparator(argument[0])) return argument.size() > 1 ? std::string_view{} : argument;
  const std::size_t k = untilSeparator(argument.substr(1)).size() + 1;
  if (k >= argument.size() - 1) return argument;
  return argument.substr(0, k);
}

DirectiveOutcome handleDirective(std::string_view text) {
  if (text.size() <= 2) {
    lineError("\tERROR: Invalid directive " + std::string(text) + "!", "\tDirective too short");
  }
  for (const Directive& directive : kDirectives) {
    if (!text.starts_with(directive.name)) continue;
    if (directive.tooShort && text.size() <= directive.mustExceed) raise(*directive.tooShort);
    directive.handler(text);
    return directive.handler == endDirective ? DirectiveOutcome::EndPass : DirectiveOutcome::Done;
  }
  // A line that is no directive at all leaves the log prefix alone on its log line.
  if (!assembleDataDirective(text)) toLog();
  return DirectiveOutcome::Done;
}
