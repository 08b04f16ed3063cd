// The console when standard output is no terminal (or TERM is dumb): nothing is
// painted; messages and help pages are plain lines, error reports go to standard error.
#pragma once

#include "platform/console.h"

namespace quillo {

class PlainConsole : public Console {
 public:
  bool IsScreen() const override { return false; }
  void Clear() override {}
  void Locate(int, int) override {}
  void SetColour(int) override {}
  void Write(std::string_view) override {}
  void NewLine() override {}
  void PrintLine(std::string_view text) override;
  void PrintError(std::string_view text) override;
  void Refresh(bool) override {}
  void Beep() override {}
};

}  // namespace quillo
