// The data directives: d (one word or reference), a (one character), z and s (strings) and
// c (a named constant). The operand starts two characters into the directive text.
#include "driver/data_directives.h"

#include <string>

#include "driver/assembly_state.h"
#include "driver/line_messages.h"
#include "driver/messages.h"
#include "encoding/number_syntax.h"
#include "encoding/separators.h"

namespace {

void storeWord(Word word) {
  state.memoryImage[state.currentAddress] = word;
  ++state.currentAddress;
}

void storeCharacter(char c) {
  storeWord(static_cast<Word>(characterValue(c)));
}

// The reference pair is appended together; pass 2 or 3 fills the word in.
void dataReference(std::string_view operand) {
  const std::string_view name = untilSeparator(operand.substr(1));
  state.encoder.encSymbolic = true;
  TokenList& tokens = operand[0] == '\\' ? state.constantTokens : state.labelTokens;
  tokens.append(name, state.currentAddress);
  storeWord(0);
  toLog("Marked address for token");
}

void dataWord(std::string_view operand) {
  if (operand[0] == '/' || operand[0] == '\\') return dataReference(operand);
  const std::int32_t value = requireNumber(operand);
  state.encoder.encSymbolic = false;
  storeWord(static_cast<Word>(value));
  toLog("Inserted value ", Dollar{value});
}

void dataCharacter(std::string_view operand) {
  storeCharacter(operand[0]);
  toLog("Inserted character ", operand[0]);
}

// The first and the last character of the text are delimiters, dropped whatever they are.
std::size_t storeString(std::string_view operand) {
  const std::string_view text = operand.substr(1);
  const std::size_t count = text.empty() ? 0 : text.size() - 1;
  for (std::size_t i = 0; i < count; ++i) storeCharacter(text[i]);
  return count;
}

void dataZeroString(std::string_view operand) {
  const std::size_t count = storeString(operand);
  storeWord(0);
  toLog("Inserted ", count, " byte zero-terminated string");
}

void dataString(std::string_view operand) {
  toLog("Inserted ", storeString(operand), " byte unterminated string");
}

void dataConstant(std::string_view operand) {
  const std::size_t equals = operand.find('=');
  if (equals == std::string_view::npos || equals + 1 == operand.size()) {
    lineError(noConstantValue);
  }
  const std::string_view name = operand.substr(0, equals);
  const std::int32_t value = requireNumber(operand.substr(equals + 1));
  state.constants.append(name, static_cast<Word>(value), 0);
  toLog("Created constant \"", name, "\" with value of ", Dollar{value});
}

}  // namespace

bool assembleDataDirective(std::string_view text) {
  const std::string_view operand = text.substr(2);
  switch (text[0]) {
    case 'd':
      dataWord(operand);
      return true;
    case 'a':
      dataCharacter(operand);
      return true;
    case 'z':
      dataZeroString(operand);
      return true;
    case 's':
      dataString(operand);
      return true;
    case 'c':
      dataConstant(operand);
      return true;
    default:
      return false;
  }
}
