// Mnemonics, label names and constant names are matched without regard to the case of the
// letters A to Z alone.
#pragma once

// "A" to "Z" lowered; every other byte, 0x80 to 0xFF included, is kept.
inline char foldChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
