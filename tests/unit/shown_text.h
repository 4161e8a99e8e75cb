// Printable form of a text for failure messages: control and high bytes as \xNN.
#pragma once

#include <ostream>
#include <string>

#include "encoding/name_list.h"

inline std::string shown(const std::string& text) {
  static const char digits[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
      out += "\\x";
      out += digits[byte >> 4];
      out += digits[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A name list as gtest shows it in a failure: its names, each in printable form.
inline void PrintTo(const NameList& list, std::ostream* os) {
  *os << "{";
  for (std::string_view name : list) *os << " " << shown(std::string(name));
  *os << " }";
}
