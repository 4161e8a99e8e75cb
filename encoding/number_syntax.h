// The number syntax of the source language: "$" hexadecimal, "%" binary, "'" one character,
// a leading digit for decimal.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The value of the number at the start of `text`; whatever follows the number is ignored.
// A text that starts with none of the notations gives 0xFFFF. No value when the text is
// empty, is a lone "'", has no digits after its prefix, or lies beyond the signed 32-bit range.
std::optional<std::int32_t> parseNumber(std::string_view text);

// A byte taken as a signed character and widened, as character data is stored.
inline std::int32_t characterValue(char c) {
  return static_cast<signed char>(c);
}
