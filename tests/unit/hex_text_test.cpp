// Four-digit hexadecimal text.
#include "encoding/hex_text.h"

#include <gtest/gtest.h>

#include <string>

// Digits are lower-case and always four in number. 0x00AB becomes "00ab", not "ab" or "00AB".
TEST(ToHex4, AlwaysFourLowerCaseZeroFilledDigits) {
  const std::pair<Word, const char*> cases[] = {
      {0x0000, "0000"}, {0x00AB, "00ab"}, {0x01F0, "01f0"}, {0xFFFF, "ffff"}, {0x2000, "2000"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(toHex4(value), text) << value;
}

TEST(ToHex4, EveryWordReadsBackAsItsHighAndLowByte) {
  // The counter is unsigned so that it can pass 0xFFFF and end the loop after all 65536 words.
  for (unsigned value = 0; value <= 0xFFFF; ++value) {
    const std::string text = toHex4(static_cast<Word>(value));
    ASSERT_EQ(text.size(), 4u) << value;
    for (char c : text) ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << text;
    // The first two digits must read back as the high byte and the last two as the low byte. For
    // 0x01F0 that is "01" and "f0".
    ASSERT_EQ(std::stoul(text.substr(0, 2), nullptr, 16), value >> 8) << text;
    ASSERT_EQ(std::stoul(text.substr(2, 2), nullptr, 16), value & 0xFF) << text;
  }
}
