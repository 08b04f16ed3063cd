// What the display costs a pass: ShowStatus on the terminal console (sending to
// /dev/null, so only the program's own work counts) and on plain output, and the
// keyboard poll on a pseudo terminal.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "driver/run.h"
#include "driver/status_screen.h"
#include "platform/clock.h"
#include "platform/plain_console.h"
#include "platform/terminal_console.h"
#include "platform/terminal_keyboard.h"

namespace quillo {
namespace {

Run StatusRun() {
  Run run;
  run.state.SourceName = "PROG.BAS";
  run.status.SpinnerText = InitialSpinner();
  run.status.PassLabel = "2nd";
  run.status.StatusComment = "Tabulating, Fixing Errors and Checking Labels    ";
  run.status.FileLength = 1 << 20;
  return run;
}

// A pass's calls: the counters move once a line, after `calls_per_line` calls.
void ShowLines(benchmark::State& state, Console& console) {
  Run run = StatusRun();
  SystemClock clock;
  PaintSummary(console, run);
  int calls = 0;
  for (auto _ : state) {
    if (++calls == state.range(0)) {
      calls = 0;
      run.status.LinesRead += 1;
      run.status.BytesRead += 30;
      run.status.NewLineNumber += 1;
    }
    ShowStatus(console, clock, run);
  }
}

void BM_ShowStatusTerminal(benchmark::State& state) {
  int fd = open("/dev/null", O_WRONLY);
  {
    TerminalConsole console(fd, TerminalStyle());
    ShowLines(state, console);
  }
  close(fd);
}
BENCHMARK(BM_ShowStatusTerminal)->Arg(1)->Arg(5)->Arg(1000);

void BM_ShowStatusPlain(benchmark::State& state) {
  PlainConsole console;
  ShowLines(state, console);
}
BENCHMARK(BM_ShowStatusPlain)->Arg(1);

void BM_PollTerminalKeyboard(benchmark::State& state) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  grantpt(master);
  unlockpt(master);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  {
    auto keyboard = TerminalKeyboard::Open(slave);
    for (auto _ : state) benchmark::DoNotOptimize(keyboard->Poll());
  }
  close(slave);
  close(master);
}
BENCHMARK(BM_PollTerminalKeyboard);

}  // namespace
}  // namespace quillo
