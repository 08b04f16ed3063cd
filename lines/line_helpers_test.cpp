#include "lines/line_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quillo {
namespace {

// Shows mask characters as "~" so expected texts stay readable.
std::string Shown(std::string s) {
  for (char& c : s)
    if (c == '\0') c = '~';
  return s;
}

TEST(TrimBlanks, RemovesBlanksAndTabsAtBothEnds) {
  EXPECT_EQ(TrimBlanks("\t  a b \t"), "a b");
  EXPECT_EQ(TrimBlanks(" \t \t"), "");
  EXPECT_EQ(TrimBlanks(""), "");
}

TEST(InstrRev, FindsTheLastOccurrence) {
  EXPECT_EQ(InstrRev("a_b_", "_"), 4);
  EXPECT_EQ(InstrRev("", "_"), 0);
  EXPECT_EQ(InstrRev("abc", "_"), 0);
  EXPECT_EQ(InstrRev("_ab", "_"), 1);
}

TEST(IsLetter, TakesOnlyAsciiLetters) {
  EXPECT_TRUE(IsLetter("q"));
  EXPECT_TRUE(IsLetter("Z"));
  EXPECT_FALSE(IsLetter("\x84"));  // ä folds to Ä, above Z
  EXPECT_FALSE(IsLetter("_"));
  EXPECT_FALSE(IsLetter(""));
}

TEST(NextToken, KeepsQuotedTextTogether) {
  std::string text = "A \"x y\" B";
  EXPECT_EQ(NextToken(text, " "), "A");
  EXPECT_EQ(NextToken(text, " "), "\"x y\"");
  EXPECT_EQ(NextToken(text, " "), "B");
  EXPECT_EQ(NextToken(text, " "), "");
  EXPECT_EQ(text, "");
}

TEST(NextToken, ClosesAnOpenLiteralInTheCallersText) {
  std::string text = "PRINT \"abc";
  EXPECT_EQ(NextToken(text, " "), "PRINT");
  EXPECT_EQ(text, " \"abc\"");
}

TEST(NextToken, SkipsLeadingDelimitersAndKeepsTheEndingOne) {
  std::string text = ",,a,b";
  EXPECT_EQ(NextToken(text, ","), "a");
  EXPECT_EQ(text, ",b");
}

TEST(NextToken, TakesAnUpperCaseDataStatementWhole) {
  std::string upper = "DATA 1,2";
  EXPECT_EQ(NextToken(upper, ","), "DATA 1,2");
  EXPECT_EQ(upper, "");
  std::string lower = "data 1,2";
  EXPECT_EQ(NextToken(lower, ","), "data 1");
  EXPECT_EQ(lower, ",2");
}

TEST(NextToken, RemovesTrailingBlanksFirst) {
  std::string text = "A   ";
  EXPECT_EQ(NextToken(text, " "), "A");
  EXPECT_EQ(text, "");
}

TEST(ClosedText, ClosesAnOpenLiteralInTheRoomOnly) {
  std::string room = "left over";
  EXPECT_EQ(ClosedText("A$ = \"x\"", room), "A$ = \"x\"");
  EXPECT_EQ(room, "left over");                                     // an even count needs no room
  std::string_view closed = ClosedText("PRINT \"a \"b\" c", room);  // three quotes
  EXPECT_EQ(closed, "PRINT \"a \"b\" c\"");
  EXPECT_EQ(closed.data(), room.data());
  EXPECT_EQ(ClosedText("\"", room), "\"\"");
}

TEST(TokenCursor, SplitsLikeNextToken) {
  TokenCursor words("  IF A \"b c\" THEN:X");
  EXPECT_EQ(words.Next(" :"), "IF");
  EXPECT_EQ(words.Next(" :"), "A");
  EXPECT_EQ(words.Next(" :"), "\"b c\"");
  EXPECT_EQ(words.Rest(), " THEN:X");
  EXPECT_EQ(words.Next(" :"), "THEN");
  EXPECT_EQ(words.Next(" :"), "X");
  EXPECT_TRUE(words.Empty());
}

TEST(RotateWords, MovesTheFirstWordToTheEnd) {
  EXPECT_EQ(RotateWords("U L C N"), " L C N U");
  EXPECT_EQ(RotateWords(" L C N U"), " C N U L");
}

TEST(CodeMask, MasksLiteralsGroupsAndCutsTheRemark) {
  struct Case {
    const char* line;
    const char* masked;
  } cases[] = {
      {"PRINT \"a(b\" ; X ' c(", "PRINT ~~~~~ ; X "},
      {"A(1) = B(C(2))", "A~~~ = B~~~~~~"},
      {"X)", "~~~"},  // a "(" was put in front
      {"  ' remark", ""},
      {"X = (a') + 1", "X = ~~~"},  // the remark cut comes before the groups
      {"PRINT \"abc", "PRINT ~~~~~"},
      {"A$ = \"x\" + \"it's", "A$ = ~~~ + ~~~~~~"},  // the quote that closes it is masked too
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(CodeMask(c.line)), c.masked) << c.line;
}

TEST(ParenMask, KeepsRemarksAndBalancesBeforeTheLastClose) {
  struct Case {
    const char* line;
    const char* masked;
  } cases[] = {
      {"PRINT \"a(b\" ; X ' c(", "PRINT ~~~~~ ; X ' c~~"},
      {"X)", "X~~"},
      {"  ' remark", "  ' remark"},
      {"X = (\"a", "X = ~~~~~"},  // the closing quote and then the closing ")" are added
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(ParenMask(c.line)), c.masked) << c.line;
}

TEST(Masks, EndOnUnbalancedAndDeepInput) {
  EXPECT_EQ(Shown(CodeMask("A) + (B")), "A~ + ~~");
  std::string deep(100000, '(');
  EXPECT_EQ(CodeMask(deep).size(), 200000u);
  EXPECT_EQ(ParenMask(std::string(5, ')')).size(), 10u);
}

TEST(SplitRemark, SplitsAtTheFirstApostropheOutsideStringsAndParentheses) {
  struct Case {
    const char* line;
    const char* code;
    const char* remark;
    int column;
  } cases[] = {
      {"PRINT \"it's\" ' note", "PRINT \"it's\"", "' note", 13},
      {"X = 1 ' it's \"so\" (ok)", "X = 1", "' it's \"so\" (ok)", 6},
      {"X ' see 'x'", "X", "' see 'x' ", 2},
      {"X = 1 '", "X = 1", "' ", 6},
      {"PRINT \"' \"; '", "PRINT \"' \";", "' ", 12},
      {"' whole line", "", "' whole line", 0},
  };
  for (const Case& c : cases) {
    Remark remark;
    EXPECT_EQ(SplitRemark(c.line, &remark), c.code) << c.line;
    EXPECT_EQ(remark.text, c.remark) << c.line;
    EXPECT_EQ(remark.column, c.column) << c.line;
  }
}

TEST(SplitRemark, LeavesALineWithoutRemarkAndKeepsTheColumn) {
  Remark remark{"old", 7};
  EXPECT_EQ(SplitRemark("X = (a') + 1", &remark), "X = (a') + 1");
  EXPECT_EQ(remark.text, "");
  EXPECT_EQ(remark.column, 7);
}

TEST(SplitRemark, RepeatsEveryOutputFromItsMemory) {
  Remark first;
  Remark second{"stale", 99};
  std::string code1 = SplitRemark("A = 2 ' two", &first);
  std::string code2 = SplitRemark("A = 2 ' two", &second);
  EXPECT_EQ(code1, code2);
  EXPECT_EQ(first.text, second.text);
  EXPECT_EQ(first.column, second.column);
}

// Each line is split in turn, and each differs from the one before by little: a line
// that only looks like the last one's code is split afresh.
TEST(SplitRemark, TellsALineFromTheCodeOfTheLineBefore) {
  struct Case {
    const char* line;
    const char* code;
    const char* remark;
  } cases[] = {
      {"PRINT \"a'", "PRINT \"a' ", ""},
      {"PRINT \"a' ", "PRINT \"a' ", ""},
      {"PRINT \"a", "PRINT \"a", ""},
      {"X = 1 ' r", "X = 1", "' r"},
      {"X = 1", "X = 1", ""},
      {"X = 1 '", "X = 1", "' "},
      {"X = 1 ", "X = 1 ", ""},
  };
  for (const Case& c : cases) {
    Remark remark{"old", 7};
    EXPECT_EQ(SplitRemark(c.line, &remark), c.code) << c.line;
    EXPECT_EQ(remark.text, c.remark) << c.line;
  }
}

// The view splits as SplitRemark does, whether or not the line holds an apostrophe;
// without a remark the column stays as it was.
TEST(SplitRemark, ViewSplitsAsTheCopyDoes) {
  struct Case {
    const char* line;
    const char* code;
    const char* remark;
    int column;
  } cases[] = {
      {"X = 1", "X = 1", "", 7},
      {"", "", "", 7},
      {"X = 1 ' r", "X = 1", "' r", 6},
      {"PRINT \"a'", "PRINT \"a' ", "", 7},
      {"X = (a') + 1", "X = (a') + 1", "", 7},
      {"' whole line", "", "' whole line", 0},
  };
  for (const Case& c : cases) {
    Remark remark{"old", 7};
    EXPECT_EQ(SplitRemarkView(c.line, &remark), c.code) << c.line;
    EXPECT_EQ(remark.text, c.remark) << c.line;
    EXPECT_EQ(remark.column, c.column) << c.line;
  }
}

TEST(LeadingValue, ReadsTheNumberAtTheStart) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"100 PRINT", 100}, {"100:", 100}, {"0.0", 0},  {"PRINT", 0},   {"  \t-2.5E2x", -250},
      {"&H1F", 31},       {"&O17", 15},  {"&17", 15}, {"&B101", 5},   {"1D3", 1000},
      {".5", 0.5},        {"-", 0},      {"", 0},     {"1.1.1", 1.1}, {"12E", 12},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LeadingValue(c.text), c.value) << c.text;
}

