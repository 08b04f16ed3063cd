/*
 * Tests which names are due the type suffix and which words get their type from the line around
 * them. A fixture ties settings, unclaimed letters and name lists to the rules that TypeSuffix
 * reads. For the line cases a helper cuts one word out of a statement and asks LinePlaces about
 * it, with the first word either found by the class or handed in.
 */
#include "pass3/type_suffix.h"

#include <gtest/gtest.h>

#include <string>

namespace quillo {
namespace {

// The rules hold references to the members above them, so a test can change the settings or
// letters and the next call sees it. A copied Fixture would still read the members of the one it
// came from.
struct Fixture {
  Settings settings;
  std::string untyped = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  NameList string_vars;
  NameList declared;
  SuffixRules rules{settings, untyped, string_vars, declared};

  Fixture() {
    string_vars.SetText(" NAME ");
    declared.SetText(" SCALE REC R ");
  }
};

// "0.0" has the value 0, so the number check lets it through and its period stops it. "R.Cost" is
// stopped by its period too: the declared list holds R, not R.COST.
TEST(TypeSuffix, GoesToPlainNamesOnly) {
  Fixture f;
  struct Case {
    const char* name;
    const char* suffix;
  } cases[] = {
      {"Count", "%"},     {"x", "%"},    {"B2", "%"},  {"Name$", ""},  {"Total#", ""},
      {"X%", ""},         {"Y!", ""},    {"Big&", ""}, {"Cash@", ""},  {"Label:", ""},
      {"?", ""},          {"#1", ""},    {"12", ""},   {"1E3", ""},    {"0.0", ""},
      {"name", ""},       {"scale", ""}, {"Rec", ""},  {"R.Cost", ""}, {"Total.", ""},
      {"\x84hnlich", ""}, {"_x", ""},    {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TypeSuffix(f.rules, c.name), c.suffix) << c.name;
}

TEST(TypeSuffix, FollowsTheSettingsAndTheClaimedLetters) {
  Fixture f;
  f.settings.UntypedSuffix = "&&";
  EXPECT_EQ(TypeSuffix(f.rules, "Big"), "&&");
  f.untyped = "ABCDEFGHOPQRSTUVWXYZ";  // DEFINT I-N
  EXPECT_EQ(TypeSuffix(f.rules, "Index"), "");
  EXPECT_EQ(TypeSuffix(f.rules, "index"), "");
  EXPECT_EQ(TypeSuffix(f.rules, "Total"), "&&");
  f.settings.SuffixEnabled = 0;
  EXPECT_EQ(TypeSuffix(f.rules, "Total"), "");
}

// Whether the word at the first occurrence of `at` in `line` takes its type from the
// line; the word runs up to the next delimiter, `previous` is the word before it.
// With `given_first` the places are told the line's first word instead of finding it.
bool TypedIn(std::string_view line, std::string_view at, std::string_view previous,
             bool given_first = false) {
  constexpr std::string_view kEnds = " +-*\\():;,<>=^/";
  const size_t first = line.find_first_not_of(' ');
  // This must be a view into `line`, not a copy: the constructor gets the word's end from the
  // distance between the two pointers. For "  LINE" that is 2 + 4 = 6.
  const std::string_view first_word = line.substr(first, line.find_first_of(kEnds, first) - first);
  LinePlaces places = given_first ? LinePlaces(line, first_word) : LinePlaces(line);
  // A delimiter in `at` only picks the occurrence: "C=" skips the C of CONST, and the word still
  // ends before the "=".
  size_t start = line.find(at);
  size_t end = line.find_first_of(kEnds, start);
  if (end == line.npos) end = line.size();
  return places.Typed(start, end - start, previous);
}

// In "LINE (0,0)-(9,9),,B" the commas inside parentheses do not count, so the second counted one
// is at index 17 and the box option spans 18 to 19.
TEST(LinePlaces, KnowsWhereTheLineGivesTheType) {
  struct Case {
    const char* line;
    const char* word;
    const char* previous;
    bool typed;
  } cases[] = {
      {"DIM R AS Rec", "Rec", "AS", true},
      {"DIM R AS Rec", "R ", "DIM", true},
      {"DIM A(10) AS STRING", "A(", "DIM", true},
      {"DIM A (1 TO 5, 2) as Rec", "A ", "DIM", true},
      {"SUB Area(W AS SINGLE,H)", "W ", "Area", true},
      {"SUB Area(W AS SINGLE,H)", "H)", "SINGLE", false},
      {"DECLARE SUB Show(T() AS INTEGER)", "T(", "Show", true},
      {"X=ASC(A$)", "X", "", false},
      {"X=A AS", "A ", "", true},
      {"DIM X, ASK", "X", "DIM", false},
      {"CONST C=\"F\"", "C=", "CONST", true},
      {"CONST A=1,B=A*2", "A*", "B", true},
      {"const scale=1.8#", "scale", "const", true},
      {"TYPE Rec", "Rec", "TYPE", true},
      {"PRINT TYPE", "TYPE", "PRINT", false},
      // After AS in OPEN, NAME and FIELD stands a variable.
      {"OPEN F$ FOR INPUT AS N", "N", "AS", false},
      {"NAME Old AS New", "Old", "NAME", false},
      {"FIELD #1,20 AS Nm", "Nm", "AS", false},
      // B and BF of LINE are the box options only as its third item.
      {"LINE (0,0)-(9,9),4,BF", "BF", "4", true},
      {"LINE (0,0)-(9,9),,B", "B", "", true},
      {"line(0,0)-(9,9),c,bf,&HFF", "bf", "c", true},
      {"LINE (0,0)-(9,9),B", "B", "", false},
      {"LINE (B,0)-(9,9),4,BF", "B,", "", false},
      {"LINE (0,0)-(9,9),4,BX", "BX", "4", false},
      {"LINE INPUT A$,B", "B", "", false},
      {"  LINE (0,0)-(9,9),,B", "B", "", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TypedIn(c.line, c.word, c.previous), c.typed) << c.line << " / " << c.word;
    EXPECT_EQ(TypedIn(c.line, c.word, c.previous, true), c.typed) << c.line << " / " << c.word;
  }
}

TEST(LinePlaces, TakesAnyText) {
  for (std::string line :
       {std::string("AS"), std::string("((( AS"), std::string(")) X AS"), std::string("LINE ,,"),
        std::string("LINE \"(,,B"), std::string("X(\"(\") AS"), std::string(1, '\0')}) {
    // LinePlaces keeps a view of the text, so `line` has to outlive it.
    LinePlaces places(line);
    for (size_t i = 0; i <= line.size(); ++i) places.Typed(i, line.size() - i, "AS");
  }
  // The ")" at index 3 is inside a literal, so the "(" at 1 pairs with the ")" at 5 and AS is
  // found after it.
  EXPECT_TRUE(TypedIn("X(\")\") AS INTEGER", "X", ""));
}

}  // namespace
}  // namespace quillo
