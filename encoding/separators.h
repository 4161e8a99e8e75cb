// The characters that end a mnemonic, a name or a number token in a source line.
#pragma once

#include <algorithm>
#include <string_view>

// True for a blank, a TAB or ";".
inline bool isSeparator(char c) {
  return c == ' ' || c == '\t' || c == ';';
}

// The text up to its first blank, TAB or ";".
inline std::string_view untilSeparator(std::string_view text) {
  const auto end = std::find_if(text.begin(), text.end(), isSeparator);
  return text.substr(0, static_cast<std::size_t>(end - text.begin()));
}
