// The Vexa's unit of memory: addresses, opcodes, operands and table values are words.
#pragma once

#include <cstdint>

// An unsigned 16-bit value; arithmetic on words wraps from 0xFFFF to 0x0000.
using Word = std::uint16_t;
