// What the encoder reports about one instruction line. The assembly state holds the one
// instance, which the encoder writes and pass 1 reads right after each call.
#pragma once

#include <string>
#include <string_view>

#include "encoding/word.h"

struct EncoderResults {
  Word encOpcode = 0;  // 0 after a remark or an invalid instruction
  bool encHasOperand = false;
  Word encOperand = 0;  // written only for an instruction with an operand word
  bool encSymbolic = false;
  bool encConstantRef = false;
  bool encInvalid = false;
  // The name of a reference by name, as written: a view into the instruction text, valid as long
  // as that text. The caller records it together with the address of the operand word.
  std::string_view encReferenceName;
  // Operand faults the instruction table cannot express: pass 1 turns them into errors.
  bool encMissingOperand = false;
  bool encBadNumber = false;
  std::string encBadNumberText;
};
