/*
 * Paints the status display into in-memory consoles and compares the resulting cells with the
 * expected text. The fixture's Paint draws the fixed rows and clears the memory of what was shown,
 * and Show then brings the values up to date, so most tests call them in that order. The run
 * carries the settings, the counters, the spinner text and that memory from call to call, which
 * lets tests check what a later call rewrites or leaves alone. Further consoles and a counting
 * clock cover deferred writing, a change of console and the rate of clock readings.
 */
#include "driver/status_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "platform/memory_console.h"
#include "platform/plain_console.h"

namespace quillo {
namespace {

// Pads to the full screen width, so a comparison also proves that nothing stands to the right of
// the text.
std::string Row(std::string text) {
  text.resize(kScreenColumns, ' ');
  return text;
}

class StatusScreenTest : public ::testing::Test {
 protected:
  StatusScreenTest() {
    run.state.SourceName = "PROG.BAS";
    run.status.StartTimeText = "09:15:00.25";
    run.status.SpinnerText = InitialSpinner();
    run.status.StatusComment = "Grabbing Labels and $INCUDEd Sub/Fn's            ";
    run.status.PassLabel = "1st";
  }
  // The order of the two does not affect their rows, since each places the cursor itself, but
  // PaintSummary must come before Show: it resets the status memory and would cover values already
  // written.
  void Paint() {
    PaintTitle(console, run);
    PaintSummary(console, run);
  }
  void Show() { ShowStatus(console, clock, run); }
  std::string Cells(int row, int column, int length) const {
    return console.Text(row, column, length);
  }

