/*
 * Picks the console from standard output and the environment, and the keyboard from standard
 * input. The two choices are independent, so piped output can go with live keys.
 */
#include "platform/terminal.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/plain_console.h"
#include "platform/terminal_console.h"
#include "platform/terminal_keyboard.h"

namespace quillo {

std::unique_ptr<Console> OpenConsole() {
  const char* term = std::getenv("TERM");
  if (!isatty(STDOUT_FILENO) || term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0)
    return std::make_unique<PlainConsole>();
  TerminalStyle style;
  style.utf8 = LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  // NO_COLOR counts when it is set at all, even to the empty text.
  style.colour = std::getenv("NO_COLOR") == nullptr;
  return std::make_unique<TerminalConsole>(STDOUT_FILENO, style);
}

std::unique_ptr<Keyboard> OpenKeyboard() {
  if (auto keyboard = TerminalKeyboard::Open(STDIN_FILENO)) return keyboard;
  return std::make_unique<NullKeyboard>();
}

}  // namespace quillo
