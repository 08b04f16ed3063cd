#include "pass3/word_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lines/scan_statement.h"

namespace quillo {
namespace {

struct Case {
  std::string line;
  std::string expected;
};

class WordLoopTest : public ::testing::Test {
 protected:
  WordLoopTest() {
    run_.settings.KeywordCase = "U";
    run_.settings.LabelCase = "N";
    run_.settings.VariableCase = "N";
    run_.settings.SuffixEnabled = 0;
    run_.LabelNames.SetText(" ");
    run_.StringVarList.SetText(" ");
  }

  void Cases(const std::string& keyword, const std::string& label, const std::string& variable) {
    run_.settings.KeywordCase = keyword;
    run_.settings.LabelCase = label;
    run_.settings.VariableCase = variable;
  }
  void Suffix(const std::string& suffix) {
    run_.settings.UntypedSuffix = suffix;
    run_.settings.SuffixEnabled = 1;
  }

  // The line as the word loop of pass 3 leaves it, with the name list pass 3 gives.
  std::string Cased(const std::string& line) {
    RoutineNames routines(run_.SubFnNames.Text());
    WordLoopLists lists{routines, untyped_};
    return WordLoop(run_, lists, line, ScanStatement(line));
  }

  // Each case gives its line, and the line it gives is left as it is by a second run
  // (on a copy of the run, so that the counters show the first run only).
  void Expect(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      std::string once = Cased(c.line);
      EXPECT_EQ(once, c.expected) << c.line;
      quillo::Run first = run_;
      EXPECT_EQ(Cased(once), once) << c.line;
      run_ = first;
    }
  }

