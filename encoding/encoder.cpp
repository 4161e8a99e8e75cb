// The instruction encoder.
#include "encoding/encoder.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::size_t longestMnemonic = 6;

void markInvalid() {
  state.encInvalid = true;
  state.encOpcode = 0;
}

// The operand's number text reaches one character past its first separator, so that a
// character operand may be a blank, a TAB or ";".
void encodeNumber(std::string_view operand) {
  const std::size_t delimiter = untilSeparator(operand).size();
  const std::string_view numberText = operand.substr(0, std::min(delimiter + 2, operand.size()));
  const auto value = parseNumber(numberText);
  if (!value) {
    state.encBadNumber = true;
    state.encBadNumberText = std::string(untilSeparator(numberText));
    return;
  }
  state.encOperand = static_cast<Word>(*value);
}

void encodeReference(std::string_view operand) {
  state.encOperand = 0;
  state.encSymbolic = true;
  const std::string_view name = untilSeparator(operand.substr(1));
  if (operand[0] == '\\') {
    state.encConstantRef = true;
    state.constantTokenNames.push_back(name);
  } else {
    state.labelTokenNames.push_back(name);
  }
}

void encodeOperand(std::string_view text, std::size_t mnemonicLength) {
  if (text.size() <= mnemonicLength + 1) {
    state.encMissingOperand = true;
    return;
  }
  const std::string_view operand = text.substr(mnemonicLength + 1);
  if (operand[0] == '/' || operand[0] == '\\') {
    encodeReference(operand);
  } else {
    encodeNumber(operand);
  }
}

}  // namespace

std::string_view untilSeparator(std::string_view text) {
  const auto end = std::find_if(text.begin(), text.end(), isSeparator);
  return text.substr(0, static_cast<std::size_t>(end - text.begin()));
}

void encodeInstruction(std::string_view text, std::size_t mnemonicLength) {
  state.encHasOperand = state.encInvalid = state.encSymbolic = state.encConstantRef = false;
  state.encMissingOperand = state.encBadNumber = false;
  if (mnemonicLength == 0) return markInvalid();
  if (text[0] == ';' || text[0] == '.' || mnemonicLength == 1) {
    state.encOpcode = 0;
    return;
  }
  if (mnemonicLength > longestMnemonic) return markInvalid();
  char lowered[longestMnemonic];
  for (std::size_t i = 0; i < mnemonicLength && i < longestMnemonic; ++i)
    lowered[i] = foldChar(text[i]);
  const Instruction* row = findInstruction(std::string_view(lowered, mnemonicLength));
  if (!row) return markInvalid();
  state.encOpcode = row->opcode;
  if (!row->takesOperand) return;
  state.encHasOperand = true;
  encodeOperand(text, mnemonicLength);
}
