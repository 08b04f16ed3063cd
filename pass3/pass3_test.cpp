/*
 * Runs pass 3 over small work files held in memory and compares the lines written, the counters
 * and the name lists with expected values. A test sets up the shared run, hands its lines to the
 * fixture's formatter and then looks at the result and at what the pass left behind in the run.
 * Nearly all formatting is switched off at the start, so a test turns on just what it examines.
 * The continuation tests build on the same fixture with long lines split.
 */
#include "pass3/pass3.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_file_system.h"

namespace quillo {
namespace {

using Lines = std::vector<std::string>;

// Esc is pressed before the line with the given number is worked on.
class EscAt : public PassHost {
 public:
  explicit EscAt(int line) : line_(line) {}
  void ShowStatus() override {}
  // RunPass3 polls once for each line it has read, before counting or formatting it, so the number
  // of polls is the line number. Only the poll equal to line_ answers true.
  bool EscPressed() override { return ++polls_ == line_; }

 private:
  int line_;
  int polls_ = 0;
};

class Pass3Test : public ::testing::Test {
 protected:
  // With these values lines keep their operators, remarks and length, and no variable gets a
  // suffix; keywords still go to upper case, which is why expected lines show PRINT for print.
  Pass3Test() {
    Settings& s = run_.settings;
    s.KeywordCase = "U";
    s.LabelCase = "N";
    s.VariableCase = "N";
    s.UntypedSuffix.clear();
    s.SuffixEnabled = 0;
    s.ExpandMode = 0;
    s.RemarkMode = 0;
    s.ContinueLongLines = 0;
    run_.DefaultSettings = std::string(kFactoryRecord);
    run_.LabelNames.SetText(" ");
    run_.StringVarList.SetText(" ");
  }