  quillo::Run run_;
  std::string untyped_ = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
};

TEST_F(WordLoopTest, CasesKeywordsLabelsAndVariables) {
  Cases("C", "U", "L");
  run_.LabelNames.SetText(" SHOWIT DONE ");
  // MAX() is a keyword, so Max is cased as one.
  Expect({{"  if total>Max then gosub showit", "  If total>Max Then Gosub SHOWIT"},
          {"x=X+1", "x=x+1"},
          // A label name is cased as a label wherever it stands.
          {"Done=Done+1", "DONE=DONE+1"},
          {"PRINT \"print\";X", "Print \"print\";x"}});
  EXPECT_EQ(run_.VariableList.Text(), "total x ");
}

TEST_F(WordLoopTest, FindsKeywordsInEveryForm) {
  Cases("L", "N", "U");
  Expect({{"X=ABS(Y)+LEFT$(A$,2)", "X=abs(Y)+left$(A$,2)"},
          {"PRINT #1,a", "print #1,A"},
          {"print \"a b\";10;x", "print \"a b\";10;X"},
          {"Y=TIMER:Z=TIMER(1)", "Y=timer:Z=timer(1)"}});
  EXPECT_EQ(run_.status.KeywordsFound, 6);
}

TEST_F(WordLoopTest, RecordsEachVariableOnceAsWritten) {
  Cases("U", "N", "U");
  Expect({{"Cost(I)=0", "COST(I)=0"}, {"AB=B", "AB=B"}, {"cost=ab", "COST=AB"}});
  EXPECT_EQ(run_.VariableList.Text(), "COST() I AB B COST ");
  EXPECT_EQ(run_.status.VariablesFound, 5);
}

// A word records all the entries it stands for, in list order, even where another
// variable stands between them in the line.
TEST_F(WordLoopTest, RecordsEveryEntryOfAWord) {
  Cases("U", "N", "U");
  Expect({{"Cost = X + Cost(I)", "COST = X + COST(I)"}});
  EXPECT_EQ(run_.VariableList.Text(), "COST COST() X I ");
  EXPECT_EQ(run_.status.VariablesFound, 4);
}

TEST_F(WordLoopTest, CasesRoutineNamesAsLabels) {
  Cases("U", "L", "U");
  run_.SubFnNames.SetText(" FOO() SHOW ");
  Expect({{"CALL Foo(a,b)", "CALL foo(A,B)"}, {"Show", "show"}});
  EXPECT_EQ(run_.VariableList.Text(), "A B ");
}

TEST_F(WordLoopTest, LeavesAWordBeforeALabelAlone) {
  Cases("L", "N", "U");
  Expect({{"PRINT Total:", "PRINT TOTAL:"},
          {"PRINT Total :", "print TOTAL :"},
          // A compressed line that ends in ":" is no label.
          {"x=1:y=2:", "X=1:Y=2:"},
          {"x=1:Y=A$:", "X=1:Y=A$:"}});
}

TEST_F(WordLoopTest, CasesEachWordInItsOwnPlace) {
  Cases("U", "N", "C");
  Suffix("%");
  Expect({
      // The same text in the prompt stays as it is.
      {"INPUT \"ENTER XMIN,XMAX,YMIN,YMAX \";XMIN,XMAX,YMIN,YMAX",
       "INPUT \"ENTER XMIN,XMAX,YMIN,YMAX \";Xmin%,Xmax%,Ymin%,Ymax%"},
      // Every occurrence is found where it stands, whatever was changed after it.
      {"PRINT a;b;a;b;a;b;a;b;a;b;a;b", "PRINT A%;B%;A%;B%;A%;B%;A%;B%;A%;B%;A%;B%"},
      {"PRINT X%(4)-x(2)", "PRINT X%(4)-X%(2)"},
  });
}

TEST_F(WordLoopTest, GivesTheSuffixToUntypedVariables) {
  Suffix("%");
  run_.StringVarList.SetText(" TITLE ");
  Expect({{"Count=Count+1", "Count%=Count%+1"},
          {"Title$=A$:Total#=1:X%=2:Y!=3", "Title$=A$:Total#=1:X%=2:Y!=3"},
          {"PRINT Title", "PRINT Title"},
          {"Cost(I)=0", "Cost%(I%)=0"}});
  EXPECT_EQ(run_.VariableList.Text(), "Count% Title$ A$ Total# X% Y! Title Cost%() I% ");
  Suffix("&&");
  Expect({{"DIM Big(10)", "DIM Big&&(10)"}});
}

TEST_F(WordLoopTest, GivesNoSuffixToNamesWithATypeOfTheirOwn) {
  Suffix("%");
  run_.DeclaredNames.SetText(" A R X SCALE C ");
  run_.SubFnNames.SetText(" RGB%&() AREA() FNAREA() ");
  Expect({
      {"DIM A(10) AS STRING", "DIM A(10) AS STRING"},
      {"A(1)=\"x\"", "A(1)=\"x\""},
      {"DIM R AS Rec", "DIM R AS Rec"},
      {"DIM X AS DOUBLE", "DIM X AS DOUBLE"},
      {"CONST SCALE=1.8#", "CONST SCALE=1.8#"},
      {"CONST C=\"F\"", "CONST C=\"F\""},
      {"T=C*SCALE+X", "T%=C*SCALE+X"},
      {"SUB Area(W AS SINGLE,H)", "SUB Area(W AS SINGLE,H%)"},
      {"R.Cost=R.Cost+Q", "R.Cost=R.Cost+Q%"},
      // A routine name matches with or without its type characters.
      {"K=RGB(1,2,3)+RGB%&(0,0,0)", "K%=RGB(1,2,3)+RGB%&(0,0,0)"},
      {"DEF FNArea(Z)=3.14*Z*Z", "DEF FNArea(Z%)=3.14*Z%*Z%"},
      {"LINE (0,0)-(9,9),4,BF", "LINE (0,0)-(9,9),4,BF"},
      {"LINE (0,0)-(9,9),B", "LINE (0,0)-(9,9),B%"},
      {"OPEN F$ FOR INPUT AS N", "OPEN F$ FOR INPUT AS N%"},
  });
  EXPECT_EQ(run_.VariableList.Text().find("RGB"), std::string::npos);
}

TEST_F(WordLoopTest, ReadsTypesFromTheLineWhereNoListHoldsThem) {
  Suffix("%");
  Expect({{"DIM R AS Rec", "DIM R AS Rec"},
          {"DIM V(1 TO 3) AS LONG,W", "DIM V(1 TO 3) AS LONG,W%"},
          {"TYPE Rec", "TYPE Rec"},
          {"  Cost AS SINGLE", "  Cost AS SINGLE"},
          {"CONST K=2*J", "CONST K=2*J"}});
}

TEST_F(WordLoopTest, LeavesTheItemsOfADataStatementAlone) {
  // Unquoted DATA items are strings the program reads: only the keyword is cased.
  Cases("U", "N", "U");
  Suffix("%");
  Expect({{"DATA 1,2,abc", "DATA 1,2,abc"},
          {"data 1,2,abc", "DATA 1,2,abc"},
          {"x=1:data red,green", "X%=1:DATA red,green"}});
}

TEST_F(WordLoopTest, LeavesStringLiteralsAloneWhereTheNameListHoldsThem) {
  // A line that starts with REM reads as a remark to the scanner, which then lists
  // every blank-separated word, literals included.
  Cases("U", "N", "C");
  Expect({{"REMARK$ = \"two left\"", "Remark$ = \"two left\""},
          {"REMT \"ab\" x", "Remt \"ab\" X"},
          // A literal left open: the list is made of the text closed with a quote.
          {"REMARK$ = \"two left and more", "Remark$ = \"two left and more"}});
}

TEST_F(WordLoopTest, SplitsANameListWithoutLiteralsAsTheLineIsSplit) {
  // The remark-like line is its own name list; there, as in the line, a word that
  // starts with DATA runs to the end, and so is one variable.
  Cases("U", "N", "U");
  Expect({{"REMT = DATA x", "REMT = DATA X"}, {"REMS  y  z  ", "REMS  Y  Z  "}});
  EXPECT_EQ(run_.VariableList.Text(), "REMT DATA X REMS Y Z ");
}

TEST_F(WordLoopTest, CasesTheWordsBeforeALiteralLeftOpen) {
  Cases("U", "N", "U");
  Expect({// What follows the quote is no label, even where the line ends in ":".
          {"PRINT x;\"a:", "PRINT X;\"a:"},
          {"y=1:PRINT \"b  ", "Y=1:PRINT \"b  "},
          {"x=1:data \"open", "X=1:DATA \"open"}});
}

TEST_F(WordLoopTest, ScansTheLineForItsVariablesWhenGivenNoNameList) {
  Cases("U", "L", "U");
  run_.LabelNames.SetText(" DONE ");
  RoutineNames routines(run_.SubFnNames.Text());
  WordLoopLists lists{routines, untyped_};
  const std::vector<Case> cases = {{"end if", "END IF"},
                                   {"goto Done", "GOTO done"},
                                   {"x=y+1", "X=Y+1"},
                                   {"IF a THEN GOTO Done", "IF A THEN GOTO done"},
                                   // A scan too long to be kept inside its text object.
                                   {"IF first THEN GOTO Done ELSE second = third + fourth",
                                    "IF FIRST THEN GOTO done ELSE SECOND = THIRD + FOURTH"}};
  for (const Case& c : cases) {
    std::string cased;
    WordLoop(run_, lists, c.line, &cased);
    EXPECT_EQ(cased, c.expected) << c.line;
  }
  EXPECT_EQ(run_.VariableList.Text(), "X Y A FIRST SECOND THIRD FOURTH ");
  EXPECT_EQ(run_.status.VariablesFound, 7);
}

TEST_F(WordLoopTest, FindsNoVariableInALineThatOnlyJumps) {
  Cases("U", "L", "U");
  run_.LabelNames.SetText(" DONE ");
  RoutineNames routines(run_.SubFnNames.Text());
  WordLoopLists lists{routines, untyped_};
  const std::vector<Case> cases = {
      {"goto Lab10", "GOTO Lab10"},
      {"  gosub  Show2  ", "  GOSUB  Show2  "},
      // After the line's own number.
      {"10 goto Lab20", "10 GOTO Lab20"},
      {"goto Done", "GOTO done"},
      // The scan cuts its list at DATA, leaving X, which is no word of the line.
      {"GOTO XDATA", "GOTO XDATA"},
      // Lines that say more than a jump have their variables.
      {"goto Lab10: x = 1", "GOTO Lab10: X = 1"},
      {"goto a(1)", "GOTO A(1)"},
      {"GOTO Lab10 + x", "GOTO Lab10 + X"},
      {"gotox", "GOTOX"},
      {"GOSUB 100", "GOSUB 100"}};
  for (const Case& c : cases) {
    std::string cased;
    WordLoop(run_, lists, c.line, &cased);
    EXPECT_EQ(cased, c.expected) << c.line;
  }
  EXPECT_EQ(run_.VariableList.Text(), "X A() GOTOX ");
}

TEST(NameShapesTest, HoldsEveryNameAndTellsOthersByLengthAndEnds) {
  const std::string long_name(50, 'L');
  NameShapes shapes(" SHOW 1010  AREA " + long_name + " ");
  struct Word {
    std::string upper;
    bool may_hold;
  };
  const std::vector<Word> words = {{"SHOW", true},
                                   {"1010", true},
                                   {"AREA", true},
                                   {long_name, true},
                                   // The same length and ends as SHOW.
                                   {"STOW", true},
                                   {"SHOWN", false},
                                   {"SHO", false},
                                   {"XHOW", false},
                                   {"SHOX", false},
                                   {"", false},
                                   {"S", false},
                                   {std::string(45, 'Q'), true},
                                   {std::string(30, 'S'), false}};
  for (const Word& w : words) EXPECT_EQ(shapes.MayHold(w.upper), w.may_hold) << w.upper;
  EXPECT_FALSE(NameShapes("").MayHold("A"));
  EXPECT_FALSE(NameShapes(" ").MayHold(" "));
}

TEST_F(WordLoopTest, TakesAnyText) {
  Suffix("%");
  for (std::string line :
       {std::string(""), std::string(" "), std::string("\""), std::string("PRINT \"a"),
        std::string("A("), std::string(")B"), std::string("X: Y:"), std::string(":"),
        std::string("A\0B=1", 5), std::string("\x84x=\xff"), std::string("#"), std::string("%")}) {
    Cased(line);
  }
  EXPECT_EQ(Cased("PRINT \"a"), "PRINT \"a");
  EXPECT_EQ(Cased("q=\"x"), "q%=\"x");
}

TEST_F(WordLoopTest, WorksThroughAMegabyteLine) {
  Suffix("%");
  Cases("U", "N", "U");
  std::string line = "PRINT ";
  std::string expected = "PRINT ";
  for (int i = 0; i < 200000; ++i) {
    line += "a;b1 ";
    expected += "A%;B1% ";
  }
  line += "abc";
  expected += "ABC%";
  std::string cased = Cased(line);
  EXPECT_TRUE(cased == expected) << cased.substr(0, 40) << " … " << cased.substr(cased.size() - 40);
  EXPECT_EQ(run_.VariableList.Text(), "A% B1% ABC% ");
}

}  // namespace
}  // namespace quillo
