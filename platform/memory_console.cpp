/*
 * Records each printed line in a list and paints it on the screen model as well.
 */
#include "platform/memory_console.h"

namespace quillo {

void MemoryConsole::PrintLine(std::string_view text) {
  lines.emplace_back(text);
  screen.Write(text);
  screen.NewLine();
}

void MemoryConsole::PrintError(std::string_view text) {
  errors.emplace_back(text);
  screen.Write(text);
  screen.NewLine();
}

std::string MemoryConsole::Text(int row, int column, int length) const {
  // Columns count from 1; one beyond the row's end makes substr throw.
  return screen.RowText(row).substr(column - 1, length);
}

}  // namespace quillo
