#include "pass2/pass2.h"

#include <gtest/gtest.h>

#include "pass1/pass1.h"
#include "platform/memory_file_system.h"

namespace quillo {
namespace {

// The settings of the cases below unless a case says otherwise: labels flush left and
// in their own case, remarks flush left, CASE and ELSE without their extra blank.
Settings Plain() {
  Settings s;
  s.IndentElseCase = 0;
  s.IndentWidth = 2;
  s.RemarkMode = 0;
  s.LabelIndent = 0;
  s.LabelCase = "N";
  s.KeywordCase = "U";
  return s;
}

// The work file with "\n" for each CR LF.
std::string Readable(const std::string& work) {
  std::string out;
  for (size_t i = 0; i < work.size(); ++i) {
    if (work.compare(i, 2, "\r\n") == 0) {
      out += '\n';
      ++i;
    } else {
      out += work[i];
    }
  }
  return out;
}

std::string RunPass2On(quillo::Run& run, const std::string& source) {
  std::string work;
  auto reader = MemoryReader(source);
  auto writer = MemoryWriter(&work);
  EXPECT_EQ(RunPass2(run, *reader, *writer).end, PassEnd::kDone);
  writer->Finish();
  return Readable(work);
}

// Passes 1 and 2 over the source, as a run does them.
std::string Format(const std::string& source, const Settings& settings = Plain(),
                   quillo::Run* keep = nullptr) {
  MemoryFileSystem fs;
  quillo::Run local;
  quillo::Run& run = keep ? *keep : local;
  run.settings = settings;
  run.fs = &fs;
  run.StringVarList.SetText(" ");
  auto reader = MemoryReader(source);
  EXPECT_EQ(RunPass1(run, *reader).end, PassEnd::kDone);
  std::string work = RunPass2On(run, source);
  run.fs = nullptr;
  return work;
}

struct Case {
  const char* source;
  const char* work;
};

void ExpectFormats(std::initializer_list<Case> cases, const Settings& settings = Plain()) {
  for (const Case& c : cases) EXPECT_EQ(Format(c.source, settings), c.work) << c.source;
}

TEST(Pass2, WritesOneStatementPerLineAndLabelsTheNumbersReferredTo) {
  ExpectFormats({
      {"10 PRINT X", "PRINT X\n"},
      {"10 PRINT X\nGOTO 10", "Lab10:\n  PRINT X\n  GOTO Lab10\n"},
      // A FIELD list that starts a line is no numbered line: no "Lab".
      {"20 AS B$\nGOTO 20", "20:\n  AS B$\n  GOTO Lab20\n"},
      {"100 DIM A(5) AS STRING: GOSUB 100", "Lab100:\n  DIM A(5) AS STRING\n  GOSUB Lab100\n"},
      // A line number is named by its value, however it is written.
      {"0100 PRINT X\nGOTO 100", "Lab100:\n  PRINT X\n  GOTO Lab100\n"},
      {"100.0 PRINT X\nGOTO 100", "Lab100:\n  PRINT X\n  GOTO Lab100\n"},
      {"1234567890 PRINT X\nGOTO 1234567890", "Lab1234567890:\n  PRINT X\n  GOTO Lab1234567890\n"},
      {"123456789 PRINT X\nGOTO 123456789", "Lab123456789:\n  PRINT X\n  GOTO Lab123456789\n"},
      {"10: PRINT X\nGOTO 10", "Lab10:\n  PRINT X\n  GOTO Lab10\n"},
      {"A = 1: B = 2", "A=1\nB=2\n"},
      {"PRINT X:", "PRINT X\n"},
      // A number in a radix form ends with its digits, never inside a literal.
      {"&H1F PRINT \"a b\"", "PRINT \"a b\"\n"},
      {"&1,\"a b\"", ",\"a b\"\n"},
      // The colon that ends an open literal is part of it; the statement cut off the
      // line gets the closing quote the splitter gives an open literal.
      {"A = 1: PRINT \"b:", "A=1\nPRINT \"b:\"\n"},
      {"PRINT\n\nPRINT", "PRINT\n\nPRINT\n"},
      {"IF A THEN 100 ELSE 200\n100 PRINT 1\n200 END",
       "IF A THEN\n  GOTO Lab100\nELSE\n  GOTO Lab200\nEND IF\nLab100:\n  PRINT 1\nLab200:\n"
       "  END\n"},
  });
  Settings upper = Plain();
  upper.LabelCase = "U";
  ExpectFormats({{"10 PRINT X\nGOTO 10", "LAB10:\n  PRINT X\n  GOTO LAB10\n"}}, upper);
}

TEST(Pass2, PlacesRemarksByTheRemarkMode) {
  ExpectFormats({
      {"    ' remark", "' remark\n"},
      {"X = 1        ' note", "X=1          ' note\n"},
      {"A = 1: B = 2   ' both", "A=1            ' both\nB=2\n"},
      {"GOTO 10\n10 ' here", "GOTO Lab10\nLab10:\n' here\n"},
      {"Finish: ' done", "Finish:\n' done\n"},
      // An underscore in a remark continues nothing.
      {"' see _\nPRINT X", "' see _\nPRINT X\n"},
  });
  Settings indented = Plain();
  indented.RemarkMode = 1;
  ExpectFormats(
      {{"    ' remark", "    ' remark\n"}, {"Finish: ' done", "Finish:\n        ' done\n"}},
      indented);
  Settings removed = Plain();
  removed.RemarkMode = -1;
  ExpectFormats({{"    ' remark", "    ' remark\n"},
                 {"' a\n\nPRINT", "' a\nPRINT\n"},
                 {"PRINT\n\n' a", "PRINT\n\n' a\n"},
                 // Settings lines, metacommands and the end of a pass-through stay when
                 // remarks go, and so does the blank line after them: else every run
                 // would take one more blank line away.
                 {"'QUILLO KEYCASE L\n\nPRINT", "'QUILLO KEYCASE L\n\nPRINT\n"},
                 {"REM $DYNAMIC\n\nPRINT", "' $DYNAMIC\n\nPRINT\n"},
                 {"'QUILLO+\nX\n'QUILLO-\n\nPRINT", "'QUILLO+\nX\n'QUILLO-\n\nPRINT\n"}},
                removed);
}

TEST(Pass2, TurnsRemIntoAnApostropheWhereItStartsAStatement) {
  ExpectFormats({
      {"PRINT \"A REM B\"", "PRINT \"A REM B\"\n"},
      {"'*** REM this block", "'*** REM this block\n"},
      {"400 GOSUB 63000:REM MOUSE RESET", "GOSUB Lab63000  ' MOUSE RESET\n"},
      {"380 REM**SET ARRAYS**", "'**SET ARRAYS**\n"},
      {"REM REM PLAY", "' REM PLAY\n"},
      {"THEOREM = 1", "THEOREM=1\n"},
      // A THEN that held only a REM opened no block: the IF is closed at once.
      {"IF A THEN REM x", "IF A THEN ' x\nEND IF\n"},
      {"IF A THEN X=1 ELSE REM x", "IF A THEN          ' x\n  X=1\nELSE\nEND IF\n"},
  });
}

TEST(Pass2, OpensSingleLineIfsIntoBlocks) {
  ExpectFormats({
      {"IF Z$=\"2\"THEN 100 ELSE 200\n100 END\n200 END",
       "IF Z$=\"2\" THEN\n  GOTO Lab100\nELSE\n  GOTO Lab200\nEND IF\nLab100:\n  END\nLab200:\n"
       "  END\n"},
      {"IF A THEN : PSET (X, Y)", "IF A THEN PSET (X,Y)\n"},
      {"IF A THEN 100\n100 END", "IF A THEN GOTO Lab100\nLab100:\n  END\n"},
      {"IF A THEN PRINT 10\n10 END\nGOTO 10", "IF A THEN PRINT 10\nLab10:\n  END\n  GOTO Lab10\n"},
      {"IF A THEN NOISE 0, 15, .5: GOTO 280\n280 END",
       "IF A THEN\n  NOISE 0,15,.5\n  GOTO Lab280\nEND IF\nLab280:\n  END\n"},
      {"IF A THEN PAINT", "IF A THEN PAINT\n"},
      {"IF A THEN Finish\nFinish:", "IF A THEN GOTO Finish\nFinish:\n"},
      {"DECLARE SUB SetScore ()\nIF Vegas THEN SetScore: BEEP\nSUB SetScore\nEND SUB",
       "DECLARE SUB SetScore ()\nIF Vegas THEN\n  SetScore\n  BEEP\nEND IF\nSUB SetScore\nEND "
       "SUB\n"},
      {"IF A THEN IF B THEN C = 1 ELSE D = 2 ELSE E = 3",
       "IF A THEN\n  IF B THEN\n    C=1\n  ELSE\n    D=2\n  END IF\nELSE\n  E=3\nEND IF\n"},
      // Words after THEN and ELSE are jump targets for pass 1: alone, they are labels.
      {"IF A THEN IF B THEN C ELSE D",
       "IF A THEN\n  IF B THEN\n    GOTO C\n  ELSE\n    GOTO D\n"
       "  END IF\nEND IF\n"},
      {"SELECT CASE K\nCASE ELSE: IF K$ = \"S\" THEN D = .1: C = 3\nEND SELECT",
       "SELECT CASE K\nCASE ELSE\n  IF K$=\"S\" THEN\n    D=.1\n    C=3\n  END IF\nEND SELECT\n"},
  });
}

TEST(Pass2, TestsWholeLabelEntriesAndKnowsRoutines) {
  quillo::Run run;
  run.settings = Plain();
  run.LabelNames.SetText(" 100 START BEEP2 ");
  run.SubFnNames.SetText("BEEP2% ");
  EXPECT_EQ(RunPass2On(run, "IF A THEN 1\nIF A THEN ART\nIF A THEN Beep2\nIF A THEN START"),
            "IF A THEN 1\nIF A THEN ART\nIF A THEN Beep2\nIF A THEN GOTO START\n");
}

TEST(Pass2, RewritesOnlyJumpTargets) {
  ExpectFormats({
      {"ON ERROR GOTO 0\nRESUME 0", "ON ERROR GOTO 0\nRESUME 0\n"},
      {"GOTO 1.1\n1.1 PRINT", "GOTO Lab1.1\nLab1.1:\n  PRINT\n"},
      {"ON X GOSUB 10, 20\n10 RETURN\n20 RETURN",
       "ON X GOSUB Lab10,Lab20\nLab10:\n  RETURN\nLab20:\n  RETURN\n"},
  });
}

TEST(Pass2, KeepsLabelsAndWhatFollowsThem) {
  ExpectFormats({
      {"X = 1: Y = 2:", "X=1\nY=2\n\n"},
      {"NewGame: LIVES = 3: SCORE = 0", "NewGame:\n  LIVES=3\n  SCORE=0\n"},
      {"Skip_1: PRINT", "Skip_1:\n  PRINT\n"},
      {"GOTO 100\n100: PRINT X\n1 : END", "GOTO Lab100\nLab100:\n  PRINT X\n  END\n"},
      {"DO:\nX = 1\nLOOP", "DO\n  X=1\nLOOP\n"},
      {"SORT:\nCLS:\nFinish:\nCLS: PRINT X", "SORT:\nCLS:\nFinish:\n  CLS\n  PRINT X\n"},
  });
  Settings upper = Plain();
  upper.LabelCase = "U";
  upper.LabelIndent = 1;
  ExpectFormats({{"Finish:\nX = 1", " FINISH:\n  X=1\n"}}, upper);
}

TEST(Pass2, IndentsBlocks) {
  ExpectFormats({
      {"DECLARE SUB Foo ()\nPRINT X", "DECLARE SUB Foo ()\nPRINT X\n"},
      {"DEF FNMax (A, B)\nFNMax = A\nEND DEF", "DEF FNMax (A,B)\n  FNMax=A\nEND DEF\n"},
      {"FOR I = 1 TO 2\nFOR J = 1 TO 2\nNEXT J, I\nPRINT",
       "FOR I=1 TO 2\n  FOR J=1 TO 2\nNEXT J,I\nPRINT\n"},
      {"SUB Foo\nX = 1\nEND SUB", "SUB Foo\n  X=1\nEND SUB\n"},
  });
  Settings out = Plain();
  out.IndentElseCase = 1;
  ExpectFormats({{"SELECT CASE X\nCASE 1\nCASEY = 1\nEND SELECT",
                  "SELECT CASE X\n CASE 1\n  CASEY=1\nEND SELECT\n"},
                 {"IF A THEN\nELSEWHERE = 1\nELSE\nX = 2\nEND IF",
                  "IF A THEN\n  ELSEWHERE=1\n ELSE\n  X=2\nEND IF\n"}},
                out);
}

TEST(Pass2, IndentsTheEndsOfIfBlocks) {
  ExpectFormats({
      // ELSE and END IF in any case; ELSE closes a level and opens it again.
      {"IF A THEN\nX = 1\nelse\nX = 2\nEnd If", "IF A THEN\n  X=1\nelse\n  X=2\nEnd If\n"},
      {"IF A THEN\nIF B THEN\nX = 1\nELSE\nX = 2\nEND IF\nEND IF",
       "IF A THEN\n  IF B THEN\n    X=1\n  ELSE\n    X=2\n  END IF\nEND IF\n"},
      // A close below level 0 falls back to the level under the first label.
      {"Start:\nEND IF\nEND IF\nX = 1", "Start:\nEND IF\n  END IF\n  X=1\n"},
      {"ELSE\nX = 1", "ELSE\n  X=1\n"},
  });
}

TEST(Pass2, PassesMarkedLinesThrough) {
  ExpectFormats({
      {"'QUILLO+\n  x=1   'keep\n FOR I = 1 TO 3 ' loop\n'QUILLO-\nPRINT I",
       "'QUILLO+\n  x=1   'keep\n FOR I = 1 TO 3 ' loop\n'QUILLO-\n  PRINT I\n"},
      {"'QUILLO+\nX = 1 ' NEXT\n'QUILLO-\nPRINT", "'QUILLO+\nX = 1 ' NEXT\n'QUILLO-\nPRINT\n"},
      {"'quillo+\nStart:\n'QUILLO-\nPRINT", "'quillo+\nStart:\n'QUILLO-\n  PRINT\n"},
  });
  quillo::Run run;
  EXPECT_EQ(Format("'QUILLO+\nX  =  1", Plain(), &run), "'QUILLO+\nX  =  1\n");
  EXPECT_EQ(run.VerbatimMode, -1);
}

TEST(Pass2, WritesALastLineThatWaitsForItsContinuation) {
  ExpectFormats({{"PRINT X _", "PRINT X\n"}, {"A = 1 + _\n   2", "A=1+2\n"}});
}

TEST(Pass2, CollectsStringAndDeclaredNames) {
  quillo::Run run;
  Format("DIM A(10) AS STRING\nSUB ShowIt (Msg AS STRING, N AS INTEGER)\nEND SUB\nCONST K = 2",
         Plain(), &run);
  EXPECT_EQ(run.StringVarList.Text(), " A MSG ");
  EXPECT_EQ(run.DeclaredNames.Text(), "A MSG N K ");
  EXPECT_EQ(run.SubFnNames.Text(), "SHOWIT ");
}

TEST(Pass2, CountsWhatItWrites) {
  quillo::Run run;
  EXPECT_EQ(Format("' a\nGOTO 10\n10 PRINT", Plain(), &run), "' a\nGOTO Lab10\nLab10:\n  PRINT\n");
  EXPECT_EQ(run.status.NewLineNumber, 4);
  EXPECT_EQ(run.status.LabelsChanged, 2);
  EXPECT_EQ(run.status.RemarksProcessed, 1);
  EXPECT_EQ(run.status.LinesRead, 3);
  EXPECT_EQ(run.status.PassLabel, "2nd");
  EXPECT_EQ(run.status.BytesRead, run.status.FileLength);
}

class EscAfter : public PassHost {
 public:
  explicit EscAfter(int polls) : polls_(polls) {}
  void ShowStatus() override {}
  bool EscPressed() override { return --polls_ < 0; }

 private:
  int polls_;
};

TEST(Pass2, EndsOnEsc) {
  quillo::Run run;
  EscAfter host(1);
  run.host = &host;
  std::string work;
  auto reader = MemoryReader("PRINT 1\nPRINT 2\nPRINT 3\n");
  auto writer = MemoryWriter(&work);
  EXPECT_EQ(RunPass2(run, *reader, *writer).end, PassEnd::kEscaped);
  EXPECT_EQ(run.status.LinesRead, 1);
}

}  // namespace
}  // namespace quillo
