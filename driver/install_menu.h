// The install menu: the twelve settings on one screen, changed one key press at a
// time, then used for this run, dropped, or saved into the executable.
#pragma once

#include <string>

namespace quillo {

class Console;
class Keyboard;
struct Run;

enum class MenuEnd { kContinue, kQuit, kSaved, kFailed };

struct MenuResult {
  MenuEnd end = MenuEnd::kQuit;
  std::string error;  // for kFailed
};

// Runs the menu on the executable at `exe_path`.
MenuResult InstallMenu(Console& console, Keyboard& keyboard, Run& run, const std::string& exe_path);

}  // namespace quillo