  // The lines pass 3 writes for the lines of a work file.
  Lines Format(const Lines& work) {
    std::string text;
    for (const std::string& line : work) text += line + "\r\n";
    std::string written;
    auto reader = MemoryReader(text);
    auto writer = MemoryWriter(&written);
    // The result is kept so that a test can also check how the pass ended, not only what it wrote.
    result_ = RunPass3(run_, *reader, *writer);
    writer->Finish();
    Lines lines;
    size_t start = 0;
    for (size_t end; (end = written.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(written.substr(start, end - start));
    // After the loop, start stands behind the last line end found. Equality with the size proves
    // that the output ends in CR LF, or is empty, with no unfinished line dropped from the
    // comparison.
    EXPECT_EQ(start, written.size());
    return lines;
  }

  Settings& settings() { return run_.settings; }

  // One run serves every Format call of a test, so settings changed by a call or by a settings
  // line in its text still hold in the next call.
  quillo::Run run_;
  PassResult result_;
};

// A blank line is written empty before the pass-through state is looked at, so "\t \t" loses its
// blanks even between the markers. A marker must be the whole trimmed line: "'QUILLO+ x" is an
// ordinary remark, and the line after it is cased again.
TEST_F(Pass3Test, PassesMarkedLinesThroughAsPass2WroteThem) {
  EXPECT_EQ(
      Format({"  ", "\t", "'QUILLO+", "  x = 1   ", "\t \t", "  'QUILLO-", "print y", "'QUILLO+ x",
              "print z"}),
      (Lines{"", "", "'QUILLO+", "  x = 1", "", "  'QUILLO-", "PRINT y", "'QUILLO+ x", "PRINT z"}));
  EXPECT_EQ(run_.VerbatimMode, 0);
}

// The state is set before the pass starts and must survive its beginning. A second opening marker
// changes nothing, so "print b" stays as it is.
TEST_F(Pass3Test, GoesOnWithAPassThroughThatPass2LeftOpen) {
  run_.VerbatimMode = -1;
  EXPECT_EQ(Format({"print a  ", "'QUILLO+", "print b"}),
            (Lines{"print a", "'QUILLO+", "print b"}));
}

TEST_F(Pass3Test, ObeysSettingsLinesForTheLinesAfterThem) {
  run_.LabelNames.SetText(" DONE ");
  EXPECT_EQ(
      Format({"'quillo keycase l", "PRINT X", "  'QUILLO KEYCASE U LABCASE L   ", "goto Done"}),
      (Lines{"'quillo keycase l", "print X", "  'QUILLO KEYCASE U LABCASE L", "GOTO Done"}));
  // Only KEYCASE took effect on that settings line; LABCASE L behind it did not, which is also why
  // Done kept its case.
  EXPECT_EQ(settings().LabelCase, "N");
}

// The last line loses its remark as well as its upper case, although the settings line names only
// KEYCASE: D brings back the other settings of the record too.
TEST_F(Pass3Test, BringsBackEveryInstalledSetting) {
  run_.DefaultSettings = "  1  1  0  0  0  2 -1  0 L N N N ";
  settings().ExpandMode = 1;
  EXPECT_EQ(Format({"X=1 ' one", "'QUILLO KEYCASE D", "PRINT X ' two"}),
            (Lines{"X = 1 ' one", "'QUILLO KEYCASE D", "print X"}));
}

TEST_F(Pass3Test, SwitchesTheSuffixOnAndOff) {
  EXPECT_EQ(Format({"Count=1", "'QUILLO VARTYPE &&", "DIM Big(10)", "Count=Count+1",
                    "'QUILLO VARTYPE N", "Count=2"}),
            (Lines{"Count=1", "'QUILLO VARTYPE &&", "DIM Big&&(10)", "Count&&=Count&&+1",
                   "'QUILLO VARTYPE N", "Count=2"}));
}

TEST_F(Pass3Test, CasesMetacommandLinesWhole) {
  // «' $include», as pass 2 writes «REM $include», is one too; «' $5» is a remark.
  EXPECT_EQ(Format({"'$include: 'lib.bas'", "  $dynamic  ", "' $include: 'x'", "' $5 prize"}),
            (Lines{"'$INCLUDE: 'LIB.BAS'", "  $DYNAMIC", "' $INCLUDE: 'X'", "' $5 prize"}));
  settings().KeywordCase = "C";
  EXPECT_EQ(Format({"'$INCLUDE: 'lib.bas'"}), (Lines{"'$Include: 'lib.bas'"}));
}

// Metacommands are recognised before a remark is split off, so the removal never reaches them. A
// line that held only a remark yields no output line at all, not an empty one.
TEST_F(Pass3Test, KeepsMetacommandsWhenRemarksAreRemoved) {
  settings().RemarkMode = -1;
  EXPECT_EQ(Format({"' $INCLUDE: 'lib.bi'", "' gone"}), (Lines{"' $INCLUDE: 'LIB.BI'"}));
}

TEST_F(Pass3Test, RemovesRemarks) {
  settings().RemarkMode = -1;
  // The markers of a pass-through stay.
  EXPECT_EQ(Format({"' note", "X=1 ' note", "  ' indented", "'QUILLO+", "y", "  'quillo-", "z"}),
            (Lines{"X=1", "'QUILLO+", "y", "  'quillo-", "z"}));
  // Removed remarks are counted too: the three notes and the closing marker make 4. The opening
  // marker is passed through before anything is counted.
  EXPECT_EQ(run_.status.RemarksProcessed, 4);
}

// In the first line the remark starts at column 9, counted from 0, and the spaced code "X = 1"
// takes 5, so 4 blanks go between. In the second the column is 4, the gap would be -1, and it is
// raised to one blank.
TEST_F(Pass3Test, PutsRemarksBackAtTheirColumns) {
  settings().ExpandMode = 1;
  EXPECT_EQ(Format({"X=1      ' note", "X=1 ' note", "    ' indented", "X=1 '"}),
            (Lines{"X = 1    ' note", "X = 1 ' note", "    ' indented", "X = 1 '"}));
  // A remark written against its code is written one blank after it.
  settings().ExpandMode = 0;
  EXPECT_EQ(Format({"DIM A(N)'the counts"}), (Lines{"DIM A(N) 'the counts"}));
}

// In "x=1:REM a=b ' c" the apostrophe part is split off first, then the REM at column 4. The two
// are joined again with the one blank between them (12 - 11), and the whole counts as a single
// remark whose words are not cased.
TEST_F(Pass3Test, KeepsTheTextOfARemStatementAsWritten) {
  settings().VariableCase = "U";
  EXPECT_EQ(Format({"rem print x", "x=1:REM a=b ' c", "  REM"}),
            (Lines{"rem print x", "X=1: REM a=b ' c", "  REM"}));
  settings().RemarkMode = -1;
  EXPECT_EQ(Format({"rem print x", "x=1:REM a=b"}), (Lines{"X=1:"}));
}

TEST_F(Pass3Test, TakesTheLettersOfDefTypeStatements) {
  settings().UntypedSuffix = "%";
  settings().SuffixEnabled = 1;
  EXPECT_EQ(Format({"Index=0", "defint i-n", "Index=1", "Total=1", "DEFSNG Z-A", "Zed=1",
                    "DEFINT A-Z", "Value=1"}),
            (Lines{"Index%=0", "defint i-n", "Index=1", "Total%=1", "DEFSNG Z-A", "Zed%=1",
                   "DEFINT A-Z", "Value=1"}));
  // No line here holds a remark: the 3 are the DEF-type statements, which raise the same counter.
  // Letters they claim are struck for the rest of the pass, so Index gets its suffix only before
  // "defint i-n".
  EXPECT_EQ(run_.status.RemarksProcessed, 3);
}

// With the suffix off, the statement is not taken as a DEF type, so its words are cased like any
// others and nothing is counted.
TEST_F(Pass3Test, CasesDefTypeStatementsWhenNoSuffixIsGiven) {
  EXPECT_EQ(Format({"defint i-n"}), (Lines{"DEFINT i-n"}));
  EXPECT_EQ(run_.status.RemarksProcessed, 0);
}

// "CLS:BEEP:" ends in a colon but is no label definition, so its words are cased, while the two
// label lines skip the word loop.
TEST_F(Pass3Test, LeavesLabelLinesAsPass2WroteThem) {
  settings().KeywordCase = "L";
  settings().LabelCase = "U";
  run_.LabelNames.SetText(" START ");
  EXPECT_EQ(Format({"Start:", "  Lab100:", "CLS:BEEP:", "GOTO Start"}),
            (Lines{"Start:", "  Lab100:", "cls:beep:", "goto START"}));
}

TEST_F(Pass3Test, CasesTheWordsOfStatementLines) {
  settings().KeywordCase = "C";
  settings().LabelCase = "U";
  settings().VariableCase = "L";
  run_.LabelNames.SetText(" SHOWIT ");
  EXPECT_EQ(Format({"  if total>Max then gosub showit", "  PRINT \"print\""}),
            (Lines{"  If total>Max Then Gosub SHOWIT", "  Print \"print\""}));
}

// Fast mode skips the casing of words and the DEF-type check, so "defint a-z" even has its "-"
// spaced as an operator. Remark removal, operator spacing and metacommand casing still run.
TEST_F(Pass3Test, SkipsTheWordWorkInFastMode) {
  run_.state.flags.FastMode = 1;
  settings().RemarkMode = -1;
  settings().ExpandMode = 1;
  settings().UntypedSuffix = "%";
  settings().SuffixEnabled = 1;
  EXPECT_EQ(Format({"print x ' hi", "x=1", "defint a-z", "'$include: 'a.bi'"}),
            (Lines{"print x", "x = 1", "defint a - z", "'$INCLUDE: 'A.BI'"}));
  EXPECT_EQ(run_.status.StatusComment, "We're in FAST mode, just Removing 'REMarks            ");
  EXPECT_EQ(run_.status.RemarksProcessed, 1);
}

TEST_F(Pass3Test, CountsWhatItMeets) {
  run_.SubFnNames.SetText("Foo() ");
  std::string work = "PRINT A ' r\r\nOPEN F$ FOR INPUT AS 1\r\nopen\r\n";
  EXPECT_EQ(Format({"PRINT A ' r", "OPEN F$ FOR INPUT AS 1", "open"}),
            (Lines{"PRINT A ' r", "OPEN F$ FOR INPUT AS 1", "OPEN"}));
  const StatusValues& status = run_.status;
  EXPECT_EQ(status.PassLabel, "3rd");
  EXPECT_EQ(status.StatusComment, "Formatting Variables and Checking Syntax              ");
  // PRINT, OPEN, FOR, INPUT, AS and the lone OPEN.
  EXPECT_EQ(status.KeywordsFound, 6);
  EXPECT_EQ(status.VariablesFound, 2);
  EXPECT_EQ(status.RemarksProcessed, 1);
  EXPECT_EQ(status.OpenFilesFound, 2);  // a line that ends in OPEN counts too
  EXPECT_EQ(status.LinesRead, 3);
  EXPECT_EQ(status.FileLength, static_cast<long long>(work.size()));
  EXPECT_EQ(status.BytesRead, status.FileLength);
  EXPECT_EQ(run_.VariableList.Text(), "A F$ ");
  EXPECT_EQ(run_.SubFnNames.Text(), " FOO() ");
}

// OPEN and remarks are told wherever they stand: in a short line, across the places of
// sixteen characters a line is looked over in, in its last characters, or only inside
// a literal or a remark, and after the TABs are expanded.
TEST_F(Pass3Test, CountsOpenAndRemarksWhereverTheyStand) {
  struct Case {
    std::string line;
    int opens;
    int remarks;
  };
  // Where SSE2 is used, a line is examined in pieces of sixteen. With the N as 16th character, the
  // blank after it lies in the next piece, so the check must read the line itself. In the line of
  // 19, the last 3 characters are seen by reading characters 3 to 18 again and shifting out the 13
  // already seen.
  const Case cases[] = {
      {"open", 1, 0},
      {"x=1:OPEN", 1, 0},
      {"OPEN F$", 1, 0},
      {"OPENED", 0, 0},
      {"x = OPENING + 1", 0, 0},
      {"  IF A THEN OPEN F$ FOR INPUT AS 1", 1, 0},  // its N is the 16th character
      {"PRINT A, B, C: OPEN", 1, 0},                 // OPEN ends a line of 19
      {"CLOSE 1: OPEN B$ AS 2", 1, 0},
      {"PRINT A; B; C: REM note", 0, 1},  // REM from the 16th character on
      {"PRINT Premium, Rem2", 0, 0},      // REM in a name starts no remark
      {"x=1:rem", 0, 1},
      {"  x = 1 ' OPEN it", 0, 1},  // OPEN in the remark only
      {"PRINT \"it's\": OPEN F$ FOR INPUT AS 1", 1, 0},
      {"OPEN F$ FOR INPUT AS 1 ' open it", 1, 1},
      {"OPEN'x", 1, 1},
      {"OPEN\tF$ FOR INPUT AS 1", 1, 0},  // the TAB is a blank by then
      {"PRINT \"OPEN\t\"", 0, 0},         // a TAB in a literal stays one
  };
  settings().HardTabWidth = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The run is shared by all cases, so each one is judged by how much the counters grow.
    const long long opens = run_.status.OpenFilesFound;
    const long long remarks = run_.status.RemarksProcessed;
    Format({c.line});
    EXPECT_EQ(run_.status.OpenFilesFound - opens, c.opens);
    EXPECT_EQ(run_.status.RemarksProcessed - remarks, c.remarks);
  }
}

TEST_F(Pass3Test, StopsAtEsc) {
  // The second line has been read when the poll stops the pass, but it is neither counted nor
  // written; the first stays in the output.
  EscAt host(2);
  run_.host = &host;
  EXPECT_EQ(Format({"print a", "print b"}), (Lines{"PRINT a"}));
  EXPECT_EQ(result_.end, PassEnd::kEscaped);
}

class ContinuationTest : public Pass3Test {
 protected:
  ContinuationTest() { settings().ContinueLongLines = -1; }
};

// 73 characters, which behind two blanks of indentation exactly fills the first piece (75 - 2).
constexpr const char* kFourteen =
    "DIM V01, V02, V03, V04, V05, V06, V07, V08, V09, V10, V11, V12, V13, V14,";
constexpr const char* kThirteen =
    "DIM V01, V02, V03, V04, V05, V06, V07, V08, V09, V10, V11, V12, V13,";

// The second piece is indented by 3, one more than the statement's own 2.
TEST_F(ContinuationTest, ContinuesLinesLongerThan78) {
  std::string twenty = std::string("  ") + kFourteen + " V15, V16, V17, V18, V19, V20";
  EXPECT_EQ(Format({twenty}),
            (Lines{std::string("  ") + kFourteen + "_", "   V15, V16, V17, V18, V19, V20"}));
  EXPECT_EQ(run_.status.LinesContinued, 1);
  // 78 characters stay on one line; 79 do not.
  std::string line78 = std::string("  ") + kThirteen + " V14ABCD";
  ASSERT_EQ(line78.size(), 78u);
  EXPECT_EQ(Format({line78}), (Lines{line78}));
  EXPECT_EQ(Format({line78 + "E"}), (Lines{std::string("  ") + kThirteen + "_", "   V14ABCDE"}));
}

// The remark's own column is given up here: three blanks stood before it, and one is written.
TEST_F(ContinuationTest, PutsTheRemarkBehindTheLastPiece) {
  std::string twenty = std::string("  ") + kFourteen + " V15, V16, V17, V18, V19, V20";
  EXPECT_EQ(
      Format({twenty + "   ' the counts"}),
      (Lines{std::string("  ") + kFourteen + "_", "   V15, V16, V17, V18, V19, V20 ' the counts"}));
}

// The literal offers no place to break, so the first piece takes all the code. The line then
// counts as not continued, and its remark goes back to its column.
TEST_F(ContinuationTest, KeepsTheRemarkColumnOfALineWithoutABreak) {
  std::string code = "  PRINT \"" + std::string(80, 'x') + "\"";
  EXPECT_EQ(Format({code + " ' r", code + "     ' r"}), (Lines{code + " ' r", code + "     ' r"}));
  EXPECT_EQ(run_.status.LinesContinued, 0);
}

// Widths apply before the operators are spaced: PRINT and 17 items make 5 + 17 * 4 = 73
// characters. Written out, that piece is 109 long without its "_", so output lines may exceed 78.
TEST_F(ContinuationTest, ExpandsThePiecesAfterTheSplit) {
  settings().ExpandMode = 1;
  std::string items;
  for (int i = 0; i < 20; ++i) items += " A+B";
  std::string first = "  PRINT";
  for (int i = 0; i < 17; ++i) first += " A + B";
  EXPECT_EQ(Format({"  PRINT" + items}), (Lines{first + "_", "   A + B A + B A + B"}));
}

// The remark line is kept whole because splitting off its text leaves no code to measure; the DATA
// line is excluded by its first word.
TEST_F(ContinuationTest, LeavesDataStatementsAndRemarksWhole) {
  std::string data = "  DATA " + std::string(40, '1') + ", " + std::string(40, '2');
  std::string remark = "  ' " + std::string(40, 'r') + " " + std::string(40, 's');
  EXPECT_EQ(Format({data, remark}), (Lines{data, remark}));
}

TEST_F(ContinuationTest, HandlesLinesItCannotIndent) {
  // No statement character: the pieces start at column 1.
  std::string ones;
  for (int i = 0; i < 50; ++i) ones += " 1";
  std::string first = ones.substr(1, 75);
  // The blank at index 76 stays in the expected text as the one blank that every continued piece
  // is indented by.
  std::string second = ones.substr(76);
  EXPECT_EQ(Format({" " + ones}), (Lines{first + "_", second}));
  // Indented beyond the widths: written whole.
  std::string deep = std::string(76, ' ') + "PRINT X;Y";
  // The indentation of 76 leaves a first width of 75 - 76 = -1.
  EXPECT_EQ(Format({deep}), (Lines{deep}));
}

TEST_F(Pass3Test, FormatsAMegabyteLine) {
  settings().ExpandMode = 1;
  settings().ContinueLongLines = -1;
  settings().UntypedSuffix = "%";
  settings().SuffixEnabled = 1;
  std::string line = "  PRINT a";
  for (int i = 0; i < 250000; ++i) line += " a+b";
  Lines lines = Format({line + " ' end"});
  // Stops the test here if too little was written, since front() and back() need a line to look
  // at.
  ASSERT_GT(lines.size(), 1000u);
  EXPECT_EQ(lines.front().substr(0, 20), "  PRINT a% a% + b% a");
  EXPECT_EQ(lines.back().substr(lines.back().size() - 6), " ' end");
}

}  // namespace
}  // namespace quillo