  // The qualifier is needed because ::testing::Test has a member named Run, which would hide the
  // type inside the fixture and its tests.
  quillo::Run run;
  MemoryConsole console;
  FixedClock clock{"10:20:30.40"};
};

TEST_F(StatusScreenTest, SummaryOfTheFactorySettings) {
  Paint();
  EXPECT_EQ(console.screen.RowText(1), Row("Larkspur Basic Formatter Version 1.3"));
  const char* expected[] = {
      "Formatting filename : PROG.BAS             Backup original file: Yes ",
      "Line handling       : Expanded             Hard TAB space width: 1 ",
      "Indent ELSE/CASE?   : Yes                  Width of tab spaces : 2 ",
      "BASIC Keywords case : Upper case           Position of Labels  : 0 ",
      "Variable case       : Capitalized          'REMark handling    : Flush Left",
      "Labels/SUBs/FNs case: Not Changed          Continue_ long lines: No ",
      "Unassigned variables: % - Integer          Generate Cross Ref? : No ",
  };
  for (int row = 5; row <= 11; ++row)
    EXPECT_EQ(console.screen.RowText(row), Row(expected[row - 5])) << "row " << row;
  EXPECT_EQ(console.screen.RowText(12),
            Row("------------------------[ Current Processing Status ]-----------------------"));
  // The frame has an empty text here; the whole row is written by the first ShowStatus, labels
  // included.
  EXPECT_EQ(console.screen.RowText(20), Row(""));
  EXPECT_EQ(console.screen.RowText(21),
            Row("------------------------[ Current Processing Comment ]----------------------"));
}

TEST_F(StatusScreenTest, SummaryInFastModeWithEverySettingTurned) {
  Settings& s = run.settings;
  // Flags are tested against zero, so -1 counts as set just as 1 does, and the backup text becomes
  // "No".
  s.DeleteOriginal = -1;
  s.ExpandMode = 0;
  s.HardTabWidth = 12;
  s.IndentElseCase = 0;
  s.IndentWidth = 40;
  // A number of zero or more is written with a leading blank, which the minus sign replaces: ": 0
  // " becomes ":-1 ".
  s.LabelIndent = -1;
  s.RemarkMode = -1;
  s.ContinueLongLines = -1;
  // N matches none of the letters U, L and C, so the text falls through to the one that depends on
  // fast mode.
  s.KeywordCase = s.LabelCase = s.VariableCase = "N";
  s.UntypedSuffix = "";
  run.state.flags.FastMode = 1;
  run.state.flags.XrefMode = 2;
  Paint();
  const char* expected[] = {
      "Formatting filename : PROG.BAS             Backup original file: No ",
      "Line handling       : Compressed           Hard TAB space width: 12 ",
      "Indent ELSE/CASE?   : No                   Width of tab spaces : 40 ",
      "BASIC Keywords case : Skipped - FAST mode! Position of Labels  :-1 ",
      "Variable case       : Skipped - FAST mode! 'REMark handling    : Remove",
      "Labels/SUBs/FNs case: Skipped - FAST mode! Continue_ long lines: Yes",
      "Unassigned variables: Skipped - FAST mode! Generate Cross Ref? : Yes",
  };
  for (int row = 5; row <= 11; ++row)
    EXPECT_EQ(console.screen.RowText(row), Row(expected[row - 5])) << "row " << row;
}

// Fast mode changes only the fallback text; a known letter or suffix keeps its own words. Each
// text is 21 characters wide, which after a 22-character label puts the right half of the summary
// at column 44.
TEST(StatusTexts, CaseAndTypeTexts) {
  EXPECT_EQ(CaseText("L", 0), "Lower case           ");
  EXPECT_EQ(CaseText("x", 0), "Not Changed          ");
  EXPECT_EQ(CaseText("", 1), "Skipped - FAST mode! ");
  EXPECT_EQ(CaseText("C", 1), "Capitalized          ");
  struct {
    const char* suffix;
    const char* text;
  } cases[] = {
      {"%", "% - Integer          "},  {"&", "& - Long Integer     "},
      {"&&", "&& - Quad Integer    "}, {"!", "! - Single Precision "},
      {"#", "# - Double Precision "},  {"##", "## - Extd Precision  "},
      {"N", "Not Changed          "},  {"", "Not Changed          "},
  };
  for (const auto& c : cases) EXPECT_EQ(TypeText(c.suffix, 0), c.text) << c.suffix;
  EXPECT_EQ(TypeText("%", 1), "% - Integer          ");
  EXPECT_EQ(TypeText("", 1), "Skipped - FAST mode! ");
}

TEST_F(StatusScreenTest, ALongSourceNamePushesTheRowRight) {
  // PadRight fills up to 21 characters but does not cut, so the right half starts at column 50
  // instead of 44.
  run.state.SourceName = "ABCDEFGHIJKLMNOPQRSTUVW.BAS";  // 27 characters
  Paint();
  EXPECT_EQ(console.screen.RowText(5), Row("Formatting filename : ABCDEFGHIJKLMNOPQRSTUVW.BAS"
                                           "Backup original file: Yes "));
}

TEST_F(StatusScreenTest, ANameTooLongForTheRowIsCutAtItsEnd) {
  run.state.SourceName = std::string(70, 'X') + ".BAS";
  Paint();
  // The label takes 22 of the 80 columns, leaving 58 for the name. Put drops the rest, which would
  // otherwise wrap and spoil row 6.
  EXPECT_EQ(console.screen.RowText(5), "Formatting filename : " + std::string(58, 'X'));
  EXPECT_EQ(Cells(6, 1, 22), "Line handling       : ");
}

TEST_F(StatusScreenTest, EveryValueStandsAtItsPlace) {
  Paint();
  StatusValues& v = run.status;
  // The counters get different values, so two places swapped in the table would show up.
  v.RemarksProcessed = 1;
  v.BytesRead = 1;
  v.FileLength = 3;
  v.LinesContinued = 2;
  v.LinesRead = 3;
  v.SubFnFound = 4;
  v.NewLineNumber = 5;
  v.KeywordsFound = 6;
  v.LabelsFound = 7;
  v.VariablesFound = 8;
  v.LabelsChanged = 9;
  // Ten digits from column 66 end at column 75. Of the six blanks that follow only five fit before
  // the right edge, so Put cuts the last one.
  v.OpenFilesFound = 2147483647;
  Show();
  EXPECT_EQ(console.screen.RowText(13),
            Row("Current Pass        : 1st                  Remarks Processed   : 1"));
  EXPECT_EQ(console.screen.RowText(14),
            Row("Percent Complete    : 33.33%               Lines Continued     : 2"));
  EXPECT_EQ(console.screen.RowText(15),
            Row("Current Line Number : 3                    Sub/Fn's Found      : 4"));
  EXPECT_EQ(console.screen.RowText(16),
            Row("New File Line Number: 5                    Keywords Found      : 6"));
  EXPECT_EQ(console.screen.RowText(17),
            Row("Labels Found        : 7                    Variables Found     : 8"));
  EXPECT_EQ(console.screen.RowText(18),
            Row("Labels Changed      : 9                    Opened Files Found  : 2147483647"));
  EXPECT_EQ(console.screen.RowText(19),
            Row("-------------------------[ Current Processing Time ]------------------------"));
  EXPECT_EQ(console.screen.RowText(20),
            Row("Time Process Started: 09:15:00.25          Current Process Time: 10:20:30.40"));
  EXPECT_EQ(Cells(22, 6, 51), " Grabbing Labels and $INCUDEd Sub/Fn's             ");
  EXPECT_EQ(console.screen.row, 23);
  EXPECT_EQ(console.screen.column, 1);
  // The remembered refresh time starts at -1000 ms, so the first call is due for a refresh at
  // once.
  EXPECT_EQ(console.refreshes, 1);
}

TEST_F(StatusScreenTest, ZerosAreShownToo) {
  Paint();
  // A length of 0 would count as fully read and show 100 percent. The zeros themselves are written
  // because the remembered counts start at -1.
  run.status.FileLength = 10;
  Show();
  EXPECT_EQ(console.screen.RowText(15),
            Row("Current Line Number : 0                    Sub/Fn's Found      : 0"));
  EXPECT_EQ(console.screen.RowText(14),
            Row("Percent Complete    : 0.00%                Lines Continued     : 0"));
}

TEST_F(StatusScreenTest, TheSpinnerTurnsAndTheCommentStays) {
  Paint();
  // ShowStatus writes the first field and turns the spinner afterwards, so call 0 shows the
  // initial field. With eight fields, call 8 shows it again.
  const int columns[] = {1, 2, 3, 4, 5, 4, 3, 2, 1, 2};
  const char glyphs[] = {'\xB3', '/', '\xC4', '\\', '\xB3', '/', '\xC4', '\\', '\xB3', '/'};
  for (int call = 0; call < 10; ++call) {
    Show();
    std::string field = Cells(22, 1, 5);
    std::string want(5, '\0');
    want[static_cast<size_t>(columns[call] - 1)] = glyphs[call];
    EXPECT_EQ(field, want) << "call " << call;
    // The comment is written by the first call only; this checks that the five-cell spinner field
    // never runs into it.
    EXPECT_EQ(Cells(22, 6, 10), " Grabbing ") << "call " << call;
  }
}

TEST(Spinner, StartsAsEightFieldsOfFiveCells) {
  std::string spinner = InitialSpinner();
  // Eight fields of five cells and seven blanks between them make 47. The last field therefore
  // starts at offset 42.
  ASSERT_EQ(spinner.size(), 47u);
  // The length is given because the unused cells are NUL characters, at which a plain C string
  // would end.
  EXPECT_EQ(spinner.substr(0, 6), std::string("\xB3\0\0\0\0 ", 6));
  EXPECT_EQ(spinner.substr(42), std::string("\0\\\0\0\0", 5));
}

struct PercentCase {
  long long bytes;
  long long length;
  const char* shown;  // row 14 from column 23, ten cells
};

TEST_F(StatusScreenTest, PercentComplete) {
  const PercentCase cases[] = {
      {0, 500, "0.00%     "},   {1, 3, "33.33%    "},     {2, 3, "66.67%    "},
      {1, 32, "3.12%     "},  // 3.125 exactly: the tie goes to the even digit
      {3, 32, "9.38%     "},  // 9.375 exactly
      {500, 500, "100.00%   "}, {520, 500, "100.00%   "},  // LF line ends counted as two bytes
      {0, 0, "100.00%   "},                                // an empty file
  };
  Paint();
  // The cases share one painted screen, so each also relies on the text before it being covered.
  // 520 of 500 is 104 percent and is clamped to 100; the share then equals the one shown and
  // nothing is rewritten.
  for (const PercentCase& c : cases) {
    run.status.BytesRead = c.bytes;
    run.status.FileLength = c.length;
    Show();
    EXPECT_EQ(Cells(14, 23, 10), c.shown) << c.bytes << " of " << c.length;
  }
}

TEST_F(StatusScreenTest, AFinishedPassShowsAHundredPercent) {
  Paint();
  BeginPass(run, "2nd", "Tabulating, Fixing Errors and Checking Labels    ", 1000);
  // Seven characters and two for the line end make 9 bytes of 1000, hence 0.90 percent.
  CountLine(run, "PRINT 1");
  ShowStatus(console, clock, run);
  EXPECT_EQ(Cells(14, 23, 10), "0.90%     ");
  EndPass(run);
  ShowStatus(console, clock, run);
  EXPECT_EQ(Cells(14, 23, 10), "100.00%   ");
  EXPECT_EQ(Cells(13, 23, 3), "2nd");
}

TEST_F(StatusScreenTest, AShrinkingValueLeavesNothingBehind) {
  Paint();
  run.status.LinesRead = 123456;
  run.status.BytesRead = run.status.FileLength = 10;
  Show();
  // The six blanks after a count cover the old digits: "7" and its blanks span seven cells, enough
  // for the six of 123456. The comment gets no such blanks and relies on the padding in its own
  // text.
  run.status.LinesRead = 7;
  run.status.BytesRead = 0;
  run.status.StatusComment = "Finished!                                        ";
  Show();
  EXPECT_EQ(Cells(15, 1, 43), "Current Line Number : 7" + std::string(20, ' '));
  EXPECT_EQ(Cells(14, 1, 43), "Percent Complete    : 0.00%" + std::string(16, ' '));
  EXPECT_EQ(Cells(22, 6, 75), " Finished!" + std::string(65, ' '));
}

TEST_F(StatusScreenTest, ARepaintedFrameOrAnotherConsoleGetsEveryValue) {
  Paint();
  run.status.LinesRead = 42;
  run.status.RemarksProcessed = 7;
  Show();
  // Repainting the frame wipes the 42 and forgets what was shown. Without that reset the next call
  // would find the value unchanged and leave the place empty.
  PaintSummary(console, run);
  EXPECT_EQ(Cells(15, 23, 2), "  ");
  Show();
  EXPECT_EQ(Cells(15, 23, 2), "42");
  EXPECT_EQ(Cells(13, 23, 3), "1st");
  EXPECT_EQ(Cells(20, 66, 11), "10:20:30.40");
  MemoryConsole other;
  // A console other than the remembered one also resets the memory, so all values are written
  // although none changed. This screen was never painted and has no frame, only what ShowStatus
  // writes.
  ShowStatus(other, clock, run);
  EXPECT_EQ(other.Text(15, 23, 2), "42");
  EXPECT_EQ(other.Text(13, 66, 1), "7");
  EXPECT_EQ(other.Text(22, 7, 8), "Grabbing");
  EXPECT_EQ(other.Text(20, 1, 22), "Time Process Started: ");
}

// A clock that counts how often it is read.
class CountingClock : public Clock {
 public:
  std::string TimeText() override {
    ++reads;
    return "10:20:30.40";
  }
  int reads = 0;
};

TEST_F(StatusScreenTest, TheClockIsReadAtMostOnceAHundredth) {
  Paint();
  CountingClock counting;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 2000; ++i) ShowStatus(console, counting, run);
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - start)
                     .count();
  // A span can touch one hundredth more at each end than it has whole ones: 25 ms starting at
  // millisecond 9 reach hundredths 0 to 3, which is four reads, or 25 / 10 + 2.
  EXPECT_LE(counting.reads, elapsed / 10 + 2);
  EXPECT_EQ(Cells(20, 66, 11), "10:20:30.40");
}

