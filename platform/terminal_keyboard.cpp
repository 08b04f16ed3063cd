/*
 * Puts the terminal in raw mode, gathers its bytes and turns them into keys. Both Poll and Read
 * fetch bytes into the decoder and take keys out of it; the decoder gets the time from its caller,
 * since an ESC can be told from the start of a sequence only by the silence after it. The mode to
 * restore lives in a global, because the exit hook and the crash handler receive no object. That
 * global holds one terminal, so only one keyboard should be open at a time.
 */
#include "platform/terminal_keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/coarse_clock.h"
#include "platform/signals.h"

namespace quillo {

namespace {

constexpr long long kLookEveryMs = 5;

// The terminal's own mode, for the restore at exit and on a crash, which have nothing
// else to go by.
struct SavedTerminal {
  int fd = -1;
  termios mode;
  // Shared with the crash handler, hence the type; 1 only while raw mode is set.
  volatile std::sig_atomic_t raw = 0;
  bool exit_hook = false;
  struct sigaction crash_actions[NSIG];
};
SavedTerminal g_saved;

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void RestoreTerminal() {
  if (g_saved.raw == 0) return;
  // Cleared first, so a later call from the destructor, the exit hook or a crash does nothing.
  g_saved.raw = 0;
  tcsetattr(g_saved.fd, TCSANOW, &g_saved.mode);
}

// A crash: the terminal gets its mode back, then the signal does what it did before.
void RestoreAndCrash(int number) {
  RestoreTerminal();
  sigaction(number, &g_saved.crash_actions[number], nullptr);
  // The signal is blocked while its handler runs, so it takes effect under the old action once
  // this returns.
  raise(number);
}

void HookExits() {
  // A second round would save RestoreAndCrash as the action to go back to, and a crash would then
  // never reach the real one.
  if (g_saved.exit_hook) return;
  g_saved.exit_hook = true;
  std::atexit(RestoreTerminal);
  struct sigaction action = {};
  action.sa_handler = RestoreAndCrash;
  sigemptyset(&action.sa_mask);
  for (int number : kCrashSignals) sigaction(number, &action, &g_saved.crash_actions[number]);
}

termios RawMode(termios mode) {
  mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  // ISIG stays: Ctrl-C stops the program the way Esc does. Suspending and quitting
  // with a core would leave the terminal raw, so those keys are off.
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  // A read returns at once, even with nothing there; the waiting is left to poll in Fetch.
  mode.c_cc[VMIN] = 0;
  mode.c_cc[VTIME] = 0;
  mode.c_cc[VSUSP] = _POSIX_VDISABLE;
  mode.c_cc[VQUIT] = _POSIX_VDISABLE;
  return mode;
}

}  // namespace

void KeyDecoder::Add(std::string_view bytes, long long now_ms) {
  if (pos_ == bytes_.size()) {
    bytes_.clear();
    pos_ = 0;
  }
  bytes_.append(bytes);
  last_arrival_ms_ = now_ms;
}

// Needs an ESC at `pos_` with "[" or "O" behind it. After "O" one more byte ends it; after "["
// come parameter bytes and a final one, so ESC [ 1 5 ~ gives 5.
size_t KeyDecoder::SequenceLength() const {
  size_t i = pos_ + 2;
  if (bytes_[pos_ + 1] == 'O') return i < bytes_.size() ? 3 : 0;
  auto byte = [&](size_t at) { return static_cast<unsigned char>(bytes_[at]); };
  while (i < bytes_.size() && byte(i) >= 0x20 && byte(i) <= 0x3F) ++i;
  if (i == bytes_.size()) return 0;
  if (byte(i) >= 0x40 && byte(i) <= 0x7E) return i + 1 - pos_;
  return i - pos_;  // broken off by another byte, which stays a key
}

int KeyDecoder::Next(long long now_ms) {
  while (pos_ < bytes_.size()) {
    unsigned char byte = static_cast<unsigned char>(bytes_[pos_]);
    if (byte != kKeyEsc) {
      ++pos_;
      return byte;
    }
    bool quiet = now_ms - last_arrival_ms_ >= kEscWaitMs;
    if (pos_ + 1 == bytes_.size()) {
      if (!quiet) return kNoKey;
      ++pos_;
      return kKeyEsc;
    }
    char next = bytes_[pos_ + 1];
    // Any other byte proves the ESC was a key of its own; that byte stays for the next call.
    if (next != '[' && next != 'O') {
      ++pos_;
      return kKeyEsc;
    }
    size_t length = SequenceLength();
    if (length == 0) {
      if (!quiet) return kNoKey;
      length = bytes_.size() - pos_;  // its end never came
    }
    pos_ += length;
  }
  return kNoKey;
}

std::unique_ptr<TerminalKeyboard> TerminalKeyboard::Open(int fd) {
  termios mode;
  if (!isatty(fd) || tcgetattr(fd, &mode) != 0) return nullptr;
  g_saved.fd = fd;
  // The old mode and the hooks are in place before the terminal changes, so there is something to
  // restore from the first raw moment on.
  g_saved.mode = mode;
  HookExits();
  termios raw = RawMode(mode);
  if (tcsetattr(fd, TCSANOW, &raw) != 0) return nullptr;
  g_saved.raw = 1;
  return std::unique_ptr<TerminalKeyboard>(new TerminalKeyboard(fd));
}

TerminalKeyboard::~TerminalKeyboard() {
  RestoreTerminal();
}

bool TerminalKeyboard::Fetch(int wait_ms) {
  pollfd ready = {fd_, POLLIN, 0};
  int n = poll(&ready, 1, wait_ms);
  // An interrupted wait is no loss of the terminal; returning true lets Read look for a stop
  // signal.
  if (n < 0) return errno == EINTR;
  if (n == 0) return true;
  // Input is taken before a hang-up is looked at, so bytes still waiting are not dropped. A read
  // of no bytes after this counts as the terminal being gone.
  if ((ready.revents & POLLIN) != 0) {
    char bytes[64];
    ssize_t got = read(fd_, bytes, sizeof bytes);
    if (got > 0) {
      decoder_.Add(std::string_view(bytes, static_cast<size_t>(got)), CoarseMilliseconds());
      return true;
    }
    return got < 0 && (errno == EINTR || errno == EAGAIN);
  }
  return (ready.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

int TerminalKeyboard::Poll() {
  long long now = CoarseMilliseconds();
  if (now >= next_look_ms_) {
    next_look_ms_ = now + kLookEveryMs;
    Fetch(0);
  }
  // Runs even when the look was skipped, since earlier bytes may hold more keys or an ESC may have
  // come of age.
  return decoder_.Next(now);
}

int TerminalKeyboard::Read() {
  while (true) {
    int key = decoder_.Next(CoarseMilliseconds());
    if (key != kNoKey) return key;
    if (PendingStopSignal() != 0) return kKeyGone;
    // A pending ESC needs 30 ms of silence, so the wait is cut to 10 ms to notice it soon;
    // otherwise 100 ms bounds the time until the stop signal is checked again.
    if (!Fetch(decoder_.Waiting() ? 10 : 100)) return kKeyGone;
  }
}

}  // namespace quillo
