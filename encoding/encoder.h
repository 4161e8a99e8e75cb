// The instruction encoder: one instruction line in, an opcode, an operand word or a recorded
// reference by name out (in the encoder results of the assembly state).
#pragma once

#include <cstddef>
#include <string_view>

#include "driver/assembly_state.h"
#include "encoding/hex_text.h"
#include "encoding/instruction_table.h"
#include "encoding/number_syntax.h"
#include "encoding/token_lookup.h"

// True for the three characters that end a mnemonic, a name or a number token.
inline bool isSeparator(char c) {
  return c == ' ' || c == '\t' || c == ';';
}

// `text` is the line without its leading TAB; the first `mnemonicLength` characters are the
// mnemonic. Sets the encoder results; a reference by name is appended to labelTokenNames
// ("/") or constantTokenNames ("\").
void encodeInstruction(std::string_view text, std::size_t mnemonicLength);

// The text up to its first blank, TAB or ";": how a number that did not convert is named.
std::string_view untilSeparator(std::string_view text);
