// The cells of an 80 by 25 text screen with a cursor and a colour: what the memory
// screen shows to tests and what the terminal screen sends from.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace quillo {

struct Cell {
  char ch = ' ';
  unsigned char colour = kColourNormal;
  bool operator==(const Cell& other) const { return ch == other.ch && colour == other.colour; }
};

struct ScreenModel {
  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells;
  int row = 1;     // cursor, from 1
  int column = 1;  // cursor, from 1
  int colour = kColourNormal;
  bool scrolled = false;  // set when the whole screen moved up a row

  void Clear();
  void Locate(int new_row, int new_column);
  void Write(std::string_view text);
  void NewLine();
  // The characters of a row (code 0 as stored), 80 of them.
  std::string RowText(int r) const;
};

}  // namespace quillo
