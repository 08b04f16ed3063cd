#include "pass2/words.h"

#include <gtest/gtest.h>

#include <vector>

#include "lines/text.h"
#include "pass2/label_refs.h"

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
      // Runs of eight and more: a-z fold and their neighbours do not; so do the
      // code-page letters with a capital form (\x84 ä, \x81 ü, \x82 é).
      {"`az{@AZ[\x7fq = abcdefghijklmnopqrstuvwxyz", false,
       "`AZ{@AZ[\x7fQ = ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"print \"x\" + y\x84n\x81x\x82yzzzzz", false, "PRINT ... + Y\x8eN\x9aX\x90YZZZZZ"},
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

// Every block word, declaring word and jump keyword is told, whatever its letters'
// case, and none where it is only a part of a longer run.
TEST(SignsOf, TellsBlockDeclaringAndJumpWords) {
  struct Case {
    const char* text;
    bool block_word;
    bool closing_word;
    bool opening_word;
    bool declaring_word;
    bool jump_word;
  } cases[] = {
      {"call x", true, true, false, false, false},
      {"case 1", true, true, true, false, false},
      {"declare sub s", true, true, true, false, false},
      {"def fna", true, true, true, false, false},
      {"do", true, false, true, false, false},
      {"else", true, true, true, false, false},
      {"elseif a", true, true, false, false, false},
      {"end", true, true, false, false, false},
      {"exit for", true, false, true, false, false},
      {"For I", true, false, true, false, false},
      {"function f", true, true, true, false, false},
      {"loop", true, true, false, false, false},
      {"next i,j", true, true, false, false, false},
      {"resume", true, false, false, false, false},
      {"select", true, false, true, false, false},
      {"sub s", true, true, true, false, false},
      {"a:then", true, false, true, false, false},
      {"x,type", true, false, true, true, false},
      {"wend", true, true, false, false, false},
      {"while a", true, false, true, false, false},
      {"A=FOR+DO", false, false, false, false, false},
      {"Done = Fortune", false, false, false, false, false},
      {"DIM A as INTEGER", false, false, false, true, false},
      {"Const K = 1", false, false, false, true, false},
      {"CLASS = CONSTANT + ASK", false, false, false, false, false},
      {"goto 10", false, false, false, false, true},
      {"ON K GOSUB 1, 2", false, false, false, false, true},
      {"IF A 100else 20", false, false, false, false, true},
      {"return 5", false, false, false, false, true},
      {"Resume 7", true, false, false, false, true},
      {"Restore 9", false, false, false, false, true},
      {"GOTO Done", false, false, false, false, false},
      {"GOTOX 10", false, false, false, false, false},
      {"", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    StatementSigns signs = SignsOf(c.text);
    EXPECT_EQ(signs.block_word, c.block_word) << c.text;
    EXPECT_EQ(signs.closing_word, c.closing_word) << c.text;
    EXPECT_EQ(signs.opening_word, c.opening_word) << c.text;
    EXPECT_EQ(signs.declaring_word, c.declaring_word) << c.text;
    EXPECT_EQ(signs.jump_word, c.jump_word) << c.text;
  }
}

// A text shorter than 64 is read sixteen characters at a time, a longer one character
// by character: a word is told wherever it stands, across a block's edge or at the very
// end, and a digit counts wherever it is.
TEST(SignsOf, TellsWordsAtEveryPlace) {
  for (size_t lead = 1; lead <= 70; ++lead) {
    const std::string blanks(lead, ' ');
    const StatementSigns loop = SignsOf(blanks + "LOOP");
    EXPECT_TRUE(loop.block_word && loop.closing_word && !loop.opening_word) << lead;
    EXPECT_TRUE(SignsOf(blanks + "GOTO 1").jump_word) << lead;
    EXPECT_TRUE(SignsOf("GOTO" + blanks + "1").jump_word) << lead;
    EXPECT_FALSE(SignsOf("GOTO" + blanks + "X").jump_word) << lead;
    // A word of name characters only: the run is one word, not a block word.
    EXPECT_FALSE(SignsOf(std::string(lead, 'x') + "LOOP").block_word) << lead;
    EXPECT_FALSE(SignsOf("LOOP" + std::string(lead, '_')).block_word) << lead;
  }
}

// A word ends in a jump keyword in SignsOf as it does for the line references, in any
// case; a word that ends in the keyword's last letters only, or is cut short, does not.
TEST(SignsOf, TellsJumpKeywordsAsTheLineReferencesDo) {
  struct Case {
    const char* word;
    bool jump;
  } cases[] = {
      {"goto", true},   {"LOGO", false}, {"GOSUB", true},  {"SUB", false},    {"ThEn", true},
      {"TEN", false},   {"xTHEN", true}, {"RETURN", true}, {"URN", false},    {"TURN", false},
      {"else", true},   {"LSE", false},  {"RESUME", true}, {"ASSUME", false}, {"RESTORE", true},
      {"STORE", false}, {"1ELSE", true}, {"GOTOS", false}, {"Hob", false},    {"NONE", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EndsInJumpKeyword(c.word), c.jump) << c.word;
    EXPECT_EQ(SignsOf(std::string(c.word) + " 1").jump_word, c.jump) << c.word;
  }
}

}  // namespace
}  // namespace quillo
