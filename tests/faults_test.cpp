// Faults of the machine while a run works: the file-size limit and a full file system
// while a work file or the final file is written, the source going away between the
// passes, system calls that fail. Every such run ends with a report and exit code 2,
// the source byte for byte as it was, and nothing of the run left on disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>

#include "bench/program_generator.h"
#include "driver/pipeline.h"
#include "driver/run.h"
#include "driver/settings.h"
#include "driver/settings_record.h"
#include "platform/memory_file_system.h"
#include "tests/program_runner.h"

namespace quillo::testing {
namespace {

using Names = std::vector<std::string>;

constexpr uid_t kNobody = 65534;
constexpr long long kBlock = 4096;

const std::string& Source() {
  static const std::string text = GenerateProgram({3000, 7, ProgramKind::kMixed});
  return text;
}

// How much the two work files of a run with the factory settings take: the same
// passes, run in memory.
struct WorkSizes {
  long long work = 0;       // $TEMP$.BAS
  long long formatted = 0;  // $$TEMP$$.BAS
};

WorkSizes SizesOf(const std::string& source) {
  Run run;
  ParseSettings(StoredSettingsRecord(), &run.settings);
  PrepareRun(run);
  MemoryFileSystem store;
  store.files["source"] = source;
  RunFormattingPasses(run, store, {"source", "work", "formatted"});
  return {static_cast<long long>(store.files["work"].size()),
          static_cast<long long>(store.files["formatted"].size())};
}

long long Blocks(long long bytes) {
  return (bytes + kBlock - 1) / kBlock * kBlock;
}

bool Mentions(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A failed run as the user must find it: a report that names what failed and says
// the source is unchanged, exit code 2, the source as it was, only `names` on disk.
void ExpectCleanFailure(const ProgramRun& run, const DirectoryView& dir, const std::string& what,
                        const Names& names = {"prog.bas"}) {
  EXPECT_EQ(run.exit_code, 2) << run.err;
  EXPECT_TRUE(Mentions(run.err, "QUILLO: ") && Mentions(run.err, what)) << run.err;
  EXPECT_TRUE(Mentions(run.err, "prog.bas is unchanged.")) << run.err;
  EXPECT_EQ(dir.Read("prog.bas"), Source());
  EXPECT_EQ(dir.Names(), names);
}

// What a run under a shell's "ulimit -f" meets: a write past the limit. The
// formatted text is the longer file, so a limit between the two sizes lets the work
// file through and stops the final file.
TEST(FileSizeLimit, AWriteOverTheLimitIsReportedAndTheSourceKept) {
  WorkSizes sizes = SizesOf(Source());
  ASSERT_GT(sizes.formatted, sizes.work + 1000)
      << "the fixture must make the formatted text longer than the work file";
  struct Case {
    const char* file;
    long long limit;
  } cases[] = {
      {"$TEMP$.BAS", sizes.work / 2},
      {"$$TEMP$$.BAS", (sizes.work + sizes.formatted) / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScratchDir dir;
    dir.Write("prog.bas", Source());
    RunOptions options;
    options.file_size_limit = c.limit;
    ProgramRun run = RunProgramWith(QUILLO_BINARY, {"prog"}, dir.path(), options);
    ExpectCleanFailure(run, dir, std::string("cannot write ") + c.file + ": " + strerror(EFBIG));
  }
}

TEST(FileSizeLimit, ALimitAboveEveryFileLetsTheRunThrough) {
  WorkSizes sizes = SizesOf(Source());
  ScratchDir dir;
  dir.Write("prog.bas", Source());
  RunOptions options;
  options.file_size_limit = std::max(sizes.formatted, static_cast<long long>(Source().size()));
  ProgramRun run = RunProgramWith(QUILLO_BINARY, {"prog"}, dir.path(), options);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(dir.Read("prog.bak"), Source());
  EXPECT_EQ(static_cast<long long>(dir.Read("prog.bas").size()), sizes.formatted);
}

// A tmpfs filled so that only `free` bytes are left: the source on it, and the run's
// current directory on it or outside it.
struct FullCase {
  const char* name;
  bool work_files_inside;  // the current directory is the small file system
  long long free;
  const char* failure;  // what the report names; null: the run must succeed
};

TEST(FullFileSystem, NoRoomLeftIsReportedAndTheSourceKept) {
  WorkSizes sizes = SizesOf(Source());
  long long work = Blocks(sizes.work);
  long long formatted = Blocks(sizes.formatted);
  const FullCase cases[] = {
      {"while the work file is written", true, work / 2, "cannot write $TEMP$.BAS"},
      {"while the formatted file is written", true, work + formatted / 2,
       "cannot write $$TEMP$$.BAS"},
      {"while the formatted text is copied beside the source", false, formatted / 2,
       "cannot write"},
      // Putting the text in place takes no room: a rename and a hard link.
      {"room for both work files", true, work + formatted, nullptr},
  };
  for (const FullCase& c : cases) {
    SCOPED_TRACE(c.name);
    SmallFileSystem fs(4 * (Blocks(Source().size()) + work + formatted));
    if (!fs.Mounted()) GTEST_SKIP() << "this machine allows no tmpfs to be mounted";
    DirectoryView inside = fs.Inside();
    inside.Write("prog.bas", Source());
    ASSERT_TRUE(fs.LeaveFree("filler", c.free));
    ScratchDir outside;
    RunOptions options;
    options.mount_namespace_of = fs.holder();
    std::string cwd = c.work_files_inside ? fs.path() : outside.path();
    std::string source = c.work_files_inside ? "prog" : DosPath(fs.path()) + "\\prog";
    ProgramRun run = RunProgramWith(QUILLO_BINARY, {source}, cwd, options);
    if (c.failure == nullptr) {
      EXPECT_EQ(run.exit_code, 0) << run.err;
      EXPECT_EQ(inside.Read("prog.bak"), Source());
      EXPECT_EQ(inside.Names(), (Names{"filler", "prog.bak", "prog.bas"}));
      continue;
    }
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_TRUE(Mentions(run.err, c.failure) && Mentions(run.err, strerror(ENOSPC))) << run.err;
    EXPECT_TRUE(Mentions(run.err, "is unchanged.")) << run.err;
    EXPECT_EQ(inside.Read("prog.bas"), Source());
    EXPECT_EQ(inside.Names(), (Names{"filler", "prog.bas"}));
    EXPECT_EQ(outside.Names(), Names{});
  }
}

// True when every directory on the way to `path`, and `path` itself, may be entered by
// any user: a run as another user can then start the program and work in scratch space.
bool OpenToOthers(const std::string& path) {
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    struct stat st;
    if (stat(path.substr(0, end).c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
    if (end == std::string::npos) return true;
  }
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// The run is held in pass 1 on an include file that is a named pipe; meanwhile the
// source goes away or cannot be read any more, and pass 2 finds it so.
struct BetweenPassesCase {
  const char* name;
  std::function<void(const DirectoryView&)> change;
  const char* failure;
  Names names;
  bool needs_plain_user = false;  // root reads any file
};

TEST(SourceBetweenPasses, ASourceThatGoesAwayEndsTheRunWithoutATrace) {
  const std::string source = Source() + "'$INCLUDE: 'pause.bi'\r\n";
  const BetweenPassesCase cases[] = {
      {"removed", [](const DirectoryView& d) { unlink(d.File("prog.bas").c_str()); },
       "cannot open prog.bas", Names{"pause.bi"}},
      {"replaced by a directory",
       [](const DirectoryView& d) {
         unlink(d.File("prog.bas").c_str());
         mkdir(d.File("prog.bas").c_str(), 0755);
       },
       "cannot read prog.bas", Names{"pause.bi", "prog.bas"}},
      {"made unreadable", [](const DirectoryView& d) { chmod(d.File("prog.bas").c_str(), 0); },
       "cannot open prog.bas", Names{"pause.bi", "prog.bas"}, true},
  };
  for (const BetweenPassesCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.Write("prog.bas", source);
    PausePoint pause(dir.File("pause.bi"));
    RunOptions options;
    if (c.needs_plain_user && geteuid() == 0) {
      std::string parent = dir.path().substr(0, dir.path().rfind('/'));
      if (!OpenToOthers(QUILLO_BINARY) || !OpenToOthers(parent)) {
        std::cout << "  skipped: no other user may run the program here\n";
        continue;
      }
      options.user = kNobody;
      for (const std::string& path : {dir.path(), dir.File("prog.bas"), dir.File("pause.bi")})
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    RunningProgram program(QUILLO_BINARY, {"prog"}, dir.path(), options);
    ASSERT_TRUE(pause.Reached(program)) << program.Wait().err;
    c.change(dir);
    pause.Release();
    ProgramRun run = program.Wait();
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_TRUE(Mentions(run.err, c.failure)) << run.err;
    EXPECT_EQ(dir.Names(), c.names);
    mode_t mode = ModeOf(dir.File("prog.bas"));
    if (S_ISDIR(mode)) {
      EXPECT_EQ(DirectoryView(dir.File("prog.bas")).Names(), Names{});
    }
    if (S_ISREG(mode)) {
      EXPECT_EQ(mode & 07777, 0u);
      chmod(dir.File("prog.bas").c_str(), 0600);
      EXPECT_EQ(dir.Read("prog.bas"), source);
    }
  }
}

// Faults the machine cannot be made to show while the tests run as root, caused at the
// fault points of the platform layer.
struct CallCase {
  const char* faults;
  const char* failure;  // null: the run goes another way and succeeds
};

TEST(FailingCalls, EveryFailedCallLeavesTheSourceWholeAndNothingBehind) {
  const CallCase cases[] = {
      {"create", "cannot create $TEMP$.BAS"},
      {"read", "cannot read prog.bas"},
      {"link,copy", "cannot write"},  // the backup can be neither linked nor copied
      {"link,rename-backup", "cannot give the backup its name"},
      {"stage", nullptr},  // as if across file systems: the formatted text is copied
      {"stage,link", nullptr},
  };
  const std::string formatted = FormattedByProgram(Source());
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.faults);
    ScratchDir dir;
    dir.Write("prog.bas", Source());
    ProgramRun run =
        RunProgram(QUILLO_FAULTS_BINARY, {"prog"}, dir.path(), {{"QUILLO_FAULTS", c.faults}});
    if (c.failure != nullptr) {
      ExpectCleanFailure(run, dir, c.failure);
      continue;
    }
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(dir.Read("prog.bas"), formatted);
    EXPECT_EQ(dir.Read("prog.bak"), Source());
    EXPECT_EQ(dir.Names(), (Names{"prog.bak", "prog.bas"}));
  }
}

}  // namespace
}  // namespace quillo::testing
