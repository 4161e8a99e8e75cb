// Four-digit hexadecimal text of a word.
#include "encoding/hex_text.h"

std::string toHex4(Word value) {
  std::string text(4, '0');
  writeHex4(text.data(), value);
  return text;
}
