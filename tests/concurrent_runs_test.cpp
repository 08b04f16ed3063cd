// Two runs in one directory at the same time: they would share the work files, so the
// second one refuses with a clear message, and neither touches the other's files.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "bench/program_generator.h"
#include "tests/program_runner.h"

namespace quillo::testing {
namespace {

using Names = std::vector<std::string>;

// Refused looks for this text anywhere in the error output, so other text may stand before or
// after it.
const char kRefusal[] =
    "QUILLO: another QUILLO run is using the work files of this directory; try again when it "
    "has finished";

// `formatted` is the result expected for `text`: whoever changes `text` must compute it anew.
struct Program {
  const char* name;  // without its extension
  std::string text;
  std::string formatted;
};

Program Make(const char* name, uint64_t seed) {
  Program p{name, GenerateProgram({2000, seed, ProgramKind::kMixed}), ""};
  p.formatted = FormattedByProgram(p.text);
  return p;
}

std::string Bas(const Program& p) {
  return std::string(p.name) + ".bas";
}
std::string Bak(const Program& p) {
  return std::string(p.name) + ".bak";
}

// Both are needed: exit code 2 alone also stands for other failures, such as a source that cannot
// be read.
bool Refused(const ProgramRun& run) {
  return run.exit_code == 2 && run.err.find(kRefusal) != std::string::npos;
}

TEST(ConcurrentRuns, ASecondRunWhileTheFirstHoldsTheWorkFilesIsRefused) {
  Program first = Make("first", 21);
  // The include makes the first run stop at pause.bi while it holds the work files. It changes the
  // text, so the expected result from Make no longer fits and is computed again.
  first.text += "'$INCLUDE: 'pause.bi'\r\n";
  first.formatted = FormattedByProgram(first.text);
  Program second = Make("second", 22);
  ScratchDir dir;
  dir.Write(Bas(first), first.text);
  dir.Write(Bas(second), second.text);
  // Work files as the first run may have them on disk: the refused runs leave them.
  dir.Write("$TEMP$.BAS", "work\r\n");
  dir.Write("$$TEMP$$.BAS", "formatted\r\n");
  PausePoint pause(dir.File("pause.bi"));
  RunningProgram running(QUILLO_BINARY, {first.name}, dir.path());
  // The other runs may start only once the first is known to be held; started sooner, they could
  // come before it and not be refused.
  ASSERT_TRUE(pause.Reached(running)) << running.Wait().err;

  // One refused run names another source, the other the very source being formatted.
  for (const Program* p : {&second, &first}) {
    SCOPED_TRACE(p->name);
    ProgramRun run = RunProgram(QUILLO_BINARY, {p->name}, dir.path());
    EXPECT_TRUE(Refused(run)) << run.exit_code << " " << run.err;
  }
  // These reads must come before the release, since the first run then replaces its source and the
  // planted work files.
  EXPECT_EQ(dir.Read(Bas(first)), first.text);
  EXPECT_EQ(dir.Read(Bas(second)), second.text);
  EXPECT_EQ(dir.Read("$TEMP$.BAS"), "work\r\n");
  EXPECT_EQ(dir.Read("$$TEMP$$.BAS"), "formatted\r\n");

  pause.Release();
  ProgramRun run = running.Wait();
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(dir.Read(Bas(first)), first.formatted);
  EXPECT_EQ(dir.Read(Bak(first)), first.text);
  // The planted work files are gone, and the refused source has no backup.
  EXPECT_EQ(dir.Names(), (Names{Bak(first), Bas(first), "pause.bi", Bas(second)}));
}

TEST(ConcurrentRuns, RunsStartedTogetherNeverMixTheirTexts) {
  Program a = Make("a", 31);
  Program b = Make("b", 32);
  std::mt19937 offsets(777);
  // Up to 60 ms between the starts, so that the second run meets the first at different stages
  // from round to round.
  std::uniform_int_distribution<int> offset_us(0, 60000);
  int refusals = 0;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("round " + std::to_string(i));
    ScratchDir dir;
    dir.Write(Bas(a), a.text);
    dir.Write(Bas(b), b.text);
    RunningProgram run_a(QUILLO_BINARY, {a.name}, dir.path());
    std::this_thread::sleep_for(std::chrono::microseconds(offset_us(offsets)));
    RunningProgram run_b(QUILLO_BINARY, {b.name}, dir.path());
    // Both runs are already under way, so waiting for one does not delay the other.
    ProgramRun results[] = {run_a.Wait(), run_b.Wait()};
    const Program* programs[] = {&a, &b};
    int done = 0;
    for (int k = 0; k < 2; ++k) {
      const Program& p = *programs[k];
      const ProgramRun& run = results[k];
      if (run.exit_code == 0) {
        ++done;
        EXPECT_EQ(dir.Read(Bas(p)), p.formatted) << p.name;
        EXPECT_EQ(dir.Read(Bak(p)), p.text) << p.name;
      } else {
        ++refusals;
        EXPECT_TRUE(Refused(run)) << p.name << ": " << run.exit_code << " " << run.err;
        EXPECT_EQ(dir.Read(Bas(p)), p.text) << p.name;
        EXPECT_FALSE(dir.Exists(Bak(p))) << p.name;
      }
    }
    // Two when the runs did not collide, one when either was refused; both refused would leave 0
    // and fail.
    EXPECT_GE(done, 1) << "the run that held the lock did not finish";
    EXPECT_FALSE(dir.Exists("$TEMP$.BAS") || dir.Exists("$$TEMP$$.BAS"));
  }
  // Six rounds of two runs make the 12. The count is only printed, because timing decides it.
  std::cout << "  " << refusals << " of 12 runs were refused\n";
}

}  // namespace
}  // namespace quillo::testing
