// The install menu: the twelve settings on one screen, changed one key press at a
// time, then used for this run ("C"), dropped ("Q"), or saved as the defaults carried
// inside the executable ("S"). The menu owns the screen and the keyboard until one of
// those keys; the choice lists for the case and type settings start afresh at each
// opening.
#pragma once

#include <string>

namespace quillo {

class Console;
class Keyboard;
struct Run;

enum class MenuEnd { kContinue, kQuit, kSaved, kFailed };

struct MenuResult {
  MenuEnd end = MenuEnd::kQuit;
  std::string error;  // for kFailed: why nothing was saved
};

// Runs the menu on the executable at `exe_path`. Leaves run.settings, run.DefaultSettings
// and the FAST mode flag as the user left them. A keyboard that can give no more keys
// ends the menu as "Q" does.
MenuResult InstallMenu(Console& console, Keyboard& keyboard, Run& run, const std::string& exe_path);

}  // namespace quillo
