// The console the program paints on: a text screen of 80 columns by 25 rows addressed
// from row 1, column 1, showing code page 437 characters, and a stream of plain lines
// for messages. Three kinds exist: the terminal, a memory screen for tests, and plain
// output when standard output is no terminal.
#pragma once

#include <string_view>

namespace quillo {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kColourNormal = 7;
inline constexpr int kColourChanged = 10;

class Console {
 public:
  virtual ~Console() = default;

  // True when the console shows a full screen; plain output paints nothing.
  virtual bool IsScreen() const = 0;
  virtual void Clear() = 0;
  virtual void Locate(int row, int column) = 0;
  virtual void SetColour(int colour) = 0;
  // Writes at the cursor and moves it on; code 0 shows as a blank cell.
  virtual void Write(std::string_view text) = 0;
  // Moves the cursor to the start of the next row; below the last row the screen scrolls.
  virtual void NewLine() = 0;
  // A line of a message or a help page: on a screen at the cursor, else on standard output.
  virtual void PrintLine(std::string_view text) = 0;
  // An error report: on a screen at the cursor, else on standard error.
  virtual void PrintError(std::string_view text) = 0;
  // Brings what the user sees up to date; without `now` at most every 40 ms.
  virtual void Refresh(bool now) = 0;
  // True when what is written reaches the user only at a Refresh, so a painter may
  // write once a refresh instead of at every change.
  virtual bool ShowsAtRefreshOnly() const { return false; }
  // One short beep where the user can hear it.
  virtual void Beep() = 0;
};

}  // namespace quillo
