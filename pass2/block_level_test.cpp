/*
 * Checks the block walk of pass 2 through what it leaves behind: run.BlockLevel, the names in
 * run.SubFnNames and the BlockState. The level tests run IndentBefore and then IndentAfter on one
 * Run, since the second starts from the level the first has left. The name tests need only
 * IndentBefore, and read its result both as the recorded text and through IsRoutineName. Where
 * several statements share a Run and a BlockState, what one leaves there is part of the test for
 * the next.
 */
#include "pass2/block_level.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

// CASE 1 from level 4 shows why both levels are kept: it is written at 3 and leaves 4, so the
// level after it alone would look as if nothing had happened.
struct Levels {
  int written;
  int after;
};

// The level a statement is written at and the level after it, from `before`.
Levels LevelsOf(const char* statement, int before, int min_level = 0) {
  quillo::Run run;
  run.BlockLevel = before;
  run.MinBlockLevel = min_level;
  // A fresh state for each statement: a TYPE row must not leave its block open for the row after
  // it.
  BlockState state;
  IndentBefore(run, state, statement);
  int written = run.BlockLevel;
  IndentAfter(run, statement);
  return {written, run.BlockLevel};
}

TEST(BlockLevel, FollowsTheOpenAndCloseWords) {
  // Most rows move by one level. NEXT I,J closes a block for each variable, 3 to 1, and a SUB or
  // FUNCTION header drops straight to 0 from wherever it stands.
  struct Case {
    const char* statement;
    int before;
    int written;
    int after;
  } cases[] = {
      {"FOR I=1 TO 10", 3, 3, 4},
      {"OPEN F$ FOR INPUT AS 1", 3, 3, 3},
      {"NEXT I,J", 3, 1, 1},
      {"NEXT", 3, 2, 2},
      {"RESUME NEXT", 3, 3, 3},
      {"DO WHILE X", 3, 3, 4},
      {"LOOP WHILE X", 3, 2, 2},
      {"WHILE X", 3, 3, 4},
      {"WEND", 3, 2, 2},
      {"EXIT DO", 3, 3, 3},
      {"EXIT LOOP", 3, 3, 3},
      {"EXIT SUB", 3, 3, 3},
      {"EXIT FUNCTION", 3, 3, 3},
      {"SELECT CASE X", 3, 3, 4},
      {"CASE 1", 4, 3, 4},
      {"CASE ELSE", 4, 3, 4},
      {"END SELECT", 4, 3, 3},
      {"IF A THEN", 3, 3, 4},
      {"IF A THEN B", 3, 3, 3},
      {"ELSE", 4, 3, 4},
      {"ELSEIF B THEN", 4, 3, 4},
      {"END IF", 4, 3, 3},
      {"END", 3, 3, 3},
      {"TYPE Rec", 3, 3, 4},
      {"END TYPE", 4, 3, 3},
      {"SUB NAME (A)", 3, 0, 1},
      {"END SUB", 1, 0, 0},
      {"FUNCTION Calc% (N)", 2, 0, 1},
      {"END FUNCTION", 1, 0, 0},
      {"' FOR NEXT DO", 3, 3, 3},
      // A DECLARE line opens nothing.
      {"DECLARE SUB Foo (A)", 3, 3, 3},
      {"DECLARE FUNCTION F%", 3, 3, 3},
      // A DEF FN of several lines is a block; the one-line form and DEF SEG are not.
      {"DEF FNArea (R)", 3, 3, 4},
      {"END DEF", 4, 3, 3},
      {"DEF FNA(X)=X*2", 3, 3, 3},
      {"DEF SEG=0", 3, 3, 3},
      // Block words are read in any case, and only as whole words outside literals.
      {"next i", 3, 2, 2},
      {"Wend", 3, 2, 2},
      {"do While X", 3, 3, 4},
      {"FORMAT = NEXTX + DOS", 3, 3, 3},
      {"PRINT \"FOR I\"; \"NEXT\"", 3, 3, 3},
      {"PRINT \"WEND", 3, 3, 3},
  };
  for (const Case& c : cases) {
    Levels l = LevelsOf(c.statement, c.before);
    EXPECT_EQ(l.written, c.written) << c.statement;
    EXPECT_EQ(l.after, c.after) << c.statement;
  }
}

