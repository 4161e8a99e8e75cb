// Pass 1: reading the source line by line, the per-line bookkeeping, and the comment, label
// and instruction lines. Directive lines go to the directive handling.
#include "driver/pass1.h"

#include "driver/assembly_state.h"
#include "driver/directives.h"
#include "driver/line_messages.h"
#include "driver/messages.h"
#include "encoding/encoder.h"
#include "encoding/separators.h"
#include "fileio/line_reader.h"

namespace {

// Lines of this length or shorter are skipped, after the highest address and symbol 0 have been
// brought up to date.
constexpr std::size_t shortLineLength = 2;

// Entry 0 of both symbol tables is "AssembleAddress"; processLine sets it to the current address
// before every line.
void startPass1() {
  toConsole("Starting parse part 1 of 5...");
  toLog("Pass 1/5");
  state.labels.append("AssembleAddress", 0, 1);
  state.constants.append("AssembleAddress", 0, 1);
  state.lineNumber = 1;
  state.warningCount = 0;
  state.literalMode = true;
  state.symbolFileEnabled = false;
  state.symbolFileNameSet = false;
}

// The test counts from the highest address reached, so moving the origin back gains nothing.
bool wordLimitReached() {
  // The difference is taken as a Word. With start 0x100, highest 0x3FE and a word limit of 768,
  // used is 766, which is not below the threshold of 766, so the limit is reached.
  const Word usedWords = static_cast<Word>(state.highestAddress - state.startAddress);
  const std::int32_t threshold = std::int32_t{state.wordLimit} - 2;
  if (std::int32_t{usedWords} < threshold) return false;
  toConsole("Word limit reached, stopping assembly early");
  toLog("Word limit reached, stopping at $", Hex4{state.currentAddress}, '[', state.currentAddress,
        "] on line ", state.lineNumber, '.');
  return true;
}

// "loop:" and "loop " both give "loop": the name stops at the colon, or else drops the last
// character. It is appended with no check against earlier labels.
void assembleLabel(std::string_view line) {
  const std::size_t colon = line.find(':');
  const std::string_view name =
      colon == std::string_view::npos ? line.substr(0, line.size() - 1) : line.substr(0, colon);
  state.labels.append(name, state.currentAddress, 0);
  toLog("Created label \"", name, "\" with address of ", Dollar{state.currentAddress});
}

void reportOperandFault(std::string_view text, std::size_t mnemonicLength) {
  // A missing operand is reported before a bad number.
  if (state.encoder.encMissingOperand) missingOperandError(text.substr(0, mnemonicLength));
  invalidNumberError(state.encoder.encBadNumberText);
}

// The opcode takes the current address and any operand takes the next word, so the address moves
// on by 1 or 2. A symbolic operand leaves its word alone and records its address.
void storeInstruction() {
  const EncoderResults& r = state.encoder;
  state.memoryImage[state.currentAddress] = r.encOpcode;
  if (r.encHasOperand) {
    ++state.currentAddress;
    if (!r.encSymbolic) {
      state.memoryImage[state.currentAddress] = r.encOperand;
    } else {
      // The word is patched by pass 2 or 3.
      TokenList& tokens = r.encConstantRef ? state.constantTokens : state.labelTokens;
      tokens.append(r.encReferenceName, state.currentAddress);
    }
  }
  ++state.currentAddress;
}

// The number of characters at the start of an instruction text that form its mnemonic: up to
// the first blank, TAB or ";" after the first character.
std::size_t measureMnemonic(std::string_view text) {
  // A lone ";" counts as a one-character mnemonic; an empty text, or one that starts with a blank,
  // has none.
  if (text == ";") return 1;
  if (text.empty() || text[0] == ' ' || text[0] == '\t') return 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (isSeparator(text[i])) return i;
  }
  return text.size();
}

void assembleInstruction(std::string_view line) {
  // line[1] exists because processLine passes on only lines longer than two characters. A ";"
  // right after the TAB reduces the text to ";".
  const std::string_view text = line[1] == ';' ? std::string_view(";") : line.substr(1);
  const std::size_t mnemonicLength = measureMnemonic(text);
  const EncoderResults& r = state.encoder;
  encodeInstruction(text, mnemonicLength, state.encoder);
  if (r.encInvalid) invalidInstructionError(line.substr(1));
  if (r.encMissingOperand || r.encBadNumber) reportOperandFault(text, mnemonicLength);
  storeInstruction();
  toLog(r.encHasOperand ? "2-byte Instruction " : "1-byte Instruction ",
        text.substr(0, mnemonicLength));
}

enum class LineOutcome { Done, EndPass };

LineOutcome processLine(std::string_view line) {
  // This runs before the short-line check, so blank lines still settle the highest address.
  if (state.currentAddress > state.highestAddress) state.highestAddress = state.currentAddress;
  state.labels.values[0] = state.currentAddress;
  state.constants.values[0] = state.currentAddress;
  if (line.size() <= shortLineLength) return LineOutcome::Done;
  // The limit is tested before the log prefix, so the line that stops the pass gets no log line of
  // its own.
  if (wordLimitReached()) return LineOutcome::EndPass;
  writeLogPrefix();
  switch (line[0]) {
    case ';':
      toLog("Comment line\t", line.substr(1));
      break;
    case '.':
      if (handleDirective(line.substr(1)) == DirectiveOutcome::EndPass) return LineOutcome::EndPass;
      break;
    case '\t':
      assembleInstruction(line);
      break;
    default:
      assembleLabel(line);
  }
  return LineOutcome::Done;
}

}  // namespace

void endOfLine() {
  ++state.lineNumber;
  if (state.counterRunning) {
    state.counterValue = static_cast<Word>(state.currentAddress - state.counterStart);
  }
}

std::int64_t runPass1() {
  startPass1();
  std::string_view line;
  for (;;) {
    switch (readTextLine(streams.source, line)) {
      case ReadOutcome::Line:
        break;
      case ReadOutcome::End:
        return state.lineNumber - 1;
      case ReadOutcome::Failed:
        readError(state.inputFileName);
    }
    if (processLine(line) == LineOutcome::EndPass) return state.lineNumber;
    endOfLine();
  }
}
