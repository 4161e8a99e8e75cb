// Four-digit hexadecimal text of a word.
#include "encoding/hex_text.h"

std::string toHex4(Word value) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text(4, '0');
  for (int i = 3; i >= 0; --i, value >>= 4) text[i] = digits[value & 0xF];
  return text;
}
