// Conversion of number texts in the four notations.
#include "encoding/number_syntax.h"

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// White space, one sign, "0x" in base 16, then the longest run of digits of the base.
std::optional<std::int32_t> convertDigits(std::string_view text, int base) {
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (base == 16 && i + 1 < text.size() && text[i] == '0' && (text[i + 1] | 0x20) == 'x') i += 2;
  // Leading zeros never overflow, so a 64-bit accumulator capped just past the range is enough.
  constexpr std::int64_t limit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  bool anyDigit = false;
  for (; i < text.size() && digitValue(text[i]) < base; ++i) {
    anyDigit = true;
    magnitude = magnitude * base + digitValue(text[i]);
    if (magnitude > limit) magnitude = limit + 1;
  }
  if (!anyDigit) return std::nullopt;
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value < -limit || value > limit - 1) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<std::int32_t> parseNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  switch (text[0]) {
    case '$':
      return convertDigits(text.substr(1), 16);
    case '%':
      return convertDigits(text.substr(1), 2);
    case '\'':
      if (text.size() < 2) return std::nullopt;
      return characterValue(text[1]);
    default:
      if (text[0] >= '0' && text[0] <= '9') return convertDigits(text, 10);
      return 0xFFFF;
  }
}