TEST(BlockLevel, ACloseBelowZeroFallsBackToTheFloor) {
  // One less two closes is -1, so the floor applies. With a floor of 0 this looks like plain
  // clamping; the floor of 1 below tells the two apart.
  EXPECT_EQ(LevelsOf("NEXT I,J", 1).written, 0);
  EXPECT_EQ(LevelsOf("NEXT I,J", 1, 1).written, 1);
  EXPECT_EQ(LevelsOf("LOOP", 0, 1).after, 1);
}

TEST(BlockLevel, SubHeadersStandAtTheLabelIndent) {
  quillo::Run run;
  run.settings.LabelIndent = 2;
  // From 5 a single close would give 4, so the 2 expected below can only come from LabelIndent.
  run.BlockLevel = 5;
  BlockState state;
  IndentBefore(run, state, "SUB Foo");
  EXPECT_EQ(run.BlockLevel, 2);
  IndentAfter(run, "SUB Foo");
  EXPECT_EQ(run.BlockLevel, 3);
}

TEST(BlockLevel, RecordsEachRoutineOnce) {
  quillo::Run run;
  BlockState state;
  for (const char* s :
       {"CALL MySub(A,B)", "CALL MySub(C)", "CALL Foo (A)", "DEF FNArea(R)=3.14*R*R",
        "SUB Show_Score (X)", "DECLARE FUNCTION Calc%", "CALL PRINT", "END SUB"})
    IndentBefore(run, state, s);
  // Names stand in order of first appearance. The second MySub, PRINT and END SUB add nothing,
  // which leaves five.
  EXPECT_EQ(run.SubFnNames.Text(), "MYSUB() FOO FNAREA() SHOW_SCORE CALC% ");
  EXPECT_EQ(run.status.SubFnFound, 5);
  EXPECT_TRUE(IsRoutineName(state, "calc"));
  EXPECT_TRUE(IsRoutineName(state, "MySub"));
  EXPECT_TRUE(IsRoutineName(state, "FOO%"));
  EXPECT_FALSE(IsRoutineName(state, "Fo"));
}

TEST(BlockLevel, RecordsARoutineWithoutItsArgumentList) {
  struct Case {
    const char* statement;
    const char* names;
  } cases[] = {
      {"CALL Ring", "RING "},
      {"CALL Show(A)", "SHOW() "},
      {"CALL Show()", "SHOW() "},
      // Lists with groups or literals of their own, or cut at a comma, go whole.
      {"CALL Plot(F(X))", "PLOT() "},
      {"CALL Plot(F(X), 2)", "PLOT() "},
      {"CALL Say(\"(\")", "SAY() "},
      {"CALL Say(\")\", A)", "SAY() "},
      {"CALL Part(1)Two(2)", "PARTTWO() "},
  };
  for (const Case& c : cases) {
    quillo::Run run;
    BlockState state;
    IndentBefore(run, state, c.statement);
    EXPECT_EQ(run.SubFnNames.Text(), c.names) << c.statement;
  }
}

TEST(BlockLevel, ARoutineWordMayComeWithTheNextStatement) {
  quillo::Run run;
  // Added before StartBlocks, which builds the state's stems from the names the run holds at that
  // moment.
  run.SubFnNames.Add("KNOWN");
  BlockState state = StartBlocks(run);
  EXPECT_TRUE(IsRoutineName(state, "Known()"));
  IndentBefore(run, state, "CALL");
  EXPECT_TRUE(state.CollectName);
  // The waiting flag makes this first word a routine name, and taking it clears the flag.
  IndentBefore(run, state, "Later(1)");
  EXPECT_FALSE(state.CollectName);
  EXPECT_EQ(run.SubFnNames.Text(), "KNOWN LATER() ");
}

}  // namespace
}  // namespace quillo