// Whole numbers of up to 15 digits are read without strtod; the value is the same,
// down to the sign of a zero.
TEST(LeadingValue, WholeNumbersKeepTheirExactValueAndSign) {
  EXPECT_EQ(LeadingValue("999999999999999 X"), 999999999999999.0);
  EXPECT_EQ(LeadingValue("1234567890123456789"), 1234567890123456789.0);
  EXPECT_EQ(LeadingValue("+42"), 42.0);
  EXPECT_EQ(LeadingValue("-17:"), -17.0);
  EXPECT_TRUE(std::signbit(LeadingValue("-0")));
  EXPECT_FALSE(std::signbit(LeadingValue("0")));
  EXPECT_EQ(LeadingValue("007"), 7.0);
}

// Short whole numbers are summed in a loop of their own that stops after nine digits:
// a number that goes on past that, or past its digits, is still read whole.
TEST(LeadingValue, NumbersThatGoOnAfterTheirFirstDigitsAreReadWhole) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"123456789 X", 123456789},
      {"1234567890", 1234567890},
      {"0000000001", 1},
      {"123456789.5", 123456789.5},
      {"25.75", 25.75},
      {"3E2", 300},
      {"3e2", 300},
      {"4D1", 40},
      {"4d1", 40},
      {"10:", 10},
      {"10E", 10},
      {"1000000000000", 1e12},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LeadingValue(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace quillo
