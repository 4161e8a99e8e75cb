// Four-digit hexadecimal text.
#include <gtest/gtest.h>

#include "encoding/encoder.h"

TEST(ToHex4, AlwaysFourLowerCaseZeroFilledDigits) {
  const std::pair<Word, const char*> cases[] = {
      {0x0000, "0000"}, {0x00AB, "00ab"}, {0x01F0, "01f0"}, {0xFFFF, "ffff"}, {0x2000, "2000"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(toHex4(value), text) << value;
}
