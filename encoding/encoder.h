// The instruction encoder: one instruction line in, an opcode, an operand word or a reference by
// name out.
#pragma once

#include <cstddef>
#include <string_view>

#include "encoding/encoder_results.h"

// `text` is the line without its leading TAB; the first `mnemonicLength` characters are the
// mnemonic. Writes every result but encOperand, which only an instruction with an operand word
// writes; a reference by name ("/" a label, "\" a constant) leaves its name in
// encReferenceName.
void encodeInstruction(std::string_view text, std::size_t mnemonicLength, EncoderResults& results);
