// The number syntax: "$" hexadecimal, "%" binary, "'" one character, a leading digit for decimal.
#include "encoding/number_syntax.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shown_text.h"

using namespace std::string_literals;

namespace {

// One row of the table: a text, and either the value that parseNumber must give for it or nullopt
// when it must not convert.
struct NumberCase {
  std::string text;
  std::optional<std::int32_t> value;  // nullopt: the text does not convert
};

// A text whose first byte starts none of the notations still converts, to this value rather than
// to nullopt; so "-5", " 5" and "-2147483649" all give 0xFFFF, as the first byte alone decides.
constexpr std::int32_t noPrefix = 0xFFFF;

}  // namespace

// The range is that of a signed 32-bit value, so "$80000000" is refused while "$-80000000"
// converts. A character gives its byte as a signed value: 0xE9 is 233, and 233 - 256 gives -23.
TEST(ParseNumber, ResultTable) {
  const std::vector<NumberCase> cases = {
      // Hexadecimal.
      {"$2000", 8192},
      {"$ffff", 65535},
      {"$FFFF", 65535},
      {"$0x1F", 31},
      {"$0X1f", 31},
      {"$-0x10", -16},
      {"$-1", -1},
      {"$+10", 16},
      {"$10 ;comment", 16},
      {"$ 10", 16},
      {"$\t\n\v\f\r10", 16},  // every kind of white space after the "$" is skipped
      {"$ -0x10", -16},
      {"$0x0", 0},
      {"$12\t34", 0x12},
      {"$1;2", 1},
      {"$7fffffff", 2147483647},
      {"$-80000000", -2147483648},
      {"$00000000007fffffff", 2147483647},  // leading zeros do not count towards the range
      {"$-000000000080000000", -2147483648},
      // Binary.
      {"%1010", 10},
      {"%-1", -1},
      {"%12", 1},
      {"%0b1", 0},
      {"% 101", 5},
      {"%+11", 3},
      {"%1111111111111111111111111111111", 2147483647},
      {"%-10000000000000000000000000000000", -2147483648},
      // Decimal.
      {"8192", 8192},
      {"007", 7},
      {"0777", 777},
      {"0x10", 0},
      {"12abc", 12},
      {"12 34", 12},
      {"65536", 65536},
      {"65537", 65537},
      {"2147483647", 2147483647},
      {"00000000002147483647", 2147483647},
      // No notation: 0xFFFF, and not a failure.
      {"-5", noPrefix},
      {"+5", noPrefix},
      {"#5", noPrefix},
      {"abc", noPrefix},
      {" 5", noPrefix},
      {"\t5", noPrefix},
      {";5", noPrefix},
      {"-2147483649", noPrefix},
      {"\xE9"
       "5",
       noPrefix},
      // Character.
      {"'A", 65},
      {"'Abc", 65},
      {"' ", 32},
      {"''", 39},
      {"';", 59},
      {"'5", 53},
      {"'\t", 9},
      {"'\xE9", -23},
      {"'\x80", -128},
      {"'\xFF", -1},
      {"'\x7F", 127},
      {"'\0"s, 0},
      // Out of range.
      {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"$80000000", std::nullopt},
      {"$ffffffff", std::nullopt},
      {"$-80000001", std::nullopt},
      {"%10000000000000000000000000000000", std::nullopt},
      // No digits.
      {"$", std::nullopt},
      {"%", std::nullopt},
      {"%2", std::nullopt},
      {"$g", std::nullopt},
      {"$-", std::nullopt},
      {"$+-1", std::nullopt},
      {"$0x", std::nullopt},
      {"$0X", std::nullopt},
      {"$0xg", std::nullopt},
      {"$0x-1", std::nullopt},
      {"$ ", std::nullopt},
      {"$;12", std::nullopt},
      {"$\xA0"
       "10",
       std::nullopt},  // bytes from 0x80 up are not white space
      // A lone "'" and the empty text.
      {"'", std::nullopt},
      {"", std::nullopt},
  };
  // ASSERT_TRUE ends the test at the first row that should convert but did not, so the next line
  // never reads an empty optional.
  for (const auto& c : cases) {
    const std::optional<std::int32_t> got = parseNumber(c.text);
    if (c.value) {
      ASSERT_TRUE(got.has_value()) << shown(c.text) << " should give " << *c.value;
      EXPECT_EQ(*got, *c.value) << shown(c.text);
    } else {
      // gtest builds the message only when the expectation fails, which is when got holds a value,
      // so *got is read only then.
      EXPECT_FALSE(got.has_value()) << shown(c.text) << " should not convert, gave " << *got;
    }
  }
}

// The "s" literals keep the NUL byte and what follows it in the string. Digits stop at the NUL,
// and "$" followed by a NUL has no digits at all.
TEST(ParseNumber, StopsAtAnEmbeddedNulByte) {
  EXPECT_EQ(parseNumber("12\0"
                        "3"s),
            12);
  EXPECT_EQ(parseNumber("$1\0"
                        "f"s),
            1);
  EXPECT_EQ(parseNumber("$\0"
                        "1"s),
            std::nullopt);
}

TEST(ParseNumber, LeavesTheCallersTextUnchanged) {
  // Each text is copied into a non-const string so that a parse writing into its argument would
  // show up against `before`; the last row is one that fails to convert.
  for (std::string text : {"$0X1f ;Comment"s, "'Abc"s, "%-101"s, "$-80000001"s}) {
    const std::string before = text;
    (void)parseNumber(text);
    EXPECT_EQ(text, before);
  }
}
