// Runs stopped from outside at moments spread over every pass: by SIGINT, SIGTERM
// and SIGHUP, which the program answers like Esc, and by SIGKILL, which it cannot
// answer. The moments come from a generator with a fixed seed; what is checked holds
// for every moment.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <map>
#include <random>
#include <thread>

#include "bench/program_generator.h"
#include "tests/program_runner.h"

namespace quillo::testing {
namespace {

using Names = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

const std::string& Source() {
  static const std::string text = GenerateProgram({2000, 11, ProgramKind::kMixed});
  return text;
}

void SleepUs(long long us) {
  std::this_thread::sleep_for(std::chrono::microseconds(us));
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Where a held run stands, told by the files of its directory.
enum class Stage { kPass1, kPass2, kPass3, kPuttingInPlace, kPlacedOrLater };

const char* StageName(Stage stage) {
  switch (stage) {
    case Stage::kPass1:
      return "pass 1";
    case Stage::kPass2:
      return "pass 2";
    case Stage::kPass3:
      return "pass 3";
    case Stage::kPuttingInPlace:
      return "putting in place";
    case Stage::kPlacedOrLater:
      return "placed, pass 4 or end";
  }
  return "";
}

Stage StageOf(const DirectoryView& dir) {
  bool work = dir.Exists("$TEMP$.BAS");
  bool formatted = dir.Exists("$$TEMP$$.BAS");
  if (work) return formatted ? Stage::kPass3 : Stage::kPass2;
  if (formatted) return Stage::kPuttingInPlace;
  // Neither work file: the run has not reached pass 2, or its text is on the way in.
  bool untouched = dir.Names() == Names{"prog.bas"} && dir.Read("prog.bas") == Source();
  return untouched ? Stage::kPass1 : Stage::kPlacedOrLater;
}

// A finished undisturbed run: its result, and how long it took here.
struct Reference {
  std::string formatted;
  long long micros = 0;
};

const Reference& Undisturbed() {
  static const Reference reference = [] {
    Reference r;
    ScratchDir dir;
    dir.Write("prog.bas", Source());
    auto start = Clock::now();
    ProgramRun run = RunProgram(QUILLO_BINARY, {"prog", "/XL"}, dir.path());
    r.micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    if (run.exit_code == 0) r.formatted = dir.Read("prog.bas");
    return r;
  }();
  return reference;
}

// Waits until `name` exists in the directory or the program has ended.
void AwaitFile(RunningProgram& program, const DirectoryView& dir, const char* name) {
  while (name != nullptr && !dir.Exists(name) && program.Running()) SleepUs(50);
}

// Waits until the file `name` holds `size` bytes or the program has ended.
void AwaitSize(RunningProgram& program, const DirectoryView& dir, const char* name, size_t size) {
  struct stat st;
  auto reached = [&] {
    return stat(dir.File(name).c_str(), &st) == 0 && static_cast<size_t>(st.st_size) >= size;
  };
  while (!reached() && program.Running()) SleepUs(20);
}

// The marker of each moment: the file whose appearance tells that a pass has begun;
// the last line of pass 3 is written once the formatted file has its full size.
struct Target {
  const char* pass;
  const char* marker;
  bool full = false;
};
constexpr Target kTargets[] = {
    {"pass 1", nullptr},        {"pass 2", "$TEMP$.BAS"},
    {"pass 3", "$$TEMP$$.BAS"}, {"the end of pass 3", "$$TEMP$$.BAS", true},
    {"pass 4", "prog.xrf"},
};

TEST(Interrupt, AStopSignalLeavesTheSourceOrFinishesThePlacingAndExitsWith128PlusN) {
  const Reference& reference = Undisturbed();
  ASSERT_FALSE(reference.formatted.empty());
  std::mt19937 moments(20240601);
  // Short delays for the short passes, longer ones for the rest.
  std::uniform_int_distribution<long long> delays[] = {
      std::uniform_int_distribution<long long>(0, reference.micros / 40),
      std::uniform_int_distribution<long long>(0, reference.micros / 4)};
  std::map<std::string, int> tally;
  int run_number = 0;
  for (int number : {SIGINT, SIGTERM, SIGHUP}) {
    for (const Target& target : kTargets) {
      // Short and long delays take turns, so every pass meets both.
      int scale = run_number++ % 2;
      SCOPED_TRACE(std::string(strsignal(number)) + " in " + target.pass);
      ScratchDir dir;
      dir.Write("prog.bas", Source());
      RunningProgram program(QUILLO_BINARY, {"prog", "/XL"}, dir.path());
      if (target.full) {
        AwaitSize(program, dir, target.marker, reference.formatted.size());
      } else {
        AwaitFile(program, dir, target.marker);
        SleepUs(delays[scale](moments));
      }
      // Held still, the run shows where it stands; the signal waits for it to go on.
      bool held = program.Hold();
      Stage stage = StageOf(dir);
      bool signalled = held && program.Signal(number);
      if (held) program.Resume();
      ProgramRun run = program.Wait();
      tally[std::string(target.pass) + " -> " + StageName(stage)] += 1;

      if (stage <= Stage::kPass3) {
        ASSERT_TRUE(signalled);
        EXPECT_EQ(run.exit_code, 128 + number) << StageName(stage) << run.err;
        EXPECT_EQ(dir.Read("prog.bas"), Source()) << StageName(stage);
        EXPECT_EQ(dir.Names(), Names{"prog.bas"}) << StageName(stage);
        continue;
      }
      // The text was on its way in: the placing is finished, nothing else begins.
      EXPECT_EQ(dir.Read("prog.bas"), reference.formatted) << StageName(stage);
      EXPECT_EQ(dir.Read("prog.bak"), Source()) << StageName(stage);
      if (run.exit_code == 0) {
        EXPECT_EQ(dir.Names(), (Names{"prog.bak", "prog.bas", "prog.xrf"}));
      } else {
        EXPECT_EQ(run.exit_code, 128 + number) << run.err;
        EXPECT_EQ(dir.Names(), (Names{"prog.bak", "prog.bas"})) << StageName(stage);
      }
    }
  }
  for (const auto& [where, count] : tally) std::cout << "  " << where << ": " << count << "\n";
}

// The old text of a killed run: under the source name, the backup, or the side name
// the backup has until it takes its own.
bool OldTextKept(const DirectoryView& dir) {
  if (dir.Exists("prog.bak") && dir.Read("prog.bak") == Source()) return true;
  for (const std::string& name : dir.Names())
    if (StartsWith(name, ".quillo-bak-") && dir.Read(name) == Source()) return true;
  return false;
}

TEST(Interrupt, AKilledRunNeverLeavesTheSourceNameEmptyOrHalfWritten) {
  const Reference& reference = Undisturbed();
  ASSERT_FALSE(reference.formatted.empty());
  std::mt19937 moments(19920101);
  std::uniform_int_distribution<long long> anywhere(0, reference.micros);
  std::uniform_int_distribution<long long> late(0, reference.micros / 2);
  // One directory for all: each run meets what the killed ones before it left.
  ScratchDir dir;
  int formatted = 0;
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    dir.Write("prog.bas", Source());
    unlink(dir.File("prog.bak").c_str());
    RunningProgram program(QUILLO_BINARY, {"prog"}, dir.path());
    // Every other run is killed from pass 3 on, nearer the placing of the text.
    if (i % 2 == 1) AwaitFile(program, dir, "$$TEMP$$.BAS");
    SleepUs(i % 2 == 1 ? late(moments) : anywhere(moments));
    program.Signal(SIGKILL);
    program.Wait();
    std::string text = dir.Read("prog.bas");
    ASSERT_TRUE(text == Source() || text == reference.formatted)
        << "the source name holds " << text.size() << " bytes";
    if (text == reference.formatted) {
      ++formatted;
      EXPECT_TRUE(OldTextKept(dir));
    }
  }
  std::cout << "  " << formatted << " of 20 killed runs had put the text in place\n";
  // What the killed runs left does not stand in the way of the next one.
  dir.Write("prog.bas", Source());
  ProgramRun run = RunProgram(QUILLO_BINARY, {"prog"}, dir.path());
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(dir.Read("prog.bas"), reference.formatted);
  EXPECT_EQ(dir.Read("prog.bak"), Source());
  EXPECT_FALSE(dir.Exists("$TEMP$.BAS") || dir.Exists("$$TEMP$$.BAS"));
  std::cout << "  left by the killed runs:";
  for (const std::string& name : dir.Names())
    if (name != "prog.bas" && name != "prog.bak") std::cout << " " << name;
  std::cout << "\n";
}

}  // namespace
}  // namespace quillo::testing
