/*
 * Checks how settings pass between record text, the Settings struct and the command line. Parse
 * tests read the fields back, format tests compare the exact text, and switch tests look at both
 * the changed fields and the text left over. Each call changes its Settings in place, so a test
 * that needs the defaults again makes a new object.
 */
#include "driver/settings.h"

#include <gtest/gtest.h>

#include "lines/line_helpers.h"

namespace quillo {
namespace {

TEST(ParseSettings, ReadsTheFactoryRecord) {
  Settings s;
  // Both start away from the factory values 2 and U, so their checks hold only if the parse
  // overwrites them.
  s.IndentWidth = 9;
  s.KeywordCase = "L";
  ParseSettings(kFactoryRecord, &s);
  EXPECT_EQ(s.HardTabWidth, 1);
  EXPECT_EQ(s.IndentElseCase, 1);
  EXPECT_EQ(s.ContinueLongLines, 0);
  EXPECT_EQ(s.ExpandMode, 1);
  EXPECT_EQ(s.DeleteOriginal, 0);
  EXPECT_EQ(s.IndentWidth, 2);
  EXPECT_EQ(s.RemarkMode, 0);
  EXPECT_EQ(s.LabelIndent, 0);
  EXPECT_EQ(s.KeywordCase, "U");
  EXPECT_EQ(s.LabelCase, "N");
  EXPECT_EQ(s.VariableCase, "C");
  EXPECT_EQ(s.UntypedSuffix, "%");
  EXPECT_EQ(s.SuffixEnabled, 1);
}

TEST(ParseSettings, ReadsWordsByPositionNotByColumn) {
  Settings s;
  ParseSettings("4 0 -1 0 1 8 -1 3 L U N N extra", &s);
  EXPECT_EQ(s.HardTabWidth, 4);
  EXPECT_EQ(s.ContinueLongLines, -1);
  EXPECT_EQ(s.IndentWidth, 8);
  EXPECT_EQ(s.RemarkMode, -1);
  EXPECT_EQ(s.LabelIndent, 3);
  EXPECT_EQ(s.KeywordCase, "L");
  EXPECT_EQ(s.UntypedSuffix, "");  // the record word N means no suffix
  EXPECT_EQ(s.SuffixEnabled, 0);
}

TEST(ParseSettings, KeepsWhatAShortRecordLeavesOut) {
  Settings s;
  s.VariableCase = "U";
  // VariableCase is the eleventh word and only two are given, so it keeps its U.
  ParseSettings(" 3 x", &s);
  EXPECT_EQ(s.HardTabWidth, 3);
  EXPECT_EQ(s.IndentElseCase, 0);  // a word that is no number reads as 0
  EXPECT_EQ(s.VariableCase, "U");
}

TEST(FormatSettings, WritesThreeCharactersPerNumber) {
  Settings s;
  // Each number takes two right-aligned cells and a blank, so 2 gives " 2 " and 40 below gives "40
  // ".
  EXPECT_EQ(FormatSettings(&s), " 1  1  0  1  0  2  0  0 U N C % ");
  s.UntypedSuffix = "&&";
  EXPECT_EQ(FormatSettings(&s), " 1  1  0  1  0  2  0  0 U N C &&");
  s.UntypedSuffix = "";
  EXPECT_EQ(FormatSettings(&s), " 1  1  0  1  0  2  0  0 U N C ");
  EXPECT_EQ(s.SuffixEnabled, 1);
  s.UntypedSuffix = "None";
  s.RemarkMode = -1;
  s.IndentWidth = 40;
  // Formatting also writes back: the four-character "None" is replaced by " N" in the struct
  // itself and the suffix is switched off.
  EXPECT_EQ(FormatSettings(&s), " 1  1  0  1  0 40 -1  0 U N C  N");
  EXPECT_EQ(s.UntypedSuffix, " N");
  EXPECT_EQ(s.SuffixEnabled, 0);
}

class Switches : public ::testing::Test {
 protected:
  std::string Apply(const char* tail) { return ProcessCommandLine(tail, &s, &f); }
  Settings s;
  RunFlags f;
};

TEST_F(Switches, NumericSwitchesInAnyCaseAndDirection) {
  for (const char* tail : {"/ind4", "/IND4", "-IND4"}) {
    Settings fresh;
    RunFlags flags;
    EXPECT_EQ(TrimBlanks(ProcessCommandLine(tail, &fresh, &flags)), "") << tail;
    EXPECT_EQ(fresh.IndentWidth, 4) << tail;
  }
}

TEST_F(Switches, NumbersInAnotherFormStayAsWords) {
  // The width is taken, yet the words stay in the result; only the plain form "-IND4" is cut out.
  EXPECT_EQ(Apply("/IND 4"), "-IND 4");
  EXPECT_EQ(s.IndentWidth, 4);
  Settings fresh;
  EXPECT_EQ(ProcessCommandLine("/IND04", &fresh, &f), "-IND04");
  EXPECT_EQ(fresh.IndentWidth, 4);
}

TEST_F(Switches, TheLaterSwitchOfTheTableWins) {
  // Both typed orders end at 0, because the fixed test order decides and not the place on the
  // line.
  Apply("/BAK+ /BAK-");
  EXPECT_EQ(s.DeleteOriginal, 0);
  Settings other;
  ProcessCommandLine("/BAK- /BAK+", &other, &f);
  EXPECT_EQ(other.DeleteOriginal, 0);
  Settings indent;
  ProcessCommandLine("/IEL+ /IEL-", &indent, &f);
  EXPECT_EQ(indent.IndentElseCase, -1);
}

TEST_F(Switches, TwoCharacterTypesComeBeforeTheirShortForms) {
  // If "-TYP&" were tested first, it would match inside "-TYP&&" and leave a stray "&".
  EXPECT_EQ(TrimBlanks(Apply("/TYP&&")), "");
  EXPECT_EQ(s.UntypedSuffix, "&&");
  Settings one;
  ProcessCommandLine("/TYP&", &one, &f);
  EXPECT_EQ(one.UntypedSuffix, "&");
  Settings none;
  ProcessCommandLine("/TYPN", &none, &f);
  // A switch stores the letter N itself, while the record word N is read as an empty suffix.
  EXPECT_EQ(none.UntypedSuffix, "N");
  EXPECT_EQ(none.SuffixEnabled, 0);
}

TEST_F(Switches, ASwitchTextInsideAFileNameCounts) {
  EXPECT_EQ(Apply("a-xl.bas"), "A.BAS");
  EXPECT_EQ(f.XrefMode, 1);
}

TEST_F(Switches, FastPrefixAndCrossReferenceOnly) {
  EXPECT_EQ(Apply("*prog /xxn"), "PROG ");
  EXPECT_EQ(f.FastMode, 1);
  EXPECT_EQ(f.XrefOnly, 1);
  EXPECT_EQ(f.XrefMode, 2);
}

TEST_F(Switches, UnknownSwitchesStay) {
  EXPECT_EQ(Apply("/FOO"), "-FOO");
  // The two blanks are those that stood after each removed switch.
  EXPECT_EQ(Apply("/ind4 /XL prog"), "  PROG");
}

TEST_F(Switches, WidthsStayWithinTheirRange) {
  Apply("/IND99 /TAB-5");
  EXPECT_EQ(s.IndentWidth, 40);
  EXPECT_EQ(s.HardTabWidth, 0);
}

}  // namespace
}  // namespace quillo
