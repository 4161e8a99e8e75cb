// The instruction encoder.
#include "encoding/encoder.h"

#include <algorithm>
#include <string>

#include "encoding/instruction_table.h"
#include "encoding/letter_case.h"
#include "encoding/number_syntax.h"
#include "encoding/separators.h"

namespace {

constexpr std::size_t longestMnemonic = 6;

void markInvalid(EncoderResults& r) {
  r.encInvalid = true;
  r.encOpcode = 0;
}

// The operand's number text reaches one character past its first separator, so that a
// character operand may be a blank, a TAB or ";".
void encodeNumber(std::string_view operand, EncoderResults& r) {
  // Example: for the operand "';" the text before the separator is "'", one character long, so the
  // number text is both characters and the value is that of ";".
  const std::size_t delimiter = untilSeparator(operand).size();
  const std::string_view numberText = operand.substr(0, std::min(delimiter + 2, operand.size()));
  const auto value = parseNumber(numberText);
  if (!value) {
    r.encBadNumber = true;
    r.encBadNumberText = std::string(untilSeparator(numberText));
    return;
  }
  // The cast keeps the low 16 bits, so -1 becomes 0xFFFF.
  r.encOperand = static_cast<Word>(*value);
}

void encodeReference(std::string_view operand, EncoderResults& r) {
  // A reference gets 0 as a placeholder word; the name after the "/" or "\" prefix, up to a
  // separator, is left for the caller to resolve.
  r.encOperand = 0;
  r.encSymbolic = true;
  r.encConstantRef = operand[0] == '\\';
  r.encReferenceName = untilSeparator(operand.substr(1));
}

void encodeOperand(std::string_view text, std::size_t mnemonicLength, EncoderResults& r) {
  // The operand starts after the mnemonic and exactly one separator character, so "lda" alone or
  // "lda " has no operand.
  if (text.size() <= mnemonicLength + 1) {
    r.encMissingOperand = true;
    return;
  }
  const std::string_view operand = text.substr(mnemonicLength + 1);
  if (operand[0] == '/' || operand[0] == '\\') {
    encodeReference(operand, r);
  } else {
    encodeNumber(operand, r);
  }
}

}  // namespace

void encodeInstruction(std::string_view text, std::size_t mnemonicLength, EncoderResults& r) {
  // Flags are cleared on every call because one results object is reused for each line.
  r.encHasOperand = r.encInvalid = r.encSymbolic = r.encConstantRef = false;
  r.encMissingOperand = r.encBadNumber = false;
  r.encReferenceName = {};
  if (mnemonicLength == 0) return markInvalid(r);
  // Lines starting with ";" or "." and one-character mnemonics give opcode 0 without the invalid
  // flag.
  if (text[0] == ';' || text[0] == '.' || mnemonicLength == 1) {
    r.encOpcode = 0;
    return;
  }
  // Longer mnemonics cannot be in the table and would overflow `lowered`.
  if (mnemonicLength > longestMnemonic) return markInvalid(r);
  char lowered[longestMnemonic];
  for (std::size_t i = 0; i < mnemonicLength; ++i) lowered[i] = foldChar(text[i]);
  const Instruction* row = findInstruction(std::string_view(lowered, mnemonicLength));
  if (!row) return markInvalid(r);
  r.encOpcode = row->opcode;
  if (!row->takesOperand) return;
  r.encHasOperand = true;
  encodeOperand(text, mnemonicLength, r);
}
