/*
 * Exercises the pass that reads BASIC source and writes a cross reference, either by label (mode
 * 1) or by symbol (mode 2). The fixture feeds a source string through an in-memory reader and
 * writer, then splits the output into lines that the tests compare whole. Settings, name lists and
 * status live in one shared run object, so a test fills them in before it starts the pass. A
 * counting host stands in for the screen and keyboard and can stop the pass at a chosen poll.
 */
#include "xref/xref.h"

#include <gtest/gtest.h>

#include "platform/memory_file_system.h"

namespace quillo {
namespace {

using Lines = std::vector<std::string>;

const char kTitle[] = "Larkspur Basic Formatter - Cross Reference Generation - Version 1.3";
const char kBySymbol[] = "Symbol Name          Source code line number(s) where it was found";
const char kByLabel[] = "Label Name              Symbol(s) found before next label";
const char kRule[] =
    "----------------------- ------------------------------------------------------";

// Pads a name to the 20-column first field of a table row. The name may have at most 20
// characters, since the unsigned subtraction would otherwise wrap to a huge count.
std::string Field(const std::string& name) {
  return name + std::string(20 - name.size(), ' ');
}

std::string Group(char letter) {
  return "-[ " + std::string(1, letter) + " ]" + std::string(71, '-');
}

// A wrapped summary line: four blanks and a piece filled to 70 characters.
std::string Wrapped(const std::string& piece) {
  return "    " + piece + std::string(70 - piece.size(), ' ');
}

// Counts the status calls and presses Esc at a given poll.
class Host : public PassHost {
 public:
  explicit Host(int esc_at_poll = -1) : esc_at_poll_(esc_at_poll) {}
  void ShowStatus() override { ++shown; }
  // The count rises before the comparison, so polls are numbered from 1 and the default of -1
  // never matches.
  bool EscPressed() override { return ++polls == esc_at_poll_; }
  int shown = 0;
  int polls = 0;

 private:
  int esc_at_poll_;
};

struct Report {
  PassResult result;
  Lines lines;
};

class XrefTest : public ::testing::Test {
 protected:
  // The run keeps only a pointer, so a test may assign a new Host to host_: the address stays the
  // same while the counters restart at zero.
  XrefTest() { run_.host = &host_; }

  Report CrossReference(int mode, const std::string& source) {
    run_.state.flags.XrefMode = mode;
    auto reader = MemoryReader(source);
    std::string text;
    auto writer = MemoryWriter(&text);
    Report report{RunCrossReference(run_, *reader, *writer), {}};
    // The text is split only after the writer is finished. Characters after the last CR LF would
    // not become a line, so each expected line also proves its terminator.
    writer->Finish();
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      report.lines.push_back(text.substr(start, end - start));
    return report;
  }

  Lines Table(int mode, const std::string& source) {
    Lines lines = CrossReference(mode, source).lines;
    // By label the heading takes two lines, names and rule, by symbol just one. The offset fits
    // only runs with empty name lists, because a summary would push the heading down.
    size_t heading = mode == 1 ? 5 : 4;  // title, two empty lines, the heading
    EXPECT_GE(lines.size(), heading);
    // A failed EXPECT_GE does not stop the test, so the minimum keeps the start iterator within a
    // short report.
    return Lines(lines.begin() + std::min(heading, lines.size()), lines.end());
  }

