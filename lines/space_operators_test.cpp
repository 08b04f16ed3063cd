#include "lines/space_operators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lines/text.h"

namespace quillo {
namespace {

struct Case {
  const char* line;
  const char* expected;
};

void ExpectAll(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(SpaceOperators(c.line), c.expected) << "«" << c.line << "»";
}

TEST(SpaceOperators, CompressesWholeLines) {
  ExpectAll({
      {"X = Y + 1", "X=Y+1"},
      {"IF A <= B AND C <> D THEN 100", "IF A<=B AND C<>D THEN 100"},
      {"A(1, 2) = ( B + C ) * D", "A(1,2)=(B+C)*D"},
      {"Label: X = 1", "Label:X=1"},
      {"print#1,a", "PRINT #1,a"},
      {"Input#2, b", "INPUT #2,b"},
      {"LINE INPUT#1, a$", "LINE INPUT #1,a$"},
      {"?\"hi\"", "PRINT \"hi\""},
      {"? X", "PRINT X"},
      {"INPUT\"x\";a", "INPUT \"x\";a"},
      {"LINE INPUT\"Name\";N$", "LINE INPUT \"Name\";N$"},
      {"PRINT X \"abc\"", "PRINT X;\"abc\""},
      {"PRINT \"Total:\" TOTAL", "PRINT \"Total:\";TOTAL"},
      {"PRINT \"a\", \"b\"", "PRINT \"a\",\"b\""},
      {"PRINT \"a\"  ;  \"b\"", "PRINT \"a\";\"b\""},
      {"IF A$ = \"x\" THEN PRINT \"y\" ELSE PRINT \"z\"",
       "IF A$=\"x\" THEN PRINT \"y\" ELSE PRINT \"z\""},
      {"PRINT X;ELSE", "PRINT X; ELSE"},
      {"X$ = \"a b\" + Y$", "X$=\"a b\"+Y$"},
      {"X = 1:REM a + b", "X=1:' a+b"},
      {"Rem x", "' x"},
      {"X: rEM a = b", "X:rEM a=b"},  // only REM, Rem and rem are remarks
      {"CALL Foo (a, b)", "CALL Foo (a,b)"},
      {"X = Y +", "X=Y +"},  // the last character keeps its blank
      {"X = 1 ", "X=1 "},
      {"A = B  -  C", "A=B-C"},
      {"A = B\t+ C", "A=B\t+C"},  // only blanks go, TABs stay
  });
}

TEST(SpaceOperators, EdgeLines) {
  ExpectAll({
      {"", ""},
      {"X", "X"},
      {"?", "?"},
      {"\"", "\""},
      {" ", " "},
      {"   ", "  "},  // the double blank of the segment collapses; the last blank stays
      {"PRINT \"a\" X", "PRINT \"a\" X"},
      {"PRINT \"a\" XY", "PRINT \"a\";XY"},
      {"PRINT \"A\" \"B\"", "PRINT \"A\" \"B\""},
      {"PRINT A \"B\" C", "PRINT A;\"B\" C"},
      {"PRINT USING \"##.#\"; X", "PRINT USING \"##.#\";X"},
      {"A$ = \"a\" + \"b\": PRINT A$", "A$=\"a\"+\"b\":PRINT A$"},
      {"PRINT \"x\" : PRINT \"y\"", "PRINT \"x\":PRINT \"y\""},
      {"PRINT \"a;ELSE\"", "PRINT \"a;ELSE\""},
      {"LPRINT\"x\"", "LPRINT \"x\""},
      {"' a = b", "' a = b"},
      {" ' a = b", " ' a=b"},  // not a whole-line exception: the apostrophe is not first
      {"  data 1 , 2", "  data 1 , 2"},
      {"DATABASE = 1", "DATABASE = 1"},
      {"X = 1: DATA 1 , 2", "X=1:DATA 1,2"},
      {"REMAINDER = 5", "REMAINDER=5"},
  });
}

TEST(SpaceOperators, RepairsSeparatorsAroundPrintLiterals) {
  ExpectAll({
      {"PRINT \"a\" + B$", "PRINT \"a\"+B$"},
      {"PRINT A$ + \"b\"", "PRINT A$+\"b\""},
      {"PRINT \"a\" SPC(2); \"b\"", "PRINT \"a\";SPC(2);\"b\""},
      {"PRINT \"a\" TAB(5)", "PRINT \"a\" TAB(5)"},  // the ")" ends the segment
      {"PRINT \"a\" B: X = 1", "PRINT \"a\";B:X=1"},
      {"PRINT MID$(A$, 1) \"x\"", "PRINT MID$(A$,1);\"x\""},
      {"IF X THEN PRINT \"y\" AB", "IF X THEN PRINT \"y\";AB"},
      // A keyword that ends the line is a keyword, whose last letter is the line's last
      // character: «PRINT "y";» would keep the cursor on its line.
      {"IF X THEN PRINT \"y\" ELSE", "IF X THEN PRINT \"y\" ELSE"},
      {"IF X THEN PRINT \"y\" ELS", "IF X THEN PRINT \"y\";ELS"},
      {"INPUT \"a\" B1", "INPUT \"a\" B1"},  // INPUT statements are left as they are
      {"PRINT \"abc", "PRINT \"abc"},
      {"PRINT X \"abc", "PRINT X;\"abc"},
      {"PRINT X\"", "PRINT X;\""},
  });
}

TEST(SpaceOperators, LeavesNamesThatContainTheShorthands) {
  ExpectAll({
      {"THEOREM = 1", "THEOREM=1"},
      {"PRINTER = 1: PRINT\"x\"", "PRINTER=1:PRINT \"x\""},
      {"?X", "?X"},
      {"A = 1: ?X", "A=1:?X"},
      {"?#1, A", "PRINT #1,A"},
      {"INPUTS = 3: INPUT\"a\";X", "INPUTS=3:INPUT \"a\";X"},
      {"SPRINT\"x\"", "SPRINT\"x\""},
      {"XPRINT#1", "XPRINT#1"},
      {"Last_Rem = 2", "Last_Rem=2"},
      {"In_use = In_PRINT\"a\"", "In_use=In_PRINT\"a\""},
      {"A$? \"x\"", "A$? \"x\""},
  });
}

// Segments of sixteen characters and more are looked over sixteen at a time: a word
// to replace is found wherever it stands, also where a block ends between its M and
// the blank after it (the M of the first REM stands at place 15).
TEST(SpaceOperators, FindsTheShorthandsInLongSegments) {
  ExpectAll({
      {"X = 12345678:REM a", "X=12345678:' a"},
      {"X = 123456789:REM a", "X=123456789:' a"},
      {"X = 1234567:rem a", "X=1234567:' a"},
      {"A = 1: B = 2: C = 3: ? C", "A=1:B=2:C=3:PRINT C"},
      {"A = 1: B = 2: C = 3: ?C", "A=1:B=2:C=3:?C"},
      {"PRINT#1, Alpha, Beta, Gamma", "PRINT #1,Alpha,Beta,Gamma"},
      {"Alpha = Beta: input#2, Gamma", "Alpha=Beta:INPUT #2,Gamma"},
      {"THEOREM = 1: ANSWER_REM = 2", "THEOREM=1:ANSWER_REM=2"},
      {"Sum = Item + Mm * Term - Max", "Sum=Item+Mm*Term-Max"},
  });
}

TEST(SpaceOperators, TakesOnlyThePrintKeywordForSeparators) {
  ExpectAll({
      {"printFX \"By\"", "printFX \"By\""},
      {"printFX \"By\" X1", "printFX \"By\" X1"},
      {"LPRINT \"a\" B1", "LPRINT \"a\";B1"},
      {"print#1, \"a\" B1", "PRINT #1,\"a\";B1"},
      {"?\"a\" B1", "PRINT \"a\";B1"},  // the "?" is a PRINT, so a second run adds nothing
  });
}

TEST(SpaceOperators, DecidesSeparatorsAsTheCompressedLineShowsThem) {
  // The word after a literal is read as it reads once compressed, so compressing the
  // result again adds no second separator.
  ExpectAll({
      {"PRINT \"x\" INT +1 \"y\"", "PRINT \"x\";INT+1;\"y\""},
      {"PRINT \"x\";INT+1;\"y\"", "PRINT \"x\";INT+1;\"y\""},
      {"PRINT \"x\" INT (A) \"y\"", "PRINT \"x\" INT (A);\"y\""},
      {"PRINT \"x\" INT (A);\"y\"", "PRINT \"x\" INT (A);\"y\""},
  });
}

TEST(SpaceOperators, DecidesSeparatorsForEachStatement) {
  ExpectAll({
      {"X = 1: PRINT \"SPEED = \"SP", "X=1:PRINT \"SPEED = \";SP"},
      {"PRINT \"a\": X = 1: PRINT \"c\" DE", "PRINT \"a\":X=1:PRINT \"c\";DE"},
      {"PRINT A: X$ = B$ \"c\"", "PRINT A:X$=B$ \"c\""},
      {"PRINT \"a\": Y \"b\"", "PRINT \"a\":Y \"b\""},
      {"A$ = \"x\": PRINT A$ \"y\"", "A$=\"x\":PRINT A$;\"y\""},
  });
}

TEST(SpaceOperators, CopesWithAnyBytes) {
  EXPECT_EQ(SpaceOperators(std::string("X\0 = \0Y", 7)), std::string("X\0=\0Y", 5));
  EXPECT_EQ(SpaceOperators("\xE1 = \xFF"), "\xE1=\xFF");
  EXPECT_EQ(SpaceOperators("PRINT \"\xFF\" \x80\x81"), "PRINT \"\xFF\";\x80\x81");
  EXPECT_EQ(SpaceOperators("A = (B + C"), "A=(B+C");
  EXPECT_EQ(SpaceOperators("A = B + C ))"), "A=B+C))");
  EXPECT_EQ(SpaceOperators("X = \"a"), "X=\"a");
}

// The compression table as written, for comparison with the one-pass compression.
std::string CompressByTable(std::string s) {
  static const std::vector<std::vector<std::string>> kRows = {
      {"=", " = ", "= ", " ="},
      {"(", "( "},
      {")", " )"},
      {":", " : ", " :", ": "},
      {";", " ; ", "; ", " ;"},
      {",", ", ", " , ", " ,"},
      {"+", " + ", "+ ", " +"},
      {"-", " - ", "- ", " -"},
      {"\\", " \\ ", " \\", "\\ "},
      {"/", " / ", "/ ", " /"},
      {"*", " * ", "* ", " *"},
      {"^", " ^ ", "^ ", " ^"},
      {"<", " < ", "< ", " <"},
      {">", " > ", "> ", " >"},
      {"<>", " <> ", "<> ", " <>"},
      {"><", " >< ", ">< ", " ><"},
      {">=", " >= ", ">= ", " >="},
      {"<=", " <= ", "<= ", " <="},
      {"=>", " => ", "=> ", " =>"},
      {"=<", " =< ", "=< ", " =<"},
  };
  s = CollapseBlanks(s);
  for (const auto& row : kRows)
    for (size_t k = 1; k < row.size(); ++k) s = ReplaceAll(s, row[k], row[0]);
  return s;
}

// Every line of up to `max_length` characters of `alphabet`.
void ExpectTableResults(const std::string& alphabet, size_t max_length) {
  std::vector<size_t> digits;
  while (digits.size() <= max_length) {
    std::string line;
    for (size_t d : digits) line += alphabet[d];
    std::string expected =
        line.empty() ? "" : CompressByTable(line.substr(0, line.size() - 1)) + line.back();
    ASSERT_EQ(SpaceOperators(line), expected) << "«" << line << "»";
    size_t k = 0;
    while (k < digits.size() && ++digits[k] == alphabet.size()) digits[k++] = 0;
    if (k == digits.size()) digits.push_back(0);
  }
}

TEST(SpaceOperators, CompressesAsTheTableDoes) {
  ExpectTableResults(" =()a:,;\\*", 5);
  ExpectTableResults(" <>=a", 7);
}

// A long line is compressed sixteen characters at a time, reading on after each blank
// that goes: blank runs and operators are put on either side of the blocks' edges and
// of the line's end.
TEST(SpaceOperators, CompressesAcrossBlockEdges) {
  for (const char* tail : {" = b", "  +  c", " (d) e", "f   g", " ;, h", "i \\ ( j )"}) {
    for (size_t lead = 1; lead <= 40; ++lead) {
      std::string line = std::string(lead, 'a') + tail + "  xy" + tail + "Q";
      std::string expected = CompressByTable(line.substr(0, line.size() - 1)) + "Q";
      ASSERT_EQ(SpaceOperators(line), expected) << "«" << line << "»";
    }
  }
  // What needs replacing is found at the end of a long line too.
  ExpectAll({
      {"Alpha = Beta + Gamma: REM x", "Alpha=Beta+Gamma:' x"},
      {"Alpha = Beta + Gamma: ? x", "Alpha=Beta+Gamma:PRINT x"},
      {"Alpha = Beta + Gamma: PRINT#1, x", "Alpha=Beta+Gamma:PRINT #1,x"},
      {"Alpha = Beta + Gamma: THEOREM = x", "Alpha=Beta+Gamma:THEOREM=x"},
      {"Alpha = \"b c\" + Gamma: REM x", "Alpha=\"b c\"+Gamma:' x"},
  });
}

// A separator goes only beside a literal of the code's PRINT: a ")" that no "(" opens
// groups all before it, PRINT included, so the literal after it is no PRINT item.
TEST(SpaceOperators, SeparatesOnlyItemsOfAPrintInTheCode) {
  ExpectAll({
      {"PRINT a) \"b\" c", "PRINT a) \"b\" c"},
      {"PRINT a) \"b\" cd", "PRINT a) \"b\" cd"},
      {"PRINT a; \"b\" cd", "PRINT a;\"b\";cd"},
      {"PRINT a \"b\" cd", "PRINT a;\"b\";cd"},
  });
}

// One room serves line after line: what a line before left in it, longer or shorter,
// never shows in the next result.
TEST(SpaceOperators, ReusesOneRoom) {
  const std::vector<Case> cases = {
      {"Alpha = Beta + Gamma * Delta - Epsilon", "Alpha=Beta+Gamma*Delta-Epsilon"},
      {"X = 1", "X=1"},
      {"", ""},
      {"PRINT \"a\" BC", "PRINT \"a\";BC"},
      {"' A = B", "' A = B"},
      {"A = B ;ELSE", "A=B; ELSE"},
      {"? X", "PRINT X"},
  };
  std::string room = "left over from before";
  for (const auto& c : cases)
    EXPECT_EQ(SpaceOperatorsInto(c.line, room), c.expected) << "«" << c.line << "»";
}

TEST(SpaceOperators, HandlesMegabyteLines) {
  std::string line;
  std::string expected;
  while (line.size() < (1u << 20)) {
    line += "PRINT \"ab\" CD: ";
    expected += "PRINT \"ab\";CD:";
  }
  EXPECT_EQ(SpaceOperators(line + "Z"), expected + "Z");

  std::string sums;
  std::string compressed;
  while (sums.size() < (1u << 20)) {
    sums += "a  =  ";
    compressed += "a=";
  }
  EXPECT_EQ(SpaceOperators(sums + "1"), compressed + "1");

  std::string marks(1u << 20, '?');
  std::string prints;
  for (size_t i = 1; i < marks.size(); ++i) prints += "PRINT";
  EXPECT_EQ(SpaceOperators(marks), prints + "?");

  std::string quotes(1u << 20, '"');
  EXPECT_EQ(SpaceOperators(quotes), quotes);
  std::string opens(1u << 20, '(');
  EXPECT_EQ(SpaceOperators(opens), opens);
}

}  // namespace
}  // namespace quillo
