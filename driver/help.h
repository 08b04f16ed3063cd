// The three help pages of the classic command line.
#pragma once

namespace quillo {

class Console;
class Keyboard;
struct Run;

// Shows the pages one after the other; Esc at a prompt ends them at once. Without a
// terminal the pages are printed without prompts.
void ShowHelp(Console& console, Keyboard& keyboard, const Run& run);

}  // namespace quillo
