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

TEST(FindFolded, FindsTheFirstPlaceInEitherCase) {
  constexpr size_t kNone = std::string_view::npos;
  struct Case {
    std::string_view text;
    std::string_view upper;
    size_t at;
  };
  const Case cases[] = {
      {"goto 10", "GOTO", 0},  {"A = b GoSub 20", "GOSUB", 6},
      {"tHt then", "THEN", 4},  // the first T in either case that starts no match
      {"TTHEN", "THEN", 1},     // a failed start right before the match
      {"1 ON X", "ON ", 2},    {"xxON", "ON ", kNone},  // the text ends before the blank
      {"ab", "ABC", kNone},                             // longer than the text
      {"abc", "", 0},          {"abc", "b", kNone},     // nothing folds onto a lower-case letter
      {"x\x84y", "\x8E", 1},  // the code-page letter in its lower-case form
      {"x\x8Ey", "\x8E", 1},   {"\x84\x8E", "\x8E\x8E", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FindFolded(c.text, c.upper), c.at) << c.text;
}

// A text of sixteen characters or more is looked over sixteen at a time: a match is
// found wherever a block edge or the text's end falls.
TEST(FindFolded, FindsMatchesAcrossLongTexts) {
  constexpr size_t kNone = std::string_view::npos;
  struct Case {
    std::string_view text;
    std::string_view upper;
    size_t at;
  };
  const Case cases[] = {
      {"print x = 1234567890", "PRINT", 0},
      {"x = 123456789012Print", "PRINT", 16},   // the last block read again from its end
      {"x = 1234567890123print", "PRINT", 17},  // the match ends the text
      {"x = 12345678901 PRINT", "PRINT", 16},
      {"x = 1234567890 pRINT y", "PRINT", 15},      // across the first block's edge
      {"pppp pppp pppp pRINX print", "PRINT", 21},  // failed starts in both blocks
      {"x = 1234567890123PRIN", "PRINT", kNone},    // cut off by the text's end
      {"x = 1234567890 P R I N T", "PRINT", kNone},
      // Bytes that differ from P or p in more than bit 5 do not fold onto them.
      {"\xF0\xD0\xF0\xD0\xF0\xD0\xF0\xD0\xF0\xD0\xF0\xD0\xF0\xD0\xF0\xD0p", "P", 16},
      {"\x84\x84\x84\x84\x84\x84\x84\x84 \x84\x84\x84\x84\x84\x84\x84\x84 x", "X", 18},
  };
  for (const Case& c : cases) EXPECT_EQ(FindFolded(c.text, c.upper), c.at) << c.text;
}

TEST(HoldsAnyFolded, FindsAnyOfTheWordsInEitherCase) {
  static constexpr CharSet kFirsts("GTgt");
  static constexpr std::string_view kWords[] = {"GO", "THEN"};
  struct Case {
    std::string_view text;
    bool holds;
  };
  const Case cases[] = {
      {"x goto 1", true}, {"IF A tHeN", true}, {"Ago", true},  // inside a name too
      {"THE N", false},   {"G", false},                        // cut off by a blank, by the end
      {"", false},        {"tg", false},       {"TTHEN", true},
  };
  for (const Case& c : cases) EXPECT_EQ(HoldsAnyFolded(c.text, kFirsts, kWords), c.holds) << c.text;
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

// One character to remove takes a path of its own; both paths keep the order of the
// characters that stay.
TEST(RemoveChars, TakesOutEveryCharacterOfTheSet) {
  struct Case {
    std::string_view text;
    std::string_view set;
    std::string_view result;
  };
  const Case cases[] = {
      {"A:B::C:", ":", "ABC"}, {":::", ":", ""},       {"", ":", ""},
      {"NAME", ":", "NAME"},   {"F(1)#", "()#", "F1"}, {"A$(I)", "()$%&!#@", "AI"},
      {"a b  c", " ", "abc"},  {"xyz", "", "xyz"},     {"(a)", "()", "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(RemoveChars(c.text, c.set), c.result) << c.text;
}

}  // namespace
}  // namespace quillo
