// quillo: formats a BASIC source file in place, keeping the old text as a backup.

#include <string>
#include <vector>

#include "driver/driver.h"
#include "platform/clock.h"
#include "platform/posix_file_system.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  quillo::InstallStopSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  quillo::PosixFileSystem fs;
  quillo::SystemClock clock;
  int code;
  {
    auto console = quillo::OpenConsole();
    auto keyboard = quillo::OpenKeyboard();
    quillo::Platform platform;
    platform.fs = &fs;
    platform.console = console.get();
    platform.keyboard = keyboard.get();
    platform.clock = &clock;
    platform.exe_path = quillo::RunningExecutable();
    code = quillo::RunQuillo(args, platform);
  }  // the terminal is restored here, before the program ends
  return code;
}
