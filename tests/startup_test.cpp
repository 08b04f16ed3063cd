// The start of a run as a user meets it: which file is taken, what is reported when it
// cannot be, and the settings record inside the executable.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "tests/program_runner.h"

namespace quillo::testing {
namespace {

using Names = std::vector<std::string>;

TEST(Startup, AMissingSourceIsReportedWithExitCodeOne) {
  ScratchDir dir;
  ProgramRun run = RunProgram(QUILLO_BINARY, {"prog"}, dir.path());
  EXPECT_EQ(run.exit_code, 1);
  // The name is reported in capitals with ".BAS" added, though the argument was "prog". Here a
  // missing file gives exit code 1; --check gives 2 for the same case.
  EXPECT_EQ(run.err, "PROG.BAS was not found.\n");
  EXPECT_EQ(dir.Names(), Names{});
}

TEST(Startup, AnUnknownSwitchBecomesTheFileSpec) {
  ScratchDir dir;
  ProgramRun run = RunProgram(QUILLO_BINARY, {"/FOO"}, dir.path());
  EXPECT_EQ(run.exit_code, 1);
  // The slash comes back as "-" and the extension is added, so "/FOO" is reported as "-FOO.BAS".
  EXPECT_EQ(run.err, "-FOO.BAS was not found.\n");
}

TEST(Startup, TheSourceIsFoundInAnyLetterCase) {
  ScratchDir dir;
  dir.Write("prog.bas", "PRINT 1\r\n");
  ProgramRun run = RunProgram(QUILLO_BINARY, {"prog"}, dir.path());
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The lower-case file keeps its name: the run must not leave the result under a name in capitals
  // instead.
  EXPECT_TRUE(dir.Exists("prog.bas"));
}

TEST(Startup, ADirectoryIsNoSource) {
  ScratchDir dir;
  mkdir(dir.File("prog.bas").c_str(), 0700);
  ProgramRun run = RunProgram(QUILLO_BINARY, {"prog"}, dir.path());
  // The name is found but cannot be used, which gives 2 and not the 1 of a missing file.
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("is a directory"), std::string::npos) << run.err;
  EXPECT_EQ(dir.Names(), Names{"prog.bas"});
}

TEST(Startup, TwoFilesThatDifferOnlyInCaseAreRefused) {
  ScratchDir dir;
  dir.Write("prog.bas", "A = 1\r\n");
  dir.Write("Prog.bas", "B = 2\r\n");
  ProgramRun run = RunProgram(QUILLO_BINARY, {"prog"}, dir.path());
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("more than one file"), std::string::npos) << run.err;
  // Neither file is chosen for the user, so both must keep their text.
  EXPECT_EQ(dir.Read("prog.bas"), "A = 1\r\n");
  EXPECT_EQ(dir.Read("Prog.bas"), "B = 2\r\n");
  EXPECT_EQ(dir.Names(), (Names{"Prog.bas", "prog.bas"}));
}

TEST(Startup, OnlySwitchesShowTheHelp) {
  ScratchDir dir;
  // An empty list, a list of switches alone and a lone "*" all end with exit code 0 and no error.
  for (auto args : {Names{}, Names{"/XL", "/REMI"}, Names{"*"}}) {
    ProgramRun run = RunProgram(QUILLO_BINARY, args, dir.path());
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
  }
}

TEST(Startup, TheSettingsRecordAppearsOnceInTheExecutable) {
  std::ifstream in(QUILLO_BINARY, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The character 177 is added from a cast, as the marker is compared byte by byte and must hold
  // that single byte.
  const std::string marker = std::string("QX") + static_cast<char>(177);
  size_t first = bytes.find(marker);
  ASSERT_NE(first, std::string::npos);
  // The search goes on one byte after the first hit; a second hit would leave it unclear which
  // place holds the settings.
  EXPECT_EQ(bytes.find(marker, first + 1), std::string::npos);
  // The record starts right after the three marker bytes. Its 33 characters are eight numbers of
  // width three, which make 24, and nine more with four single characters between blanks.
  EXPECT_EQ(bytes.substr(first + 3, 33), "  1  1  0  1  0  2  0  0 U N C % ");
}

}  // namespace
}  // namespace quillo::testing
