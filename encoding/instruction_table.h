// The Vexa instruction set: one row per mnemonic.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct Instruction {
  std::string_view mnemonic;  // lower case, two to six characters
  std::uint8_t opcode;
  bool takesOperand;  // one operand word follows the opcode word
};

std::span<const Instruction> instructionTable();

// The row whose mnemonic equals `mnemonic` exactly (already lower-cased), or nullptr.
const Instruction* findInstruction(std::string_view mnemonic);
