// The keyboard of a real terminal. While it is open the terminal is in raw mode (no
// echo, no line editing, every byte at once; Ctrl-C still stops the program), and the
// terminal's own mode comes back on every way out: when the keyboard is closed, at
// exit, and on a crash. The poll looks at the terminal at most every few milliseconds,
// so a pass may poll once a line for free. Escape sequences of arrow and function keys
// are read whole and dropped; a lone ESC byte is Esc.
#pragma once

#include <memory>
#include <string>

#include "platform/keyboard.h"

namespace quillo {

// Turns the bytes a terminal sends into keys. An ESC counts as Esc once nothing has
// followed it for kEscWaitMs; an ESC followed by "[" or "O" starts a sequence that is
// dropped whole.
class KeyDecoder {
 public:
  static constexpr long long kEscWaitMs = 30;

  void Add(std::string_view bytes, long long now_ms);
  // The next key, or kNoKey when none is complete at `now_ms`.
  int Next(long long now_ms);
  // True when an ESC or a part of a sequence waits for what follows it.
  bool Waiting() const { return pos_ < bytes_.size(); }

 private:
  // Bytes from `pos_` on that make up a whole sequence; 0 when it is not complete yet.
  size_t SequenceLength() const;

  std::string bytes_;
  size_t pos_ = 0;
  long long last_arrival_ms_ = 0;
};

class TerminalKeyboard : public Keyboard {
 public:
  // Raw mode on the terminal at `fd`; null when `fd` is no terminal.
  static std::unique_ptr<TerminalKeyboard> Open(int fd);
  ~TerminalKeyboard() override;

  bool IsTerminal() const override { return true; }
  int Poll() override;
  int Read() override;

 private:
  explicit TerminalKeyboard(int fd) : fd_(fd) {}
  // Takes what the terminal has ready, waiting up to `wait_ms` for it; false when the
  // terminal is gone.
  bool Fetch(int wait_ms);

  int fd_;
  KeyDecoder decoder_;
  long long next_look_ms_ = 0;
};

}  // namespace quillo
