#include "pass1/pass1.h"

#include <gtest/gtest.h>

#include "lines/text.h"
#include "platform/memory_file_system.h"

namespace quillo {
namespace {

struct Collected {
  std::string labels;
  std::string routines;
  long long labels_found = 0;
};

Collected Pass1On(const std::string& source, MemoryFileSystem* fs = nullptr) {
  MemoryFileSystem empty;
  Run run;
  run.fs = fs ? fs : &empty;
  auto reader = MemoryReader(source);
  EXPECT_EQ(RunPass1(run, *reader).end, PassEnd::kDone);
  return {run.LabelNames.Text(), run.SubFnNames.Text(), run.status.LabelsFound};
}

TEST(Pass1, CollectsJumpTargetsAndLoneLabels) {
  Collected c =
      Pass1On("10 GOSUB 500\r\nPRINT \"x\"\r\nAgain:\r\nIF A THEN 10 ELSE Again\r\n500 RETURN\r\n");
  EXPECT_EQ(c.labels, " 500 AGAIN 10 ");
  EXPECT_EQ(c.labels_found, 3);
}

TEST(Pass1, DecidesWhichLinesNameLabels) {
  struct Case {
    const char* source;
    const char* labels;
  } cases[] = {
      {"Start:\n", " START "},
      {"Start: PRINT X\n", " "},  // collected only when something jumps to it
      {"GOTO 100\n", " 100 "},
      {"goto 100\n", " 100 "},     // branch words in any letter case
      {"20 goto 100\n", " 100 "},  // numbered: its own 20 is not collected
      {"ON ERROR GOTO 0\n", " "},
      {"ON ERROR GOTO Handler\n", " HANDLER "},
      {"ON ERROR GOTO 60: COM(1) OFF: ON ERROR GOTO 0\n", " 60 "},
      {"ON X GOSUB 10, 20, 30\n", " 10 20 30 "},
      {"IF X THEN ?\n", " "},
      {"100 PRINT X\n", " "},
      {"GOTO _\n  Done\n", " DONE "},
      {"GOTO Here\ngoto HERE\nGOSUB here\n", " HERE "},
      {"X = 1: Y = 2:\n", " "},
      {"GOTO DELAY\nDELAY:\n", " DELAY "},
      {"", " "},
      {"' GOTO 10\n", " "},
      {"X = Y + Z\n", " "},
      {"- 5 X\n", " 5 "},  // a line number of 0 is no own number: the 5 is collected
      {"a: b\n", " "},
      {"PRINT \"Rem\": Return 30\n", " 30 "},
      {"  Start:   ' top\n", " START "},
      {"Input:\n", " "},  // INPUT gets its blank: «INPUT :» is no label definition
      {"100:\n", " "},    // a line number alone is the line's own
      {"0:\n", " 0 "},
      {"1010 key$ = \"Score: \": X = 1\n", " "},
      {"1010\n", " "},
      {"1010 ' GOTO 20\n", " "},       // a remark behind the own number jumps nowhere
      {"1010 GOTO 20 ' x\n", " 20 "},  // code before the remark is searched
      {"0 ' GOTO 20\n", " "},
      {"IF A THEN X = 1 ELSE PRINT Y\n", " "},  // both clauses open statements
      {"IF A THEN X(1) = 2\n", " "},
      {"IF A THEN Done\n", " DONE "},
      {"IF A THEN Done ELSE X = 1\n", " DONE "},
      {"IF A THEN Done ELSE B$ = \"x\"\n", " DONE "},  // no label has a type mark
      {"IF A THEN B$ = \"x\" ELSE Done\n", " DONE "},
      {"  ELSEIF A THEN 20\n", " 20 "},  // the ELSE of ELSEIF opens nothing, its THEN does
      {"10 IF A THEN X = 1 ELSE 20\n", " 20 "},
      {"Again: IF A THEN X = 1\n", " AGAIN "},  // a scanned line marks its opening label
      {"10 GOSUB Part1\n", " PART1 "},
      {"10 GOTO 0\n", " "},
      {"GOTO Metadata\n", " "},  // the scan cuts its list at a DATA, even inside a name
  };
  for (const Case& c : cases) EXPECT_EQ(Pass1On(c.source).labels, c.labels) << c.source;
}

// ON lists and IF lines with jumps are the lines most often searched for labels.
TEST(Pass1, TakesTheTargetsOfJumpLists) {
  struct Case {
    const char* source;
    const char* labels;
  } cases[] = {
      {"10 ON X GOTO 20, 30, 0, 40\n", " 20 30 40 "},  // line 0 is no target
      {"ON X GOSUB Alpha, beta\n", " ALPHA BETA "},
      {"ON X GOTO 0\n", " "},
      {"ON b GOTO a, b\n", " B A "},  // the selector equals an item: marked first
      {"10 IF A = 20 THEN 20 ELSE 30\n", " 20 30 "},
      {"IF X20 = 1 THEN 20 ELSE 30\n", " 30 "},  // "20" stands before "=": a variable
      {"IF A < B THEN GOTO Done ELSE GOSUB 0\n", " DONE "},
      {"IF A <> B THEN CLS ELSE Again\n", " AGAIN "},  // a keyword opens a statement
      {"IF a >= 1 then goto 10 else 10\n", " 10 "},
      {"100 IF A > 5 THEN PRINT \"Over\"; A: GOTO 10\n", " 10 "},
      {"IF A > 5 THEN PRINT \"A-\": GOSUB A\n", " "},     // the "A-" in the text counts
      {"IF A > 5 THEN PRINT \"A -\": GOSUB A\n", " A "},  // its blank is kept there
      {"IF A = B THEN GOTO Metadata\n", " "},
      {"20 ELSEIF A = 1 THEN\n", " "},
  };
  for (const Case& c : cases) EXPECT_EQ(Pass1On(c.source).labels, c.labels) << c.source;
}

// A jump is found wherever it stands in a long line, not only at its start or end.
TEST(Pass1, FindsAJumpAtAnyPlaceOfALine) {
  for (int pad = 0; pad < 40; ++pad) {
    std::string source = "IF A THEN X" + std::string(pad, 'x') + " = 1 ELSE Y=2:GOTO 10\n";
    EXPECT_EQ(Pass1On(source).labels, " 10 ") << source;
  }
}

TEST(Pass1, RoutinesOfTheSourceAreCallsNotLabels) {
  Collected c = Pass1On(
      "DECLARE SUB SetScore ()\r\nIF Vegas THEN SetScore: BEEP\r\nSUB Bar(x)\r\nEND SUB\r\n");
  EXPECT_EQ(c.labels, " ");
  EXPECT_EQ(c.routines, "SETSCORE BAR() ");
}

// The labels that name routines are dropped once the program is read; the list is
// walked again only then, or when an entry makes the walk read it otherwise.
TEST(Pass1, DropsTheLabelsThatNameRoutines) {
  struct Case {
    const char* source;
    const char* labels;
  } cases[] = {
      {"SUB Bar\nIF A THEN Bar ELSE 20\n", " 20 "},
      {"SUB Bar\nIF A THEN Bar ELSE 20\nBar:\n", " BAR 20 "},  // a lone label stays
      {"SUB Bar\nIF A THEN 20 ELSE 30\n", " 20 30 "},
      // An entry that starts with DATA takes the rest of the list along: none is dropped.
      {"SUB Bar\nData1:\nIF A THEN Bar ELSE 20\n", " DATA1 BAR 20 "},
  };
  for (const Case& c : cases) EXPECT_EQ(Pass1On(c.source).labels, c.labels) << c.source;
}

MemoryFileSystem WithIncludes() {
  MemoryFileSystem fs;
  fs.files["UTIL.BI"] =
      "DECLARE SUB Foo (a AS INTEGER)\r\nDECLARE FUNCTION Calc% (n)\r\n"
      "'$INCLUDE: 'more.bi'\r\nSUB Bar(x)\r\nEND SUB\r\nCALL Foo\r\n";
  fs.files["more.bi"] = "FUNCTION Tally&\r\n";
  return fs;
}

// An include line is told wherever its "$" stands in the line, at either side of
// sixteen characters.
TEST(Pass1, FindsAnIncludeAtAnyPlaceOfALine) {
  for (int pad = 0; pad < 40; ++pad) {
    const std::string blanks(static_cast<size_t>(pad), ' ');
    MemoryFileSystem fs = WithIncludes();
    EXPECT_EQ(Pass1On(blanks + "'$INCLUDE: 'UTIL.BI'\r\n", &fs).routines, "FOO CALC% TALLY& BAR() ")
        << pad;
  }
}

TEST(Pass1, ReadsTheRoutinesOfIncludeFilesInFileOrder) {
  for (const char* line : {"$INCLUDE \"UTIL.BI\"", "'$INCLUDE: 'util.bi'",
                           "REM $INCLUDE: 'UTIL.BI'", "10 '$INCLUDE: 'util.bi'"}) {
    MemoryFileSystem fs = WithIncludes();
    Collected c = Pass1On(std::string(line) + "\r\n", &fs);
    EXPECT_EQ(c.routines, "FOO CALC% TALLY& BAR() ") << line;
    EXPECT_EQ(c.labels, " ") << line;
  }
}

TEST(Pass1, SearchesQuincThenInclude) {
  MemoryFileSystem fs;
  fs.files["/inc/b/LIB.BI"] = "SUB FromInclude\r\n";
  fs.files["/inc/a/LIB.BI"] = "SUB FromQuinc\r\n";
  fs.environment["QUINC"] = "\\inc\\a";
  fs.environment["INCLUDE"] = "/inc/b";
  EXPECT_EQ(Pass1On("'$INCLUDE: 'LIB.BI'\r\n", &fs).routines, "FROMQUINC ");
  fs.environment.erase("QUINC");
  EXPECT_EQ(Pass1On("'$INCLUDE: 'LIB.BI'\r\n", &fs).routines, "FROMINCLUDE ");
  // A name with a directory is not searched for.
  EXPECT_EQ(Pass1On("'$INCLUDE: 'X\\LIB.BI'\r\n", &fs).routines, "");
}

TEST(Pass1, EndsIncludesThatIncludeEachOther) {
  MemoryFileSystem fs;
  fs.files["A.BI"] = "SUB InA\r\n'$INCLUDE: 'B.BI'\r\n";
  fs.files["B.BI"] = "SUB InB\r\n'$INCLUDE: 'A.BI'\r\n'$INCLUDE: 'B.BI'\r\n";
  EXPECT_EQ(Pass1On("'$INCLUDE: 'A.BI'\r\n", &fs).routines, "INA INB ");
  fs.directories.insert("DIR.BI");
  EXPECT_EQ(Pass1On("'$INCLUDE: 'DIR.BI'\r\n", &fs).routines, "");
}

TEST(Pass1, KeepsTheQuirksOfIncludeLines) {
  MemoryFileSystem fs;
  fs.files["Q.BI"] = "   SUB Foo\r\nSUBTOTAL = 5\r\nEND SUB\r\nSUB Foo\r\n";
  EXPECT_EQ(Pass1On("$INCLUDE \"Q.BI\"\r\n", &fs).routines, "SUB = FOO ");
}

}  // namespace
}  // namespace quillo
