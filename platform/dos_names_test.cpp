/*
 * Checks drive and separator conversion, wildcard matching and the choice of one directory entry,
 * on plain strings and lists without a file system behind them.
 */
#include "platform/dos_names.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(DosNames, MapToPosixPaths) {
  EXPECT_EQ(DosToPosixPath("C:\\LIB\\UTIL.BI"), "/LIB/UTIL.BI");
  EXPECT_EQ(DosToPosixPath("UTIL.BI"), "UTIL.BI");
  // Without a backslash after the colon the name stays relative, so no leading "/" appears.
  EXPECT_EQ(DosToPosixPath("D:UTIL.BI"), "UTIL.BI");
  EXPECT_EQ(DosToPosixPath("sub\\a.bas"), "sub/a.bas");
}

TEST(DosNames, WildcardsMatchWithoutRegardToCase) {
  EXPECT_TRUE(WildcardMatch("QUILLO*.EXE", "quillo13.exe"));
  EXPECT_TRUE(WildcardMatch("QUILLO*", "quillo"));
  EXPECT_TRUE(WildcardMatch("A?C", "abc"));
  // "?" takes exactly one character, so "ac" has none left for it.
  EXPECT_FALSE(WildcardMatch("A?C", "ac"));
  EXPECT_FALSE(WildcardMatch("*.BAS", "prog.bak"));
}

TEST(DosNames, PreferTheExactNameAndRefuseTwoCaseMatches) {
  std::string chosen;
  EXPECT_EQ(MatchEntry("PROG.BAS", {"PROG.BAS", "prog.bas"}, &chosen), Lookup::kFound);
  EXPECT_EQ(chosen, "PROG.BAS");
  EXPECT_EQ(MatchEntry("PROG.BAS", {"Prog.bas", "prog.bas"}, &chosen), Lookup::kAmbiguous);
  EXPECT_EQ(MatchEntry("PROG.BAS", {"other", "prog.bas"}, &chosen), Lookup::kFound);
  EXPECT_EQ(chosen, "prog.bas");
  // Two entries match, yet a pattern is not ambiguous: the first in sorted order wins.
  EXPECT_EQ(MatchEntry("P*.BAS", {"a.bas", "pa.bas", "pb.bas"}, &chosen), Lookup::kFound);
  EXPECT_EQ(chosen, "pa.bas");
  EXPECT_EQ(MatchEntry("X.BAS", {"a.bas"}, &chosen), Lookup::kNotFound);
}

}  // namespace
}  // namespace quillo