// A screen that, like the terminal, shows only what a refresh sends.
class RefreshOnlyConsole : public MemoryConsole {
 public:
  // Sends ShowStatus down its deferring branch between refreshes; the cells still work as in the
  // base class, so they can be compared.
  bool ShowsAtRefreshOnly() const override { return true; }
};

TEST_F(StatusScreenTest, ATerminalCaughtUpShowsWhatEveryCallWouldHaveWritten) {
  Paint();
  // Copied after painting, when the status memory is empty, so both runs begin with the same
  // values and nothing marked as shown.
  quillo::Run late_run = run;
  RefreshOnlyConsole late;
  PaintTitle(late, late_run);
  PaintSummary(late, late_run);
  for (quillo::Run* r : {&run, &late_run}) r->status.SpinnerText = InitialSpinner();
  // More calls than the spinner has fields, so that its turns go round.
  for (int call = 1; call <= 21; ++call) {
    for (quillo::Run* r : {&run, &late_run}) {
      r->status.LinesRead = call * 11;
      r->status.BytesRead = call * 100;
      r->status.FileLength = 1000;
      // The label changes while the late screen is likely to be between refreshes, so the change
      // must survive until the next painting.
      if (call == 4) r->status.PassLabel = "2nd";
    }
    Show();
    // The first call refreshes; later ones within 40 ms only add owed turns. If calls 2 to 11 all
    // do so, ten turns are owed, and as eight turns come full circle only two are made at call 12.
    ShowStatus(late, clock, late_run);
    // A pause lets the next call refresh with turns owed; the screens agree either way.
    if (call == 11) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Without this the late screen would still show its last refresh. It makes all owed turns but
  // one, paints, then makes the last, because a normal call also shows the field before turning
  // it.
  CatchUpStatus(late, clock, late_run);
  for (int row = 1; row <= kScreenRows; ++row)
    EXPECT_EQ(late.screen.RowText(row), console.screen.RowText(row)) << "row " << row;
  // Equal texts prove that no turn was lost or made twice while the turns were being deferred.
  EXPECT_EQ(late_run.status.SpinnerText, run.status.SpinnerText);
}

TEST(StatusScreenPlain, PaintsNothingAndLeavesTheSpinner) {
  quillo::Run run;
  run.status.SpinnerText = InitialSpinner();
  PlainConsole console;
  FixedClock clock("10:20:30.40");
  // The call returns before touching the run when the console is no screen, so the spinner keeps
  // its first field and no console is remembered.
  ShowStatus(console, clock, run);
  EXPECT_EQ(run.status.SpinnerText, InitialSpinner());
  EXPECT_EQ(run.status.shown.console, nullptr);
}

}  // namespace
}  // namespace quillo
