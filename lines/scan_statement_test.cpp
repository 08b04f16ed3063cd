#include "lines/scan_statement.h"

#include <gtest/gtest.h>

#include <string>

namespace quillo {
namespace {

struct Case {
  const char* line;
  const char* names;
};

void ExpectNames(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c)
    EXPECT_EQ(ScanStatement(c->line), c->names) << "line: «" << c->line << "»";
}

#define EXPECT_ALL(cases) ExpectNames(std::begin(cases), std::end(cases))

TEST(ScanStatement, ReducesALineToTheNamesItMentions) {
  const Case cases[] = {
      {"100 IF A(1) > B THEN GOTO 200 ' go", "100: A() B 200:"},
      {"100 IF A(1)>B THEN GOTO 200", "100: A() B 200:"},
      {"", ""},
      {"X = MID$(A$, 2)", "X A$"},
      {"DIM A(10) AS INTEGER", "A()"},
      {"CALL MySub(A, B)", "MySub() A B"},
      {"PRINT \"hello world\"; X", "X"},
      {"PRINT #1, X", "#1 X"},
      {"X = 0.0 + 0", "X 0.0"},
      {"FOR I = 1 TO 10: NEXT I", "I I"},
      {"for i=1 to 10:next i", "i i"},
      {"X = Y _", "X Y"},
      {"100 X = Y _", "100: X Y"},
      {"1.1 PRINT X", "1.1: X"},
      {"X=(A+B)*2", "X A B"},
      // A number goes unless its value is 0; a literal vanishes inside a word too.
      {"X = 007", "X"},
      {"X = 00", "X 00"},
      {"A\"x\"B = 1", "AB"},
  };
  EXPECT_ALL(cases);
}

// A statement without a list or label mark is read in one walk; the words around a
// literal, a "(" and a remark must come out as the word split makes them.
TEST(ScanStatement, ReadsAStatementWithoutListOrLabelMarkAsTheWordSplitDoes) {
  const Case cases[] = {
      {"PRINT A\"x\";B", "A B"},
      {"X = A\"x\"(1)", "X A()"},
      {"X = A\"x\" + B", "X A B"},
      // A "(" alone leaves a ")", which goes behind a blank.
      {"SUB Show (value AS INTEGER)", "Show value"},
      {"PRINT ( X )", ") X"},
      {"PRINT A ( X )", "A X"},
      {"PRINT \"a,b\"; X", "X"},
      {"PRINT \"say: hi\"; X", "X"},
      {"PRINT \"open", ""},
      {"X = Y 'note", "X Y"},
      // An ON list is read on into the remark.
      {"X = 20 ON T GOTO 10'0,20", "X 20: T 10:"},
      {"X = Y\t", "X Y"},
      {"IF X THEN Done", "X Done:"},
      {"IF X THEN Y = 1", "X Y"},
      {"IF X THEN Done ELSE Later", "X Done: Later:"},
      {"IF X THEN Done 'why", "X Done:"},
      {"X = Data1 + 2", "X"},
      {"X = 1ELSE", "X"},
  };
  EXPECT_ALL(cases);
}

TEST(ScanStatement, MarksLabelsTheLineDefines) {
  const Case cases[] = {
      {"Label:", "Label:"},
      {"  Rec.Done:  ", "Rec.Done:"},
      {"100:", "100:"},
      {"Label:_", "Label:"},
      {"10 PRINT X:GOTO 10", "10: X 10:"},
      {"10 PRINT X: GOTO 10", "10: X 10:"},
      {"100 GOTO 100", "100: 100:"},
      // A compressed line ending in ":" is no label; nor is one continued after it.
      {"X=1:Y=2:", "X Y"},
      {"X=1:_", "X"},
      {"A$:", "A$"},
      // A label in front of statements stays a label; a keyword there is a statement.
      {"NewGame:LIVES=3:SCORE=0", "NewGame: LIVES SCORE"},
      {"  Start: PRINT X", "Start: X"},
      {"Start:GOTO 10", "Start: 10:"},
      {"CLS:PRINT X", "X"},
      {"Paint:X=1", "Paint X"},
  };
  EXPECT_ALL(cases);
}

TEST(ScanStatement, MarksTheTargetsOfJumps) {
  const Case cases[] = {
      {"GOSUB DoIt:PRINT Y(3),Z$", "DoIt: Y() Z$"},
      {"GOSUB DoIt: PRINT Y(3), Z$", "DoIt: Y() Z$"},
      {"ON ERROR GOTO Handler", "Handler:"},
      {"RETURN Done", "Done:"},
      {"RESTORE Table1", "Table1:"},
      {"RESUME NEXT", ""},
      {"RESUME 10", "10:"},
      {"GOTO ?", "?:"},
      {"goto later", "later:"},
      // After GOTO and GOSUB any word is a target, a keyword of another dialect too.
      {"GOTO DELAY", "DELAY:"},
      {"GOSUB Paint", "Paint:"},
      {"RETURN Delay", ""},
      // The number 0 is no line to go to.
      {"RESUME 0", ""},
      {"ON ERROR GOTO 0", ""},
      {"ON X GOTO 0,100", "X 100:"},
      // A word computed with or assigned to anywhere in the line, even as the end of a
      // longer name, is no target.
      {"GOTO Done:Done=1", "Done Done"},
      {"GOTO Done:Count=Done+1", "Done Count Done"},
      {"GOTO X:AX=1", "X AX"},
      {"GOTO Done:Y=Done", "Done: Y Done"},
      {"GOTO A$", "A$"},
  };
  EXPECT_ALL(cases);
}

TEST(ScanStatement, TakesAWordAfterThenOrElseForATargetOnlyWhenItEndsTheClause) {
  const Case cases[] = {
      {"IF X THEN 100 ELSE 200", "X 100: 200:"},
      // A number written against THEN or ELSE is a word of its own: the target after
      // them is one all the same.
      {"IF A=1THEN 100", "A 100:"},
      {"IF A THEN 100ELSE 200", "A 100: 200:"},
      {"IF A=1.5ELSEIF", "A"},
      {"X=1THENCE", "X"},  // a number, as 1THENCE is no keyword
      {"IF A THEN Finish", "A Finish:"},
      {"IF A THEN Finish:PRINT X", "A Finish: X"},
      {"IF A THEN Finish : PRINT X", "A Finish: X"},
      {"IF A THEN Beep2 ELSE Quit", "A Beep2: Quit:"},
      {"ELSE 200", "200:"},
      {"IF A THEN 100 ' go", "A 100:"},
      {"IF X THEN NOISE 0,15,.5:GOTO 280", "X NOISE 280:"},
      {"IF A THEN Show X", "A Show X"},
      {"ELSE X = 5", "X"},
      {"ELSE X=5", "X"},
      {"IF A THEN B = (C + D) * 2", "A B C D"},
      {"IF A THEN B=(C+D)*2", "A B C D"},
      // A keyword in any form is a statement there: PAINT is listed only as PAINT().
      {"IF A THEN PAINT", "A PAINT"},
      {"IF A THEN CLS ELSE BEEP", "A"},
      {"IF A THEN GOTO 10 ELSE GOSUB 20", "A 10: 20:"},
  };
  EXPECT_ALL(cases);
}

TEST(ScanStatement, MarksEveryOccurrenceOfAnOnListTarget) {
  const Case cases[] = {
      {"ON X GOTO 100, 200, 300", "X 100: 200: 300:"},
      {"ON X GOTO 100,200,300", "X 100: 200: 300:"},
      {"ON N GOSUB 10, 20: PRINT 20", "N 10: 20: 20:"},
      {"ON N GOSUB 10,20:PRINT 20", "N 10: 20: 20:"},
      // Each ON takes its own GOTO: an earlier jump in the line hides no list item.
      {"GOTO Done:ON X GOTO 100,200", "Done: X 100: 200:"},
      {"ON A GOTO 1,2:ON B GOSUB 3,4", "A 1: 2: B 3: 4:"},
      {"ON X GOTO A,B:PRINT B", "X A: B: B:"},
      {"ON X GOSUB 10,0", "X 10:"},
      {"ON X GOTO 10,10", "X 10: 10:"},
      // An empty item parts nothing, a zero is no target, and a DATA ends the list.
      {"ON X GOTO 10,,00,20:PRINT 20", "X 10: 00 20: 20:"},
      {"ON X GOTO 10,DATA 20,30", "X 10:"},
      // A literal in the list is one item, and no target: its commas part nothing.
      {"ON X GOTO 10,\"a,30,b\",40:PRINT 30", "X 10: 40:"},
      // A literal left open runs to the end of the list; the items before it count.
      {"ON X GOTO 10,20,\"30", "X 10: 20:"},
      // The list follows the first GOTO or GOSUB after its ON, in any case.
      {"ON X GOSUB 10,20:GOTO 30", "X 10: 20: 30:"},
      {"on x gosub 1,2", "x 1: 2:"},
  };
  EXPECT_ALL(cases);
}

TEST(ScanStatement, TakesRemarksWholeAndCutsAtData) {
  const Case cases[] = {
      {"REM hello", "REM hello"},
      {"REMAINDER = 5", "REMAINDER = 5"},
      {"' a remark  ", "' a remark"},
      {" ' x", ""},
      {"X = 1 ' Y", "X"},
      {"DATA 1, 2, abc", ""},
      {"data 1, 2, abc", "abc"},
      {"PRINT X:DATA 1,Y", "X"},
      {"PRINT MYDATA, Y", "MY"},
      {"X = Y + myData", "X Y my"},
      {"X = Y + Data2 + Z", "X Y"},
  };
  EXPECT_ALL(cases);
}

TEST(ScanStatement, DropsOnlyTheParenthesesBetweenBlanks) {
  const Case cases[] = {
      {"PRINT X;(A)", "X A"}, {"PRINT (A)", ") A"}, {"X = (A", "X A"}, {"X)", "X"}, {"(", ")"},
  };
  EXPECT_ALL(cases);
}

TEST(ScanStatement, DropsAnUnderscoreThatFollowsABlank) {
  const Case cases[] = {{"X = _Y", "X Y"}, {"X = A _B", "X A B"}, {"_Y = X", "_Y X"}};
  EXPECT_ALL(cases);
}

TEST(ScanStatement, GivesAResultForEveryText) {
  const Case cases[] = {
      {"PRINT \"abc", ""},
      {"PRINT \"a\" B \"c", "B"},
      {"A", "A"},
      {":", ""},
      {"_", ""},
      {"'", "'"},
      {"\x84X = \xFF", "\x84X \xFF"},
      {"ON", ""},
      {"GOTO", ""},
      {"ON X GOTO", "X"},
      {"ON X GOTO ,", "X"},
      {"ON X GOSUB 1, GOTO 2", "X 1: 2:"},
      {"100", "100:"},
      {"100_", ""},
  };
  EXPECT_ALL(cases);
  EXPECT_EQ(ScanStatement(std::string("X\0Y = 1", 7)), std::string("X\0Y", 3));
  EXPECT_EQ(ScanStatement(std::string("GOTO \0", 6)), std::string("\0:", 2));
}

TEST(ScanStatement, AnswersARepeatedLineFromItsMemory) {
  EXPECT_EQ(ScanStatement("GOTO 10"), "10:");
  EXPECT_EQ(ScanStatement("GOTO 10"), "10:");
  EXPECT_EQ(ScanStatement("PRINT A"), "A");
  EXPECT_EQ(ScanStatement("GOTO 10"), "10:");
  EXPECT_EQ(ScanStatement(""), "");
  EXPECT_EQ(ScanStatement("PRINT A"), "A");
}

TEST(ScanStatement, ScansLongLines) {
  std::string list = "ON X GOTO ";
  std::string marked = "X";
  for (int i = 1; i <= 20000; ++i) {
    list += (i > 1 ? "," : "") + std::to_string(i);
    marked += " " + std::to_string(i) + ":";
  }
  EXPECT_EQ(ScanStatement(list), marked);

  std::string jumps;
  std::string targets;
  for (int i = 0; i < 100000; ++i) {
    jumps += "GOTO L" + std::to_string(i % 100) + ":";
    targets += (i > 0 ? " L" : "L") + std::to_string(i % 100) + ":";
  }
  EXPECT_EQ(ScanStatement(jumps), targets);

  std::string name(1 << 20, 'A');
  EXPECT_EQ(ScanStatement(name), name);
  EXPECT_EQ(ScanStatement("GOTO " + name + "=" + name), name + " " + name);
  EXPECT_EQ(ScanStatement(std::string(1 << 20, '(')), ")");
  EXPECT_EQ(ScanStatement(std::string(1 << 20, '"')), "");
}

}  // namespace
}  // namespace quillo
