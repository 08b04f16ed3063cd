/*
 * Keeps a text screen in memory: characters land at the cursor in the current colour, and a new
 * line on the last row moves the rows up by one.
 */
#include "platform/screen_model.h"

#include <algorithm>

namespace quillo {

void ScreenModel::Clear() {
  for (auto& line : cells) line.fill(Cell());
  row = 1;
  column = 1;
}

void ScreenModel::Locate(int new_row, int new_column) {
  row = std::clamp(new_row, 1, kScreenRows);
  column = std::clamp(new_column, 1, kScreenColumns);
}

void ScreenModel::Write(std::string_view text) {
  for (char c : text) {
    // The wrap waits for the next character: after a write in column 80 the cursor stands at 81,
    // still on the same row.
    if (column > kScreenColumns) NewLine();
    cells[row - 1][column - 1] = Cell{c, static_cast<unsigned char>(colour)};
    ++column;
  }
}

void ScreenModel::NewLine() {
  column = 1;
  if (row < kScreenRows) {
    ++row;
    return;
  }
  std::move(cells.begin() + 1, cells.end(), cells.begin());
  cells.back().fill(Cell());
  scrolled = true;
}

std::string ScreenModel::RowText(int r) const {
  std::string text;
  for (const Cell& cell : cells[r - 1]) text += cell.ch;
  return text;
}

}  // namespace quillo
