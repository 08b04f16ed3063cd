// The keyboard: a poll that never waits and a read that waits for one key. Keys are
// bytes; Esc is 27. Escape sequences of arrow and function keys never reach callers.
#pragma once

#include <deque>

namespace quillo {

inline constexpr int kKeyEsc = 27;
inline constexpr int kNoKey = 0;
// What Read returns when no key can ever come (no terminal, end of input, a signal).
inline constexpr int kKeyGone = -1;

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual bool IsTerminal() const = 0;
  // A waiting key, or kNoKey.
  virtual int Poll() = 0;
  // Waits for a key; kKeyGone when none can come.
  virtual int Read() = 0;
};

// No terminal on standard input: the poll finds nothing and a read gets nothing.
class NullKeyboard : public Keyboard {
 public:
  bool IsTerminal() const override { return false; }
  int Poll() override { return kNoKey; }
  int Read() override { return kKeyGone; }
};

// Keys given in advance, for tests. `polls_before_key` empty polls come before the
// first key is handed to Poll.
class ScriptedKeyboard : public Keyboard {
 public:
  bool IsTerminal() const override { return true; }
  int Poll() override;
  int Read() override;

  std::deque<int> keys;
  int polls_before_key = 0;
};

}  // namespace quillo
