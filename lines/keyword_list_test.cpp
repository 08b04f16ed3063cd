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

}  // namespace
}  // namespace quillo
