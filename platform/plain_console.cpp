/*
 * Writes whole lines through C stdio and flushes standard output after each one.
 */
#include "platform/plain_console.h"

#include <cstdio>

namespace quillo {

void PlainConsole::PrintLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void PlainConsole::PrintError(std::string_view text) {
  // Keeps earlier output ahead of the error when both streams share a destination.
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace quillo
