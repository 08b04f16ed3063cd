// The console on a real terminal: the program paints an 80 by 25 cell model, and the
// terminal is brought up to date from it with ANSI/VT100 sequences, sending only the
// cells that changed since the last time. Painting is cheap and frequent; sending is
// done at most every 40 ms, or at once when asked (before a wait for a key, at the
// end). Code page 437 is shown as UTF-8 where the locale says UTF-8, else as plain
// ASCII look-alikes. The screen stays as painted when the program ends.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/screen_model.h"

namespace quillo {

struct TerminalStyle {
  bool utf8 = true;    // else ASCII look-alikes for the characters above 126
  bool colour = true;  // else no colour sequences at all
};

// How a code page 437 character is shown; code 0 is a blank cell.
std::string_view Glyph(unsigned char code, bool utf8);

// Appends the bytes that turn a terminal showing `shown` into one showing `wanted`,
// its cursor included, and makes `shown` equal to `wanted`.
void AppendUpdate(const ScreenModel& wanted, const TerminalStyle& style, ScreenModel* shown,
                  std::string* out);

// True when the locale variables (the first one set of LC_ALL, LC_CTYPE, LANG) name
// UTF-8.
bool LocaleIsUtf8(const char* lc_all, const char* lc_ctype, const char* lang);

class TerminalConsole : public Console {
 public:
  TerminalConsole(int fd, TerminalStyle style) : fd_(fd), style_(style) {}
  ~TerminalConsole() override;

  bool IsScreen() const override { return true; }
  void Clear() override;
  void Locate(int row, int column) override { model_.Locate(row, column); }
  void SetColour(int colour) override { model_.colour = colour; }
  void Write(std::string_view text) override { model_.Write(text); }
  void NewLine() override { model_.NewLine(); }
  void PrintLine(std::string_view text) override;
  void PrintError(std::string_view text) override;
  void Refresh(bool now) override;
  bool ShowsAtRefreshOnly() const override { return true; }
  void Beep() override;

 private:
  void Send(std::string_view bytes);

  int fd_;
  TerminalStyle style_;
  ScreenModel model_;  // what the program painted
  ScreenModel shown_;  // what the terminal shows
  bool clear_pending_ = false;
  long long last_refresh_ms_ = -1000;
  std::string out_;
};

}  // namespace quillo
