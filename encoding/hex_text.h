// Four-digit hexadecimal text of a word.
#pragma once

#include <string>

#include "driver/assembly_state.h"

// Four lower-case hexadecimal digits, zero-filled: 0x1F0 gives "01f0".
std::string toHex4(Word value);

// The same four digits written to `out[0..3]`, for writers that format into a buffer.
void writeHex4(char* out, Word value);
