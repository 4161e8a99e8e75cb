// File names are used exactly as written, bytes 0x80 to 0xFF included.
#pragma once

#include <string_view>

// False for a name that holds a NUL byte: the operating system would cut it there and reach
// another file.
inline bool namesAFile(std::string_view fileName) {
  return fileName.find('\0') == std::string_view::npos;
}
