/*
 * Checks the rules for physical source lines with tables of short inputs and literal expected
 * results. Tab expansion, remark search and the kept-remark test are plain calls on one line, so
 * their rows are independent. Joining carries text from call to call in the joiner, so those tests
 * feed lines in order to one object and look at the string it rewrites.
 */
#include "lines/source_line.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(ExpandTabs, ReplacesTabsOutsideLiteralsOnly) {
  EXPECT_EQ(ExpandTabs("\tPRINT \"a\tb\"\tX", 2), "  PRINT \"a\tb\"  X");
  EXPECT_EQ(ExpandTabs("A\tB", 0), "AB");
  // An unclosed quote leaves the rest of the line inside the literal, so the final TAB stays.
  EXPECT_EQ(ExpandTabs("PRINT \"open\t", 3), "PRINT \"open\t");
}

TEST(FindRemarkStart, FindsApostrophesAndStatementRems) {
  // Starts count from 0. With SSE2, the REM ending a line of 23 characters is found in a block
  // read from 7 and shifted by 9: bit 6 gives 16 + 6 = 22, its M.
  struct Case {
    const char* line;
    size_t start;
  } cases[] = {
      {"X = 1 ' note", 6},
      {"REM hello", 0},
      {"380 REM**SET ARRAYS**", 4},
      {"400 GOSUB 63000:REM MOUSE RESET", 16},
      {"Start: rem x", 7},
      {"X = 1: Rem", 7},
      {"REMAINDER = 5", std::string::npos},
      {"THEOREM = 1", std::string::npos},
      {"PRINT \"A REM B\"", std::string::npos},
      {"PRINT \"it's\"", std::string::npos},
      {"X = (a') + 1", std::string::npos},
      {"PRINT REM", std::string::npos},  // REM does not start this statement
      {"IF A THEN REM x", 10},
      {"IF A THEN B ELSE rem x", 17},
      {"IF ATHEN REM x", std::string::npos},
      {"'*** REM this block", 0},
      {"REM REM PLAY", 0},
      // Lines of sixteen characters or more are searched a block at a time.
      {"X = 1 : Y = 2 : REM note", 16},
      {"X = 1 : Y = 2 : Z = 3 ' x", 22},
      {"X = 1234567 : Y = 2:REM", 20},
      {"MEMBERS = ITEMS + 1 : NUMBER = 2", std::string::npos},
      {"THEOREM = LOREM + 12345678", std::string::npos},
  };
  for (const Case& c : cases) EXPECT_EQ(FindRemarkStart(c.line), c.start) << c.line;
}

// «'QUILLO-x» fails because that mark must be the whole line; in «' $5 prize» the word looked up
// stops before the digit, leaving a bare "$".
TEST(IsKeptRemarkLine, KnowsTheRemarksThatRemovingRemarksLeaves) {
  struct Case {
    const char* line;
    bool kept;
  } cases[] = {
      {"'QUILLO KEYCASE L", true},
      {"'quillo vartype &&", true},
      {"'QUILLO-", true},
      {"'$DYNAMIC", true},
      {"' $INCLUDE: 'lib.bi'", true},
      {"$STATIC", true},
      {"' a remark", false},
      {"'QUILLO-x", false},
      {"'QUILLOX", false},
      {"' $5 prize", false},
      {"'QUILLO+", false},  // a pass-through starts there
  };
  for (const Case& c : cases) EXPECT_EQ(IsKeptRemarkLine(c.line), c.kept) << c.line;
}

TEST(LineJoiner, JoinsCodeContinuedWithAnUnderscore) {
  LineJoiner joiner;
  // Both blanks before the "_" are trimmed and one is added back, so "X = A + " waits.
  std::string first = "X = A +  _";
  EXPECT_FALSE(joiner.Join(&first));
  std::string second = "    B";
  EXPECT_TRUE(joiner.Join(&second));
  EXPECT_EQ(second, "X = A + B");
  EXPECT_EQ(joiner.waiting, "");
}

TEST(LineJoiner, LeavesUnderscoresOfRemarksAndLiteralsAlone) {
  for (const char* line :
       {"X = 1 ' see below _", "REM a remark _", "PRINT \"open _", "PRINT \"a_\""}) {
    // A fresh joiner per row keeps a wrongly held piece from reaching the next one.
    LineJoiner joiner;
    std::string text = line;
    EXPECT_TRUE(joiner.Join(&text)) << line;
    EXPECT_EQ(text, line);
  }
}

TEST(LineJoiner, JoinsSeveralPieces) {
  LineJoiner joiner;
  std::string a = "GOTO _", b = "  _", c = "Done";
  EXPECT_FALSE(joiner.Join(&a));
  EXPECT_FALSE(joiner.Join(&b));
  EXPECT_TRUE(joiner.Join(&c));
  EXPECT_EQ(c, "GOTO  Done");  // an empty piece still adds its blank
}

}  // namespace
}  // namespace quillo
