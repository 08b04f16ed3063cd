#include "pass2/if_lines.h"

#include <gtest/gtest.h>

#include "lines/labels.h"

namespace quillo {
namespace {

using Lines = std::vector<std::string>;

// Line numbers are jump targets; so is the label Finish where it stands alone.
IfLineRules TestRules() {
  IfLineRules rules;
  rules.goto_text = "GOTO ";
  rules.is_jump_target = [](std::string_view word, bool alone) {
    return IsLineNumber(word) || (alone && word == "Finish");
  };
  return rules;
}

Lines Split(const char* line) {
  return IfLineStatements(line, TestRules());
}

TEST(IfLineStatements, CutsSingleLineIfsIntoBlocks) {
  struct Case {
    const char* line;
    Lines statements;
  } cases[] = {
      {"IF A THEN B", {"IF A THEN B"}},
      {"IF A THEN", {"IF A THEN"}},
      {"if a then", {"if a then"}},
      {"IF A THEN B ELSE C", {"IF A THEN", "B", "ELSE", "C", "END IF"}},
      {"IF A THEN B:C", {"IF A THEN", "B", "C", "END IF"}},
      {"IF A THEN IF B THEN C", {"IF A THEN", "IF B THEN C", "END IF"}},
      {"IF A THEN B ELSE IF C THEN D", {"IF A THEN", "B", "ELSEIF C THEN", "D", "END IF"}},
      {"X=1:IF A THEN B", {"X=1", "IF A THEN B"}},
      {"IF A THEN X=1:IF B THEN C", {"IF A THEN", "X=1", "IF B THEN C", "END IF"}},
      {"ELSE", {"ELSE"}},
      {"ELSE PRINT X", {"ELSE", "PRINT X"}},
      {"ELSE IF A THEN", {"ELSEIF A THEN"}},
      {"ELSEIF B THEN C", {"ELSEIF B THEN", "C"}},
      {"IF A THEN B ELSE IF C THEN", {"IF A THEN", "B", "ELSEIF C THEN"}},
      {"' IF A THEN B ELSE C", {"' IF A THEN B ELSE C"}},
      {"DATA THEN,ELSE", {"DATA THEN,ELSE"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.line), c.statements) << c.line;
}

TEST(IfLineStatements, NestsIfsWithTheirElses) {
  struct Case {
    const char* line;
    Lines statements;
  } cases[] = {
      {"IF A THEN IF B THEN C ELSE D ELSE E",
       {"IF A THEN", "IF B THEN", "C", "ELSE", "D", "END IF", "ELSE", "E", "END IF"}},
      {"IF A THEN IF B THEN C ELSE D",
       {"IF A THEN", "IF B THEN", "C", "ELSE", "D", "END IF", "END IF"}},
      {"IF A THEN B ELSE IF C THEN D ELSE E",
       {"IF A THEN", "B", "ELSEIF C THEN", "D", "ELSE", "E", "END IF"}},
      {"IF A THEN IF B THEN C ELSE D ELSEIF E THEN F",
       {"IF A THEN", "IF B THEN", "C", "ELSE", "D", "END IF", "ELSEIF E THEN", "F", "END IF"}},
      {"IF A THEN B ELSE IF C THEN D ELSE IF E THEN F",
       {"IF A THEN", "B", "ELSEIF C THEN", "D", "ELSEIF E THEN", "F", "END IF"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.line), c.statements) << c.line;
}

TEST(IfLineStatements, FindsMarkersAsWholeWordsOutsideLiterals) {
  struct Case {
    const char* line;
    Lines statements;
  } cases[] = {
      {"IF THENCE THEN ELSEWHERE=1", {"IF THENCE THEN ELSEWHERE=1"}},
      {"IF ENDIF2 THEN X", {"IF ENDIF2 THEN X"}},
      {"IF Z$=\"2\"THEN 100 ELSE 200",
       {"IF Z$=\"2\" THEN", "GOTO 100", "ELSE", "GOTO 200", "END IF"}},
      {"IF N&THEN X=1", {"IF N& THEN X=1"}},
      {"IF A=1THEN 100", {"IF A=1 THEN GOTO 100"}},
      {"IF A THEN PRINT \"ELSE\" ELSE B", {"IF A THEN", "PRINT \"ELSE\"", "ELSE", "B", "END IF"}},
      {"IF A$=\"THEN\" THEN B", {"IF A$=\"THEN\" THEN B"}},
      {"IF F(A THEN B) THEN C", {"IF F(A THEN B) THEN C"}},
      {"CASE ELSE:IF K$=\"S\" THEN D=.1:C=3",
       {"CASE ELSE", "IF K$=\"S\" THEN", "D=.1", "C=3", "END IF"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.line), c.statements) << c.line;
}

TEST(IfLineStatements, DropsTheColonAfterThen) {
  EXPECT_EQ(Split("IF A THEN:PSET (X,Y)"), Lines{"IF A THEN PSET (X,Y)"});
  EXPECT_EQ(Split("IF A THEN:B:C"), (Lines{"IF A THEN", "B", "C", "END IF"}));
  EXPECT_EQ(Split("IF A THEN B ELSE:C"), (Lines{"IF A THEN", "B", "ELSE", "C", "END IF"}));
}

TEST(IfLineStatements, PutsGotoBeforeABareTargetAfterThenOrElse) {
  struct Case {
    const char* line;
    Lines statements;
  } cases[] = {
      {"IF A THEN 100", {"IF A THEN GOTO 100"}},
      {"IF A THEN Finish", {"IF A THEN GOTO Finish"}},
      {"IF A THEN B ELSE Finish", {"IF A THEN", "B", "ELSE", "GOTO Finish", "END IF"}},
      // Not alone in its clause: a call.
      {"IF A THEN Finish:IF B THEN C", {"IF A THEN", "Finish", "IF B THEN C", "END IF"}},
      {"IF A THEN Finish:GOTO 280", {"IF A THEN", "Finish", "GOTO 280", "END IF"}},
      {"IF A THEN NOISE 0,15,.5:GOTO 280", {"IF A THEN", "NOISE 0,15,.5", "GOTO 280", "END IF"}},
      // A line number after THEN is a jump whatever follows.
      {"IF A THEN 100:PRINT", {"IF A THEN", "GOTO 100", "PRINT", "END IF"}},
      {"IF A THEN PRINT 10", {"IF A THEN PRINT 10"}},
      {"IF A THEN GOTO 100 ELSE 200", {"IF A THEN", "GOTO 100", "ELSE", "GOTO 200", "END IF"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.line), c.statements) << c.line;
}

// The list handed in keeps the statements of the line before: they are all replaced,
// and those a shorter line does not need are dropped.
TEST(IfLineStatements, ReplacesTheStatementsOfTheLineBefore) {
  struct Case {
    const char* line;
    Lines statements;
  } cases[] = {
      {"IF A THEN B ELSE C", {"IF A THEN", "B", "ELSE", "C", "END IF"}},
      {"IF A THEN B", {"IF A THEN B"}},
      {"IF LongCondition THEN PRINT X:PRINT Y",
       {"IF LongCondition THEN", "PRINT X", "PRINT Y", "END IF"}},
      {"ELSE", {"ELSE"}},
  };
  Lines kept = {"left from before"};
  for (const Case& c : cases) {
    IfLineStatements(c.line, TestRules(), false, &kept);
    EXPECT_EQ(kept, c.statements) << c.line;
  }
}

TEST(JoinElseIf, JoinsInAnyCaseOutsideLiterals) {
  struct Case {
    const char* line;
    const char* joined;
  } cases[] = {
      {"ELSE IF A", "ELSEIF A"},
      {"else if a", "ELSEIF a"},
      {"Else   iF a", "ELSEIF a"},
      {"PRINT \"ELSE IF\" ELSE IF", "PRINT \"ELSE IF\" ELSEIF"},
      {"ELSEWHERE IF", "ELSEWHERE IF"},
      {"ELSE IFFY", "ELSE IFFY"},
      {"ELSEIF", "ELSEIF"},
      // Long lines are searched sixteen places at a time: at the first place, on either
      // side of a block's edge, at the end.
      {"ELSE IF LongName12345 THEN", "ELSEIF LongName12345 THEN"},
      {"IF A THEN B=12 ELSE IF C THEN", "IF A THEN B=12 ELSEIF C THEN"},
      {"IF A THEN B = 1 ELSE IF C THEN", "IF A THEN B = 1 ELSEIF C THEN"},
      {"IF A THEN B = 12345 eLsE  iF", "IF A THEN B = 12345 ELSEIF"},
      {"IF A THEN B = 12345 ELSE PRINT", "IF A THEN B = 12345 ELSE PRINT"},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinElseIf(c.line), c.joined) << c.line;
}

TEST(IsIfLine, NeedsAThenOrElseMarker) {
  EXPECT_TRUE(IsIfLine("IF A THEN B"));
  EXPECT_TRUE(IsIfLine("ELSE"));
  EXPECT_TRUE(IsIfLine("ELSEIF X THEN"));
  EXPECT_TRUE(IsIfLine("if a then b"));
  EXPECT_TRUE(IsIfLine("Else"));
  EXPECT_FALSE(IsIfLine("CASE ELSE"));
  EXPECT_FALSE(IsIfLine("PRINT \"THEN\""));
  EXPECT_FALSE(IsIfLine("THENCE=ELSEWHERE"));
  EXPECT_FALSE(IsIfLine("IF A GOTO 100"));
}

// A marker is a whole word, or stands right after a number; the ELSE of CASE ELSE and
// words in literals or parentheses are none. The blocks a scan reads are sixteen places
// long, so some cases put a marker across a block's edge.
TEST(ScanIfText, FindsTheMarkerWords) {
  using K = IfMarker::Kind;
  struct Case {
    const char* line;
    std::vector<std::pair<K, size_t>> markers;
    bool then_at_end;
  } cases[] = {
      {"IF A THEN B", {{K::kThen, 5}}, false},
      {"if a then b else c", {{K::kThen, 5}, {K::kElse, 12}}, false},
      {"IF A=1THEN 100", {{K::kThen, 6}}, false},
      {"X=1.5ELSE", {{K::kElse, 5}}, false},
      {"IF A=.5THEN B", {}, false},
      {"IF XTHEN B", {}, false},
      {"IF THENX", {}, false},
      {"CASE ELSE", {}, false},
      {"CASE  ELSE", {}, false},
      {"CASE: ELSE X", {{K::kElse, 6}}, false},
      {"A: IF B THEN", {{K::kColonIf, 1}, {K::kThen, 8}}, true},
      {"IF B THEN  ", {{K::kThen, 5}}, true},
      {"1ELSEIF X THEN", {{K::kElseIf, 1}, {K::kThen, 10}}, true},
      {"XELSEIF", {}, false},
      {"X:ELSEIF", {{K::kElseIf, 2}}, false},
      {"PRINT \"THEN\" (ELSE) IF", {}, false},
      {"IF LONGNAME12345 THEN PRINT", {{K::kThen, 17}}, false},
      {"IF LONGNAME1234 THEN PRINT", {{K::kThen, 16}}, false},
      {"PRINT ABCDEFGH: IF X THEN", {{K::kColonIf, 14}, {K::kThen, 21}}, true},
  };
  for (const Case& c : cases) {
    const IfText t = ScanIfText(c.line);
    std::vector<std::pair<K, size_t>> markers;
    for (const IfMarker& m : t.markers) markers.emplace_back(m.kind, m.pos);
    EXPECT_EQ(markers, c.markers) << c.line;
    EXPECT_EQ(t.then_at_end, c.then_at_end) << c.line;
  }
}

// Long lines are searched for the tails of THEN and ELSE sixteen places at a time: a
// marker is found at the first place, on either side of a block's edge and in the last
// three characters.
TEST(IsIfLine, FindsAMarkerAnywhereInALongLine) {
  struct Case {
    const char* line;
    bool if_line;
  } cases[] = {
      {"THEN X = 1234567890", true},
      {"IF LongName12 THEN B", true},
      {"IF LongName123 THEN B", true},
      {"IF ABCDEFGHIJ THEN", true},
      {"IF A = 1234567890 THEN", true},
      {"x = 1234567890 : Else", true},
      {"IF A = B + C + D + E + F + G tHeN", true},
      {"IF A = B + C + D + E + F + G GOTO 100", false},
      {"PRINT A; B; C; D; E; F; G; H", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsIfLine(c.line), c.if_line) << c.line;
}

// Short lines are read from a copy sixteen places at a time too: a marker is found in
// the last three characters of a line of any length below a long line's.
TEST(IsIfLine, FindsAMarkerAtTheEndOfAShortLine) {
  struct Case {
    const char* line;
    bool if_line;
  } cases[] = {
      {"X:ELSE", true},
      {"IF A THEN", true},
      {"IF ABCDEFG THEN", true},
      {"IF ABCDEFGH THEN", true},
      {"IF ABCDEFGHI THEN", true},
      {"IF ABCDEFGHI THE", false},
      {"IF ABCDEFGHI HEN", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsIfLine(c.line), c.if_line) << c.line;
}

}  // namespace
}  // namespace quillo
