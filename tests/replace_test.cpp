// Putting the formatted text in place of the source: the backup, the permissions, links,
// other file systems, and every failure leaving the source as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/program_runner.h"

namespace quillo::testing {
namespace {

using Names = std::vector<std::string>;

// A source whose formatted text differs from it only in its line end.
const char kSource[] = "END\n";
const char kFormatted[] = "END\r\n";

mode_t ModeOf(const std::string& path) {
  struct stat st;
  // stat follows links, so the mode is that of the target. A missing file gives 0, which fails a
  // comparison with a real mode.
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(Replace, KeepsTheOldTextAsBackupAndReplacesAnOlderBackup) {
  ScratchDir dir;
  dir.Write("prog.bas", kSource);
  dir.Write("prog.bak", "older backup\r\n");
  ProgramRun run = RunProgram(QUILLO_BINARY, {"PROG"}, dir.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(dir.Read("prog.bas"), kFormatted);
  // The backup holds the text from before this run; the older backup is gone, not kept under
  // another name.
  EXPECT_EQ(dir.Read("prog.bak"), kSource);
  EXPECT_EQ(dir.Names(), (Names{"prog.bak", "prog.bas"}));
}

TEST(Replace, KeepsNoBackupWhenTheOriginalIsToBeDeleted) {
  ScratchDir dir;
  dir.Write("PROG.TXT", kSource);
  dir.Write("PROG.BAK", "older backup\r\n");
  ProgramRun run = RunProgram(QUILLO_BINARY, {"prog.txt", "/BAK+"}, dir.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(dir.Read("PROG.TXT"), kFormatted);
  // With /BAK+ the run makes no backup of its own and must not touch one that is already there.
  EXPECT_EQ(dir.Read("PROG.BAK"), "older backup\r\n");
  EXPECT_EQ(dir.Names(), (Names{"PROG.BAK", "PROG.TXT"}));
}

TEST(Replace, RefusesASourceWhoseBackupWouldTakeItsName) {
  ScratchDir dir;
  dir.Write("old.bak", kSource);
  ProgramRun run = RunProgram(QUILLO_BINARY, {"old.bak"}, dir.path());
  // The source already ends in ".bak", so its backup name would be the same name; the run refuses
  // before it changes anything.
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("its own name"), std::string::npos) << run.err;
  EXPECT_EQ(dir.Read("old.bak"), kSource);
  EXPECT_EQ(dir.Names(), Names{"old.bak"});
}

TEST(Replace, KeepsThePermissionBits) {
  ScratchDir dir;
  dir.Write("prog.bas", kSource);
  // chmod sets the mode exactly, whatever the umask is, so 0640 can be expected on both the new
  // file and the backup.
  chmod(dir.File("prog.bas").c_str(), 0640);
  ASSERT_EQ(RunProgram(QUILLO_BINARY, {"prog"}, dir.path()).exit_code, 0);
  EXPECT_EQ(ModeOf(dir.File("prog.bas")), 0640u);
  EXPECT_EQ(ModeOf(dir.File("prog.bak")), 0640u);
}

TEST(Replace, FormatsTheTargetOfALinkAndKeepsTheLink) {
  ScratchDir dir;
  mkdir(dir.File("real").c_str(), 0700);
  dir.Write("real/prog.bas", kSource);
  ASSERT_EQ(symlink("real/prog.bas", dir.File("link.bas").c_str()), 0);
  ProgramRun run = RunProgram(QUILLO_BINARY, {"link"}, dir.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  struct stat st;
  // lstat looks at the link itself. Had the new text been renamed over the link, a regular file
  // would stand here and the target would be unformatted.
  ASSERT_EQ(lstat(dir.File("link.bas").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.Read("real/prog.bas"), kFormatted);
  // The backup lies beside the link and takes the link's name, not that of the target.
  EXPECT_EQ(dir.Read("link.bak"), kSource);
}

TEST(Replace, WorksWithTheSourceOnAnotherFileSystem) {
  struct stat shm;
  if (stat("/dev/shm", &shm) != 0) GTEST_SKIP() << "no /dev/shm";
  ScratchDir work;
  char pattern[] = "/dev/shm/quillotestXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string other = pattern;
  {
    std::string source = other + "/prog.bas";
    FILE* f = fopen(source.c_str(), "w");
    fputs(kSource, f);
    fclose(f);
    // The program runs in `work` while the source lies under /dev/shm, commonly a separate tmpfs.
    // A rename cannot cross file systems, so a new file made in the current directory could not
    // simply be moved into place.
    ProgramRun run = RunProgram(QUILLO_BINARY, {DosPath(other) + "\\PROG"}, work.path());
    EXPECT_EQ(run.exit_code, 0) << run.err;
  }
  FILE* f = fopen((other + "/prog.bas").c_str(), "rb");
  char buf[64] = {};
  size_t n = fread(buf, 1, sizeof buf, f);
  fclose(f);
  EXPECT_EQ(std::string(buf, n), kFormatted);
  EXPECT_EQ(access((other + "/prog.bak").c_str(), F_OK), 0);
  // The current directory must end up empty, so no work file may remain there either.
  EXPECT_EQ(work.Names(), Names{});
  // This directory is no ScratchDir, so its files are removed by hand; rmdir works only on an
  // empty directory.
  unlink((other + "/prog.bas").c_str());
  unlink((other + "/prog.bak").c_str());
  rmdir(other.c_str());
}

TEST(Replace, AReadOnlyDirectoryLeavesTheSourceAsItWas) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  ScratchDir work;
  ScratchDir dir;
  dir.Write("prog.bas", kSource);
  // Mode 0500 lets the program enter and read the directory but not create, rename or delete
  // entries in it.
  chmod(dir.path().c_str(), 0500);
  ProgramRun run = RunProgram(QUILLO_BINARY, {DosPath(dir.path()) + "\\prog"}, work.path());
  chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(dir.Read("prog.bas"), kSource);
  EXPECT_EQ(work.Names(), Names{});
}

// `faults` goes to the program in QUILLO_FAULTS and may name several steps, separated by commas;
// `formatted` says which text the source must hold afterwards.
struct FaultCase {
  const char* faults;
  int exit_code;
  bool formatted;
};

TEST(Replace, EveryFailingStepLeavesTheSourceWholeAndNoWorkFile) {
  const FaultCase cases[] = {
      {"link", 0, true},  // the backup is copied instead
      {"rename-backup", 2, false}, {"rename-source", 2, false},
      {"fsync", 2, false},         {"stage,copy", 2, false},
  };
  for (const FaultCase& c : cases) {
    // A new directory for each case keeps leftovers of one fault from deciding the next.
    ScratchDir dir;
    dir.Write("prog.bas", kSource);
    ProgramRun run =
        RunProgram(QUILLO_FAULTS_BINARY, {"prog"}, dir.path(), {{"QUILLO_FAULTS", c.faults}});
    EXPECT_EQ(run.exit_code, c.exit_code) << c.faults << ": " << run.err;
    EXPECT_EQ(dir.Read("prog.bas"), c.formatted ? kFormatted : kSource) << c.faults;
    // A failed run may leave neither a backup nor a work file, just the source.
    Names expected = c.formatted ? Names{"prog.bak", "prog.bas"} : Names{"prog.bas"};
    EXPECT_EQ(dir.Names(), expected) << c.faults;
    if (c.exit_code != 0) {
      EXPECT_NE(run.err.find("unchanged"), std::string::npos) << run.err;
    }
  }
}

TEST(Replace, ASecondRunInTheSameDirectoryIsRefused) {
  ScratchDir dir;
  dir.Write("prog.bas", kSource);
  int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  // The lock belongs to this opening of the directory, so the program's own opening of it
  // conflicts. RunProgram sets no time limit: a program that waited for the lock instead of
  // refusing would hang the test.
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  ProgramRun run = RunProgram(QUILLO_BINARY, {"prog"}, dir.path());
  close(fd);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("another QUILLO run"), std::string::npos) << run.err;
  EXPECT_EQ(dir.Read("prog.bas"), kSource);
  EXPECT_EQ(dir.Names(), Names{"prog.bas"});
}

}  // namespace
}  // namespace quillo::testing
