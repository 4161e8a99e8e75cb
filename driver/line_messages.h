// The errors and warnings about the source line being read: every text of them is here. Each
// begins with the line tag ("L", the line number and a TAB) on the console and in the log;
// these builders add the console's "ERROR: " or "WARN: " before the texts they are given.
#pragma once

#include <cstdint>
#include <string_view>

#include "driver/messages.h"
#include "encoding/word.h"

// The two texts of a line error or warning: the console's, after its prefix, and the log's.
struct LineText {
  std::string_view console;
  std::string_view log;
};

inline constexpr LineText noAddress{"Unspecified address", "Origin directive with no address"};
inline constexpr LineText noRelative{"Unspecified relative", "Relative directive with no value"};
inline constexpr LineText noLimit{"Filesize cannot be unlimited!", "Limit directive with no value"};
inline constexpr LineText noOutputName{"Unspecified filename", "Output directive with no name"};
inline constexpr LineText noSymbolsName{"Unspecified filename", "Symbols directive with no name"};
inline constexpr LineText noConstantValue{"Unspecified constant value",
                                          "Constant directive with no value"};

inline constexpr LineText originBelowCurrent{"Origin changed to address lower than current!",
                                             "Origin moved before previous address"};
inline constexpr LineText originInRam{"Origin changed to address normally in RAM!",
                                      "Origin moved to address normally mapped as RAM"};
inline constexpr LineText breakpointInByteFiles{
    "BIN/CROM files cannot contain breakpoints!",
    "Breakpoints cannot be inserted into binaries or CROM files"};

[[noreturn]] void lineError(const LineText& text);

// Errors whose texts name a part of the line.
[[noreturn]] void invalidInstructionError(std::string_view instructionText);
[[noreturn]] void missingOperandError(std::string_view mnemonic);
[[noreturn]] void invalidDirectiveError(std::string_view directiveText);
[[noreturn]] void invalidSignError(char sign);
// A number that does not convert, named by `token`: in the source line, or in the symbol file
// `fileName` that the line loads.
[[noreturn]] void invalidNumberError(std::string_view token);
[[noreturn]] void invalidSymbolFileNumberError(std::string_view token, std::string_view fileName);

// parseNumber of `numberText`, or the invalid-number error naming the text up to its first
// blank, TAB or ";".
std::int32_t requireNumber(std::string_view numberText);

// A counted warning, held back entirely while warnings are off.
void lineWarning(const LineText& text);

// A name loaded from a symbol file that its table already holds; never counted. `kind` is
// "label" or "constant", `table` "label" or "constants".
void duplicateSymbolWarning(std::string_view kind, std::string_view table, std::string_view name,
                            Word oldValue, Word newValue);
