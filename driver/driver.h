// The program's main line: settings from the executable's record, the classic command
// line, help and install menu, the names of the files, the status screen, and the
// passes in their fixed order over the chain of work files.
#pragma once

#include <string>
#include <vector>

namespace quillo {

class Clock;
class Console;
class FileSystem;
class Keyboard;

// The services of the machine a run uses.
struct Platform {
  FileSystem* fs = nullptr;
  Console* console = nullptr;
  Keyboard* keyboard = nullptr;
  Clock* clock = nullptr;
  std::string exe_path;  // the running executable, empty when unknown
};

// The command tail of the classic command line: the arguments joined by single blanks,
// an argument that holds a blank wrapped in quotes.
std::string CommandTail(const std::vector<std::string>& args);

// Runs QUILLO on the arguments (without the program name); returns the exit code.
int RunQuillo(const std::vector<std::string>& args, Platform& platform);

inline constexpr const char* kWorkFile = "$TEMP$.BAS";
inline constexpr const char* kFormattedFile = "$$TEMP$$.BAS";

}  // namespace quillo
