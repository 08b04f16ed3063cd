// A console that keeps its screen in memory, so tests can read it cell by cell.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/screen_model.h"

namespace quillo {

class MemoryConsole : public Console {
 public:
  bool IsScreen() const override { return true; }
  void Clear() override { screen.Clear(); }
  void Locate(int row, int column) override { screen.Locate(row, column); }
  void SetColour(int colour) override { screen.colour = colour; }
  void Write(std::string_view text) override { screen.Write(text); }
  void NewLine() override { screen.NewLine(); }
  void PrintLine(std::string_view text) override;
  void PrintError(std::string_view text) override;
  void Refresh(bool) override { ++refreshes; }
  void Beep() override { ++beeps; }

  // Row `row` from column `column` on, `length` characters.
  std::string Text(int row, int column, int length) const;

  ScreenModel screen;
  std::vector<std::string> lines;   // every PrintLine
  std::vector<std::string> errors;  // every PrintError
  int refreshes = 0;
  int beeps = 0;
};

}  // namespace quillo
