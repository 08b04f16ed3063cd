#include "lines/keyword_list.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(KeywordList, HasAllItsEntriesFramedByBlanks) {
  const KeywordList& list = Keywords();
  EXPECT_EQ(list.Text().size(), 2728u);
  EXPECT_EQ(list.EntryCount(), 416);
  EXPECT_EQ(list.Text().substr(0, 6), " $COM ");
  EXPECT_EQ(list.Text().substr(list.Text().size() - 5), " XOR ");
}

TEST(KeywordList, LooksUpWholeEntriesInAnyCase) {
  const KeywordList& list = Keywords();
  EXPECT_TRUE(list.Holds("print"));
  EXPECT_TRUE(list.Holds("Print"));
  EXPECT_TRUE(list.Holds("PRINT"));
  EXPECT_FALSE(list.Holds("PRINT#"));
  EXPECT_TRUE(list.Holds("INPUT"));
  EXPECT_TRUE(list.Holds("ERDEV$"));
  EXPECT_FALSE(list.Holds("ENDING"));
  EXPECT_FALSE(list.Holds("FORMAT"));
  EXPECT_FALSE(list.Holds(""));
}

TEST(KeywordList, TellsFunctionFormsApart) {
  const KeywordList& list = Keywords();
  EXPECT_FALSE(list.Holds("ABS"));
  EXPECT_TRUE(list.Holds("ABS()"));
  EXPECT_TRUE(list.HoldsStripped("ABS"));
  EXPECT_TRUE(list.HoldsStripped("mid$"));
  EXPECT_TRUE(list.HoldsAnyForm("PAINT"));
  EXPECT_FALSE(list.HoldsAnyForm("PAINTER"));
}

// A look-up compares whole words, the characters past the eighth and the length too.
TEST(KeywordList, MatchesNoPrefixOrLongerWord) {
  struct Case {
    std::string_view word;
    bool held;
  };
  const Case cases[] = {
      {"COMMAND$", true},
      {"COMMAND", false},
      {"BEGINTRANS", true},
      {"BEGINTRANZ", false},
      {"movePrevious", true},
      {"MOVEPREVIOU", false},
      {"MOVEPREVIOUSX", false},
      {"CHECKPOINTS", false},
      {std::string_view("ON\0", 3), false},
      {std::string_view("O\0", 2), false},
  };
  for (const Case& c : cases) EXPECT_EQ(Keywords().Holds(c.word), c.held) << c.word;
}

// Only a-z fold: a character 32 below or above a letter's stays what it is ("$" is "D"
// less 32, "1" is "Q" less 32), and so does one of 128 and up.
TEST(KeywordList, FoldsOnlyLettersAtEveryLength) {
  struct Case {
    std::string_view word;
    bool held;
  };
  const Case cases[] = {
      {"go", true},
      {"Cls", true},
      {"goSub", true},
      {"ErDev$", true},
      {"ERDEVD", false},
      {"USR1", true},
      {"USRQ", false},
      {"BeginTrans", true},
      {"checkPOINT", true},
      {"CHECK\x50OINT", true},
      {"CHECK\x70oint", true},
      {"CHECK\xd0OINT", false},
      {"PRIN\x94", false},
      {"M@D", false},
      {"MO{", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Keywords().Holds(c.word), c.held) << c.word;
}

// Each form is asked for its own pairs of first and last characters, whatever they are
// and in either case.
TEST(KeywordList, FindsEntriesByTheirEndsInEachForm) {
  struct Case {
    std::string_view word;
    bool held;
    bool held_stripped;
  };
  const Case cases[] = {
      {"$dynamic", true, true}, {"usr9", true, true},   {"max%()", true, false},
      {"Max%", false, true},    {"log10", false, true}, {"Log10()", true, false},
      {"peek$", false, true},   {"tab()", true, false}, {"Tab", false, true},
      {"print#", false, false}, {"$", false, false},
  };
  const KeywordList& list = Keywords();
  for (const Case& c : cases) {
    EXPECT_EQ(list.Holds(c.word), c.held) << c.word;
    EXPECT_EQ(list.HoldsStripped(c.word), c.held_stripped) << c.word;
  }
}

// The "()" a function form adds lands in the first or the second half of a packed word.
TEST(KeywordList, FindsFunctionFormsOfEveryLength) {
  const KeywordList& list = Keywords();
  EXPECT_TRUE(list.HoldsAnyForm("lcase$"));    // 8 with "()"
  EXPECT_TRUE(list.HoldsAnyForm("MkSmbf$"));   // 9: "(" in the first half, ")" in the second
  EXPECT_TRUE(list.HoldsAnyForm("extract$"));  // 10
  EXPECT_FALSE(list.HoldsAnyForm("EXTRACT"));
  EXPECT_FALSE(list.HoldsAnyForm("MKSMBF"));
}

}  // namespace
}  // namespace quillo
