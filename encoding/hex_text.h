// Four-digit hexadecimal text of a word.
#pragma once

#include <array>
#include <cstring>
#include <string>

#include "encoding/word.h"

// Four lower-case hexadecimal digits, zero-filled: 0x1F0 gives "01f0".
std::string toHex4(Word value);

// The two digits of every byte, so that a word takes two lookups.
inline constexpr auto hexDigitPairs = [] {
  constexpr char digits[] = "0123456789abcdef";
  std::array<char, 512> pairs{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    pairs[2 * byte] = digits[byte >> 4];
    pairs[2 * byte + 1] = digits[byte & 0xF];
  }
  return pairs;
}();

// The same four digits written to `out[0..3]`, for writers that format into a buffer.
inline void writeHex4(char* out, Word value) {
  std::memcpy(out, &hexDigitPairs[2 * (value >> 8)], 2);
  std::memcpy(out + 2, &hexDigitPairs[2 * (value & 0xFF)], 2);
}
