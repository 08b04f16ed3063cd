// The modern options as editors and CI use them: they write nothing, speak through
// their exit codes and standard output, and leave the classic command line alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/program_runner.h"

namespace quillo::testing {
namespace {

using Names = std::vector<std::string>;

class ModernCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("clean.bas", "END\r\n");
    dir.Write("dirty.bas", "end\n");
  }
  // No variables are added, so TERM stays unset, and without `input` the program reads an empty
  // file as standard input.
  ProgramRun Run(const Names& args, const std::string& input = "") {
    return RunProgram(QUILLO_BINARY, args, dir.path(), {}, input);
  }
  // Comparing the whole list of names also catches a backup or work file left behind, which the
  // two text checks would miss.
  void ExpectFilesUntouched() {
    EXPECT_EQ(dir.Names(), (Names{"clean.bas", "dirty.bas"}));
    EXPECT_EQ(dir.Read("clean.bas"), "END\r\n");
    EXPECT_EQ(dir.Read("dirty.bas"), "end\n");
  }
  ScratchDir dir;
};

TEST_F(ModernCli, CheckNamesTheFilesThatWouldChange) {
  ProgramRun run = Run({"--check", "clean.bas", "dirty"});
  EXPECT_EQ(run.exit_code, 1);
  // The argument was "dirty", yet the report gives the name with its extension as it stands in the
  // directory.
  EXPECT_EQ(run.out, "dirty.bas\n");
  EXPECT_EQ(run.err, "");
  ExpectFilesUntouched();
  ProgramRun none = Run({"--check", "clean"});
  EXPECT_EQ(none.exit_code, 0);
  EXPECT_EQ(none.out, "");
}

TEST_F(ModernCli, CheckTakesTheClassicSwitches) {
  // Keywords in lower case: now the upper-case file would change.
  ProgramRun run = Run({"--check", "/KEYL", "/TYPN", "clean.bas"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "clean.bas\n");
  ExpectFilesUntouched();
}

TEST_F(ModernCli, DiffShowsWhatFormattingWouldChange) {
  ProgramRun run = Run({"--diff", "dirty.bas", "clean.bas"});
  EXPECT_EQ(run.exit_code, 1);
  // The lines keep their own ends: the old one stops at "\n", the new one carries "\r\n". The
  // clean file adds nothing to the output.
  EXPECT_EQ(run.out, "--- dirty.bas\n+++ dirty.bas\n@@ -1 +1 @@\n-end\n+END\r\n");
  ExpectFilesUntouched();
}

TEST_F(ModernCli, StdoutFiltersAFileOrStandardInput) {
  ProgramRun file = Run({"--stdout", "dirty.bas"});
  // Unlike --check and --diff, a difference is no reason for exit code 1 here.
  EXPECT_EQ(file.exit_code, 0);
  EXPECT_EQ(file.out, "END\r\n");
  ProgramRun input = Run({"--stdout", "-"}, "print x\n");
  EXPECT_EQ(input.exit_code, 0);
  EXPECT_EQ(input.out, "PRINT X%\r\n");  // the factory settings give untyped names "%"
  ExpectFilesUntouched();
}

TEST_F(ModernCli, TakesPathsAsTheyStand) {
  // The extra directory changes the list of names, so ExpectFilesUntouched would fail in this
  // test.
  mkdir(dir.File("src").c_str(), 0700);
  dir.Write("src/prog.bas", "end\n");
  ProgramRun run = Run({"--check", "src/prog.bas"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "src/prog.bas\n");
}

TEST_F(ModernCli, ReportsErrorsWithExitCodeTwo) {
  struct Case {
    Names args;
    const char* message;
  } cases[] = {
      {{"--check", "missing"}, "MISSING.BAS was not found"},
      {{"--bogus", "clean"}, "unknown option --bogus"},
      {{"--check", "--diff", "clean"}, "choose one of"},
      {{"--stdout", "clean", "dirty"}, "one file at a time"},
      {{"--check"}, "no file given"},
  };
  for (const Case& c : cases) {
    ProgramRun run = Run(c.args);
    EXPECT_EQ(run.exit_code, 2) << c.message;
    // Part of the message is enough, but standard output must stay empty so that a caller never
    // takes an error for a result.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  ExpectFilesUntouched();
}

TEST_F(ModernCli, HelpAndVersion) {
  ProgramRun help = Run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("--check"), std::string::npos);
  EXPECT_NE(help.out.find("quillo /?"), std::string::npos);
  ProgramRun version = Run({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  // The first 19 characters reach up to and including the blank after "1.3"; what follows is left
  // open.
  EXPECT_EQ(version.out.substr(0, 19), "quillo Version 1.3 ");
}

TEST_F(ModernCli, RunsBesideAClassicRunInTheSameDirectory) {
  int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);  // as a classic run holds it
  ProgramRun run = Run({"--check", "dirty"});
  // The lock is held until the run has ended; closing sooner would let --check pass without
  // meeting it.
  close(fd);
  EXPECT_EQ(run.exit_code, 1);
  ExpectFilesUntouched();
}

}  // namespace
}  // namespace quillo::testing
