// quillo: formats a BASIC source file in place, keeping the old text as a backup.

#include <cstdio>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/modern_cli.h"
#include "platform/clock.h"
#include "platform/posix_file_system.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace {

void WriteAll(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// Appends to text without clearing it, in blocks of up to 64 KiB. The byte count goes along, so a
// zero byte in the input does not cut it short. Empty input is a success; only a read error gives
// false.
bool ReadAllInput(std::string* text) {
  char buffer[1 << 16];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) text->append(buffer, got);
  return !std::ferror(stdin);
}

int RunClassic(const std::vector<std::string>& args, quillo::FileSystem& fs) {
  quillo::SystemClock clock;
  auto console = quillo::OpenConsole();
  auto keyboard = quillo::OpenKeyboard();
  quillo::Platform platform;
  platform.fs = &fs;
  // Platform holds plain pointers, so the objects behind them must live in this function until
  // RunQuillo returns.
  platform.console = console.get();
  platform.keyboard = keyboard.get();
  platform.clock = &clock;
  platform.exe_path = quillo::RunningExecutable();
  return quillo::RunQuillo(args, platform);
}  // the terminal is restored here, before the program ends

}  // namespace

int main(int argc, char** argv) {
  quillo::InstallStopSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  quillo::PosixFileSystem fs;
  quillo::ModernRequest modern = quillo::SplitModernOptions(args);
  // A lone unknown option leaves the mode at kNone but sets error, and it must still reach
  // RunModern, which prints the message.
  if (modern.mode == quillo::ModernMode::kNone && modern.error.empty())
    return RunClassic(modern.classic, fs);
  quillo::ModernIo io;
  io.out = [](std::string_view text) { WriteAll(stdout, text); };
  io.err = [](std::string_view text) {
    // Buffered output goes out first, so that messages keep their place when both streams share
    // one terminal.
    std::fflush(stdout);
    WriteAll(stderr, text);
  };
  io.read_input = ReadAllInput;
  int code = quillo::RunModern(modern, fs, io);
  std::fflush(stdout);
  return code;
}
