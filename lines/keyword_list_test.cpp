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

}  // namespace
}  // namespace quillo