  quillo::Run run_;
  Host host_;
};

TEST(LineSymbols, AWholeLineRemarkHasNoSymbols) {
  struct Case {
    const char* line;
    const char* symbols;
  } cases[] = {
      {"REM x", ""},
      {"   rem x = 1", ""},
      {"REM", ""},
      {"' x", ""},
      {"REM $INCLUDE: 'LIB.BI'", ""},
      {"X = 1 ' note", "X"},
      {"X = 1: REM note", "X"},
      {"PRINT \"REM\"; Y", "Y"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LineSymbols(c.line), c.symbols) << c.line;
}

// Start: is followed by a remark on its line, so it opens no row and is listed as a symbol under
// NO LABEL:, while Main: stands alone and does open one. A occurs twice in its statement but is
// listed once, and the parameter T% is left out.
TEST_F(XrefTest, ByLabelListsWhatFollowsEachLabel) {
  EXPECT_EQ(Table(1,
                  "FOR I = 1 TO N: PRINT INDEX\r\n"
                  "REM x\r\n"
                  "Start: ' begin\r\n"
                  "A = A + 1\r\n"
                  "Main:\r\n"
                  "' note\r\n"
                  "X = 1: REM note _\r\n"
                  "Y = 2\r\n"
                  "SUB Show (T%)\r\n"
                  "END SUB\r\n"),
            (Lines{Field("NO LABEL:") + "    A, I, INDEX, N, Start:", Field("Main:") + "    X, Y",
                   Field("SUB:Show") + "    "}));
}

TEST_F(XrefTest, AStatementContinuedWithUnderscoreCountsOnItsLastLine) {
  EXPECT_EQ(Table(2,
                  "X = 1 + _\r\n"
                  "    Y\r\n"
                  "Z = 2 ' not continued _\r\n"
                  "W = 3\r\n"
                  "PRINT \"a\t_\r\n"
                  "V = 4\r\n"),
            (Lines{Group('V'), Field("V") + "    6", Group('W'), Field("W") + "    4", Group('X'),
                   Field("X") + "    2", Group('Y'), Field("Y") + "    2", Group('Z'),
                   Field("Z") + "    3"}));
}

TEST_F(XrefTest, TabsAreExpandedBeforeTheLineIsJudged) {
  run_.settings.HardTabWidth = 2;
  EXPECT_EQ(
      Table(1, "SUB\tShow\r\nPRINT\tX\r\nTop:\t\r\n"),
      (Lines{Field("NO LABEL:") + "    ", Field("SUB:Show") + "    X", Field("Top:") + "    "}));
}

TEST_F(XrefTest, ACrossReferenceOnlyRunHasNoSummary) {
  EXPECT_EQ(CrossReference(2, "X = 1\r\n").lines,
            (Lines{kTitle, "", "", kBySymbol, Group('X'), Field("X") + "    1"}));
  EXPECT_EQ(CrossReference(1, "").lines,
            (Lines{kTitle, "", "", kByLabel, kRule, Field("NO LABEL:") + "    "}));
}

// The "?" entries and the lone "()" are neither counted nor listed. Labels sort by their raw text,
// 100, 20, DONE, and numeric ones get the Lab prefix afterwards; sorted with the prefix, DONE
// would come first. Name$ is merged into the symbol listing, but the count of 3 covers
// VariableList alone.
TEST_F(XrefTest, TheSummaryCountsAndSortsEachList) {
  run_.LabelNames.SetText(" 100 ? 20 DONE ");
  run_.SubFnNames.SetText("? FOO () BAR() ");
  run_.VariableList.SetText("? Total A$ ? ? Count ");
  run_.StringVarList.SetText(" Name$ ");
  EXPECT_EQ(CrossReference(2, "").lines, (Lines{
                                             kTitle,
                                             "",
                                             "Labels Found: 3 ",
                                             Wrapped("Lab100, Lab20, DONE"),
                                             "",
                                             "SUB's and FUNCTION's used: 2 ",
                                             Wrapped("BAR(), FOO"),
                                             "",
                                             "Symbols used: 3 ",
                                             Wrapped("A$, Count, Name$, Total"),
                                             "",
                                             kBySymbol,
                                         }));
}

// The empty line that closes the label section stays even without labels, hence two empty lines
// after the title.
TEST_F(XrefTest, AnEmptyListHasNoSection) {
  run_.LabelNames.SetText(" ");
  run_.SubFnNames.SetText(" FOO ");
  run_.StringVarList.SetText(" Name$ ");  // listed only with the symbols
  EXPECT_EQ(CrossReference(1, "").lines,
            (Lines{kTitle, "", "", "SUB's and FUNCTION's used: 1 ", Wrapped("FOO"), "", kByLabel,
                   kRule, Field("NO LABEL:") + "    "}));
}

TEST_F(XrefTest, LongSummaryListsWrapAtSeventyCharacters) {
  std::string names;
  // The zero padding makes text order equal number order. Ten names of 5 characters with nine
  // separators and a final comma take 50 + 18 + 1 = 69 characters, so the next blank is the 70th.
  for (int i = 1; i <= 20; ++i) names += (i < 10 ? "Var0" : "Var") + std::to_string(i) + " ";
  run_.VariableList.SetText(names);
  // The cut falls at the blank after «Var10,» (position 70 of 71), whose comma stays.
  EXPECT_EQ(CrossReference(2, "").lines,
            (Lines{kTitle, "", "", "Symbols used: 20 ",
                   Wrapped("Var01, Var02, Var03, Var04, Var05, Var06, Var07, Var08, Var09, Var10,"),
                   Wrapped("Var11, Var12, Var13, Var14, Var15, Var16, Var17, Var18, Var19, Var20"),
                   "", kBySymbol}));
}

TEST_F(XrefTest, SetsTheStatusOfTheFourthPass) {
  // A stale count shows that the pass restarts LinesRead instead of adding to it. Each source line
  // is 5 characters plus CR LF, which gives 14 bytes for two.
  run_.status.LinesRead = 99;
  Report report = CrossReference(2, "A = 1\r\nB = 2\r\n");
  EXPECT_EQ(report.result.end, PassEnd::kDone);
  EXPECT_EQ(run_.status.PassLabel, "4th");
  EXPECT_EQ(run_.status.StatusComment, "Generating Cross Reference file                  ");
  EXPECT_EQ(run_.status.LinesRead, 2);
  EXPECT_EQ(run_.status.FileLength, 14);
  EXPECT_EQ(run_.status.BytesRead, 14);
  EXPECT_GT(host_.shown, 2);
}

TEST_F(XrefTest, EscEndsTheSummaryOrTheScan) {
  run_.LabelNames.SetText(" A B ");
  host_ = Host(1);  // at the first summary line
  EXPECT_EQ(CrossReference(1, "X = 1\r\n").result.end, PassEnd::kEscaped);

  run_.LabelNames.SetText(" ");
  host_ = Host(3);  // at the third source line
  Report report = CrossReference(2, "X = 1\r\nY = 2\r\nZ = 3\r\nW = 4\r\n");
  EXPECT_EQ(report.result.end, PassEnd::kEscaped);
  EXPECT_EQ(run_.status.LinesRead, 3);
}

// Mode 0 ends normally without even a title line.
TEST_F(XrefTest, WithoutACrossReferenceNothingIsWritten) {
  Report report = CrossReference(0, "X = 1\r\n");
  EXPECT_EQ(report.result.end, PassEnd::kDone);
  EXPECT_EQ(report.lines, Lines{});
}

class FailingReader : public LineReader {
 public:
  bool ReadLine(std::string* line) override {
    // Delivers two lines, then returns false as an ordinary end of input would; the non-empty
    // Error() marks it as a failure.
    if (lines_-- <= 0) return false;
    *line = "X = 1";
    return true;
  }
  const std::string& Error() const override { return error_; }
  uint64_t Size() const override { return 100; }

 private:
  int lines_ = 2;
  std::string error_ = "read error";
};

TEST_F(XrefTest, AReadErrorFailsThePass) {
  // Sets the mode by hand because the fixture's helper builds its own reader from a string.
  run_.state.flags.XrefMode = 2;
  FailingReader source;
  std::string text;
  auto report = MemoryWriter(&text);
  PassResult result = RunCrossReference(run_, source, *report);
  EXPECT_EQ(result.end, PassEnd::kFailed);
  EXPECT_EQ(result.error, "read error");
}

}  // namespace
}  // namespace quillo
