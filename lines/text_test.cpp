#include "lines/text.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(Folding, MapsTheSevenCodePageLettersBothWays) {
  const std::string lower = "abcxyz\x84\x94\x81\x82\xA4\x86\x87";
  const std::string upper = "ABCXYZ\x8E\x99\x9A\x90\xA5\x8F\x80";
  EXPECT_EQ(UpperCase(lower), upper);
  EXPECT_EQ(LowerCase(upper), lower);
  EXPECT_EQ(UpperCase("\xE1\x91 1+_"), "\xE1\x91 1+_");  // no capital form: unchanged
}

TEST(ReplaceAll, ReplacesLeftToRightWithoutOverlap) {
  EXPECT_EQ(ReplaceAll(":::", "::", ":"), "::");
  EXPECT_EQ(ReplaceAll("a b a", "a", "xx"), "xx b xx");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST(CollapseBlanks, LeavesNoDoubleBlank) {
  EXPECT_EQ(CollapseBlanks("a    b  c "), "a b c ");
  EXPECT_EQ(CollapseBlanks("    "), " ");
}

TEST(NumberText, WritesLikeStr) {
  EXPECT_EQ(NumberText(100), " 100");
  EXPECT_EQ(NumberText(-3), "-3");
  EXPECT_EQ(NumberText(1.1), " 1.1");
  EXPECT_EQ(NumberText(0), " 0");
}

// Whole numbers up to 15 digits are written without printf; the others by it.
TEST(NumberText, WholeNumbersAndTheirBorders) {
  EXPECT_EQ(NumberText(999999999999999.0), " 999999999999999");
  EXPECT_EQ(NumberText(-999999999999999.0), "-999999999999999");
  EXPECT_EQ(NumberText(1e15), " 1E+15");
  EXPECT_EQ(NumberText(-0.0), " -0");
  EXPECT_EQ(NumberText(-2.5), "-2.5");
  EXPECT_EQ(NumberText(65535), " 65535");
}

TEST(RoundToInt16, RoundsHalvesToEvenAndStaysInRange) {
  EXPECT_EQ(RoundToInt16(2.5), 2);
  EXPECT_EQ(RoundToInt16(3.5), 4);
  EXPECT_EQ(RoundToInt16(-0.4), 0);
  EXPECT_EQ(RoundToInt16(1e9), 32767);
}

}  // namespace
}  // namespace quillo
