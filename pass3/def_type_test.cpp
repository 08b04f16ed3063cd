#include "pass3/def_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillo {
namespace {

struct Case {
  std::string line;
  std::string expected;
};

void ExpectLetters(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(DefTypeLetters(c.line), c.expected) << c.line;
}

TEST(DefTypeLetters, WritesOutTheRanges) {
  ExpectLetters({
      {"DEFINT A-C, X", "% ABC, X"},
      {"defdbl d-f", "# DEF"},
      {"DEFSTR S", "$ S"},
      {"DEFQUD I-K,M-N", "&& IJK,MN"},
      {"DEFEXT A-B X", "## AB X"},
      {"DEFINT A-B, A-B", "% AB, AB"},
      {"DEFINT X-Z, A", "% XYZ, A"},
      {"  DEFINT   I-N  ", "%   IJKLMN"},
      // A colon right after the range goes with it.
      {"DEFLNG A-Z:", "& ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
  });
}

TEST(DefTypeLetters, KnowsEveryType) {
  ExpectLetters({
      {"DEFINT A", "% A"},
      {"DEFLNG A", "& A"},
      {"DEFQUD A", "&& A"},
      {"DEFSNG A", "! A"},
      {"DEFDBL A", "# A"},
      {"DEFEXT A", "## A"},
      {"DEFFIX A", "@ A"},
      {"DEFBCD A", "@@ A"},
      {"DEFSTR A", "$ A"},
      {"DEFFLX A", "$$ A"},
  });
}

TEST(DefTypeLetters, GivesNothingForOtherStatements) {
  ExpectLetters({
      {"DEFCUR A-Z", ""},
      {"DEF FNArea(R) = 3.14 * R * R", ""},
      {"DEFSEG = 0", ""},
      {"DEF", ""},
      {"", ""},
  });
}

TEST(DefTypeLetters, RunsByCharacterCode) {
  ExpectLetters({
      // A backward range claims nothing.
      {"DEFSNG Z-A", "!"},
      // The blank inside a run is left out; codes above 127 count unsigned.
      {"DEFINT \x1F-!", "% \x1F!"},
      {"DEFINT \xB0-\xB2", "% \xB0\xB1\xB2"},
  });
}

TEST(DefTypeLetters, TakesARangeWithoutEndAsTheLetterBeforeIt) {
  ExpectLetters({
      {"DEFINT A-", "% A"},
      {"DEFINT X, A-", "% X, A"},
      {"DEFINT -", "%"},
  });
}

TEST(DefTypeLetters, TakesLongAndOddLists) {
  std::string line = "DEFINT ";
  std::string expected = "% ";
  for (int i = 0; i < 200000; ++i) {
    line += "A-B,";
    expected += "AB,";
  }
  EXPECT_EQ(DefTypeLetters(line), expected);
  // An open literal: the splitter closes it for itself, the list stays as written.
  EXPECT_EQ(DefTypeLetters("DEFINT \"A-C"), "% \"A-C");
  EXPECT_EQ(DefTypeLetters(std::string("DEFINT \0-\1", 10)), std::string("% \0\1", 4));
}

}  // namespace
}  // namespace quillo
