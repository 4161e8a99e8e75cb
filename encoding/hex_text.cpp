// Four-digit hexadecimal text of a word.
#include "encoding/hex_text.h"

void writeHex4(char* out, Word value) {
  static constexpr char digits[] = "0123456789abcdef";
  for (int i = 3; i >= 0; --i, value >>= 4) out[i] = digits[value & 0xF];
}

std::string toHex4(Word value) {
  std::string text(4, '0');
  writeHex4(text.data(), value);
  return text;
}
