/*
 * Checks the rewriting of jump targets and the writing of statements, mostly through tables of
 * input, expected text and expected count. References are built from a label list written as text,
 * then applied to a copy of each statement, since the rewriting works in place. The last test goes
 * through a memory writer, so that indentation, prefix and remark column are seen together in the
 * finished line.
 */
#include "pass2/label_refs.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/memory_file_system.h"

namespace quillo {
namespace {

// Each call adds a list and returns references that may point into it. A deque keeps its elements
// where they are when it grows at the end; in a vector, a later call could move the lists and
// leave earlier references dangling.
LabelRefs RefsOf(const char* labels, const char* label_case = "N") {
  // The references may look labels up in the list: it stays for the whole test.
  static std::deque<NameList> lists;
  lists.emplace_back().SetText(labels);
  return BuildLabelRefs(lists.back(), label_case);
}

TEST(RewriteReferences, PrefixesTheLineNumbersJumpedTo) {
  // The list holds 10, 100 and 1000, so a match on part of a number would show up, and 110 must
  // stay as it is. 0 is listed too, yet RESUME 0 must not take a prefix.
  const LabelRefs refs = RefsOf(" 10 20 30 100 1000 LOOP2 0 1.1 ");
  struct Case {
    const char* statement;
    const char* written;
    // Counts targets, not statements: the three numbers of an ON … GOSUB list give 3.
    int changed;
  } cases[] = {
      {"GOTO 100", "GOTO Lab100", 1},
      {"IF A THEN 100", "IF A THEN Lab100", 1},
      {"IF A THEN GOTO 100", "IF A THEN GOTO Lab100", 1},
      {"ON X GOSUB 10,20,30", "ON X GOSUB Lab10,Lab20,Lab30", 3},
      {"ON X GOTO 10, Done, 30", "ON X GOTO Lab10, Done, Lab30", 2},
      {"RESTORE 1000", "RESTORE Lab1000", 1},
      {"RETURN 20", "RETURN Lab20", 1},
      {"ELSE 30", "ELSE Lab30", 1},
      {"goto 100", "goto Lab100", 1},
      {"GOTO 1.1", "GOTO Lab1.1", 1},
      {"RESUME NEXT", "RESUME NEXT", 0},
      {"GOTO 55", "GOTO 55", 0},
      {"GOSUB 110", "GOSUB 110", 0},
      {"GOTO 2", "GOTO 2", 0},  // LOOP2 names no line 2
      {"PRINT \"GOTO 10\"", "PRINT \"GOTO 10\"", 0},
      {"IF A THEN PRINT 10", "IF A THEN PRINT 10", 0},
      {"X = F(GOTO 10)", "X = F(GOTO 10)", 0},
      {"RESUME 0", "RESUME 0", 0},
      {"ON ERROR GOTO 0", "ON ERROR GOTO 0", 0},
      {"DATA GOTO 10", "DATA GOTO 10", 0},
      {"GOTO 100A", "GOTO 100A", 0},
      // A THEN or ELSE written against a number is a word of its own; one that ends a
      // name is not.
      {"IF A=1THEN 100", "IF A=1THEN Lab100", 1},
      {"IF A THEN X=1.5ELSE 30", "IF A THEN X=1.5ELSE Lab30", 1},
      {"IF XTHEN 100", "IF XTHEN 100", 0},
      {"GOTO 10 DATA GOTO 20", "GOTO Lab10 DATA GOTO 20", 1},
      // Keywords in any case, and a target met before a literal or a group is still
      // rewritten once.
      {"On X Gosub 10, 20", "On X Gosub Lab10, Lab20", 2},
      {"if a=1then 100", "if a=1then Lab100", 1},
      {"IF A THEN 10 ELSE PRINT \"GOTO 20\"", "IF A THEN Lab10 ELSE PRINT \"GOTO 20\"", 1},
      {"GOSUB 10: Y = F(GOTO 20): GOTO 30", "GOSUB Lab10: Y = F(GOTO 20): GOTO Lab30", 2},
  };
  for (const Case& c : cases) {
    std::string statement = c.statement;
    EXPECT_EQ(RewriteReferences(&statement, refs), c.changed) << c.statement;
    EXPECT_EQ(statement, c.written) << c.statement;
  }
}

// TURN, SUME and STORE are tails of RETURN, RESUME and RESTORE, too short to match. XGOTO passes
// although it is no jump, because only the end of the word is tested; telling a keyword from a
// name is left to the rewriting.
TEST(EndsInJumpKeyword, TellsAWordByItsEnd) {
  struct Case {
    const char* word;
    bool ends;
  } cases[] = {
      {"GOTO", true},   {"gosub", true},  {"Then", true},    {"100THEN", true}, {"return", true},
      {"ELSE", true},   {"Resume", true}, {"RESTORE", true}, {"XGOTO", true},   {"GOT", false},
      {"GOTOS", false}, {"TURN", false},  {"ZONE", false},   {"SUME", false},   {"STORE", false},
      {"SUB", false},   {"LEN", false},   {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(EndsInJumpKeyword(c.word), c.ends) << c.word;
}

TEST(RewriteReferences, FindsTheLineNumbersOfAnyList) {
  struct Case {
    const char* labels;
    const char* statement;
    const char* written;
    int changed;
  } cases[] = {
      {" Start LOOP2 ", "GOTO 10", "GOTO 10", 0},
      {" Start 10 ", "ON X GOTO Start, 10", "ON X GOTO Start, Lab10", 1},
      // A quote or a DATA in the list: read as the cursor splits it.
      {" \"A B\" 10 ", "GOTO 10", "GOTO Lab10", 1},
      {" 10 DATAX ", "GOSUB 10", "GOSUB Lab10", 1},
      {" DATAX ", "GOTO 10", "GOTO 10", 0},
  };
  for (const Case& c : cases) {
    std::string statement = c.statement;
    // The temporary references last until the call returns, and the list behind them stays in the
    // deque.
    EXPECT_EQ(RewriteReferences(&statement, RefsOf(c.labels)), c.changed) << c.labels;
    EXPECT_EQ(statement, c.written) << c.labels;
  }
}

// The label case reaches "Lab" alone; the keyword and number keep their form.
TEST(RewriteReferences, CasesOnlyThePrefix) {
  std::string statement = "GOTO 100";
  RewriteReferences(&statement, RefsOf(" 100 ", "U"));
  EXPECT_EQ(statement, "GOTO LAB100");
}

struct Written {
  std::string line;
  long long changed = 0;
};

// Takes the remark by value because the writing empties it, which is checked below.
Written WriteAt(int level, const char* statement, Remark remark) {
  quillo::Run run;
  run.BlockLevel = level;
  run.settings.IndentWidth = 2;
  std::string text;
  auto work = MemoryWriter(&text);
  std::string s = statement;
  WriteStatement(run, *work, RefsOf(" 100 "), &remark, &s);
  work->Finish();
  EXPECT_TRUE(remark.text.empty());
  return {text, run.status.LabelsChanged};
}

TEST(WriteStatement, IndentsAndKeepsTheRemarkColumnWhereThereIsRoom) {
  // 4 blanks and 10 characters: the remark at its column 20.
  EXPECT_EQ(WriteAt(2, "PRINT ABCD", {"' r", 20}).line, "    PRINT ABCD      ' r\r\n");
  // No room: one blank, never none.
  EXPECT_EQ(WriteAt(2, "PRINT ABCD", {"' r", 14}).line, "    PRINT ABCD ' r\r\n");
  // The code fills columns 0 to 7, so a remark at column 8 would touch it; the one blank moves it
  // to column 9.
  EXPECT_EQ(WriteAt(0, "DIM A(N)", {"'the counts", 8}).line, "DIM A(N) 'the counts\r\n");
  // An empty remark adds no blanks at the end of the line.
  EXPECT_EQ(WriteAt(1, "GOTO 100", {}).line, "  GOTO Lab100\r\n");
  EXPECT_EQ(WriteAt(1, "GOTO 100", {}).changed, 1);
}

}  // namespace
}  // namespace quillo
