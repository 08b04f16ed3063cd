#include "pass2/words.h"

#include <gtest/gtest.h>

#include <vector>

#include "lines/text.h"

namespace quillo {
namespace {

std::string Visible(std::string s) {
  for (char& c : s)
    if (c == kMask) c = '.';
  return s;
}

TEST(UpperMask, BlanksLiteralsAndGroupsInPlace) {
  struct Case {
    const char* text;
    bool groups;
    const char* mask;
  } cases[] = {
      {"if a$=\"then\" then", false, "IF A$=...... THEN"},
      {"PRINT \"open", false, "PRINT ....."},
      {"X = A(1, (2)) + B", true, "X = A........ + B"},
      {"IF A) THEN B", true, "IF A. THEN B"},
      {"IF (A THEN B", true, "IF ........."},
      {"F(\"(\") THEN", true, "F..... THEN"},
      {"", true, ""},
      // Literals at the ends, side by side, empty; a quote at the end opens one.
      {"\"a\"b\"\"c\"", false, "...B..C."},
      {"x\"", false, "X."},
  };
  for (const Case& c : cases) EXPECT_EQ(Visible(UpperMask(c.text, c.groups)), c.mask) << c.text;
}

TEST(ForEachWord, SplitsANumberFromTheThenOrElseAgainstIt) {
  std::string mask = "IF A=1THEN 100ELSE X1THEN Y.Z_2 1E5";
  std::vector<std::string> words;
  ForEachWord(mask, [&](WordSpan w) { words.push_back(mask.substr(w.begin, w.size())); });
  EXPECT_EQ(words, (std::vector<std::string>{"IF", "A", "1", "THEN", "100", "ELSE", "X1THEN",
                                             "Y.Z_2", "1E5"}));
}

}  // namespace
}  // namespace quillo
