/*
 * Checks the naming rules as a chain, the way a run uses them: the filespec gives the source name,
 * and that name gives the backup and the report. A second test covers the letter case of inserted
 * extensions.
 */
#include "driver/names.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(Names, FollowTheClassicRules) {
  struct Case {
    const char* filespec;
    const char* source;
    const char* backup;
    const char* report;
  } cases[] = {
      {"PROG", "PROG.BAS", "PROG.BAK", "PROG.XRF"},
      {"PROG.TXT", "PROG.TXT", "PROG.BAK", "PROG.XRF"},
      {"PROG.BASIC", "PROG.BASIC", "PROG.BASIK", "PROG.XRF"},
      // A period in a directory name is not the file's.
      {"C:\\WORK.OLD\\PROG", "C:\\WORK.OLD\\PROG.BAS", "C:\\WORK.OLD\\PROG.BAK",
       "C:\\WORK.OLD\\PROG.XRF"},
      {"src.d/prog.bas", "src.d/prog.bas", "src.d/prog.bak", "src.d/prog.xrf"},
      {"A.B.C", "A.B.C", "A.BAK", "A.XRF"},
  };
  // A.B.C shows that the first period counts, not the last: everything after "A." is replaced.
  for (const Case& c : cases) {
    std::string source = SourceNameFor(c.filespec);
    EXPECT_EQ(source, c.source);
    EXPECT_EQ(BackupNameFor(source), c.backup);
    EXPECT_EQ(ReportNameFor(source), c.report);
  }
}

TEST(Names, InsertedLettersFollowTheCaseOfTheExtension) {
  EXPECT_EQ(BackupNameFor("prog.bas"), "prog.bak");
  EXPECT_EQ(ReportNameFor("prog.bas"), "prog.xrf");
  // The case is matched letter by letter: T, x, t turns BAK into Bak.
  EXPECT_EQ(BackupNameFor("Prog.Txt"), "Prog.Bak");
  EXPECT_EQ(BackupNameFor("PROG.BAS"), "PROG.BAK");
  EXPECT_EQ(BackupNameFor("Prog.BAK"), "Prog.BAK");  // a .BAK source: the names agree
}

}  // namespace
}  // namespace quillo
