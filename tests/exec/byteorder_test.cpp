/*
 * Checks that SwapWord and SwapLong reverse byte order, and that a second SwapLong undoes the
 * first.
 */
#include <gtest/gtest.h>

#include "exec/byteorder.h"

TEST(ByteOrder, SwapsWordsAndLongs) {
  EXPECT_EQ(SwapWord(0x1234), 0x3412);
  EXPECT_EQ(SwapWord(0x00FF), 0xFF00);
  EXPECT_EQ(SwapLong(0x44332211u), 0x11223344u);
  EXPECT_EQ(SwapLong(0x000000FFu), 0xFF000000u);
  EXPECT_EQ(SwapLong(SwapLong(0xDEADBEEFu)), 0xDEADBEEFu);
}
