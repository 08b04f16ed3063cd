// The three help pages of the classic command line. On a terminal each page ends in a
// prompt that waits for a key: Esc ends the help at once, any other key goes on to the
// next page. Without a terminal (standard output or input no terminal) the pages are
// printed one after the other as plain lines, without prompts.
#pragma once

namespace quillo {

class Console;
class Keyboard;
struct Run;

void ShowHelp(Console& console, Keyboard& keyboard, const Run& run);

}  // namespace quillo
