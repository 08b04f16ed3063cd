/*
 * Tests the decoder with made-up times and the keyboard on a pseudo terminal. The decoder takes
 * the time as a number, so the waits for an ESC are checked to the millisecond without sleeping.
 * The pseudo terminal tests type on the master side while the keyboard reads the slave side, and
 * they read the slave's flags to see raw mode come and go.
 */
#include "platform/terminal_keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace quillo {
namespace {

using Keys = std::vector<int>;

class DecoderTest : public ::testing::Test {
 protected:
  // Every key complete at `now`.
  std::vector<int> KeysAt(long long now) {
    std::vector<int> keys;
    for (int key; (key = decoder.Next(now)) != kNoKey;) keys.push_back(key);
    return keys;
  }
  KeyDecoder decoder;
};

TEST_F(DecoderTest, PlainBytesAreKeys) {
  decoder.Add("q5\r\xE4", 0);
  // The byte 0xE4 must come out as 228, not as a negative char.
  EXPECT_EQ(KeysAt(0), (Keys{'q', '5', '\r', 0xE4}));
  EXPECT_FALSE(decoder.Waiting());
}

TEST_F(DecoderTest, ALoneEscCountsOnceNothingFollowsIt) {
  decoder.Add("\x1b", 100);
  EXPECT_EQ(KeysAt(100), Keys{});
  EXPECT_TRUE(decoder.Waiting());
  // At 129 only 29 ms have passed since the ESC came; at 130 it counts.
  EXPECT_EQ(KeysAt(100 + KeyDecoder::kEscWaitMs - 1), Keys{});
  EXPECT_EQ(KeysAt(100 + KeyDecoder::kEscWaitMs), Keys{kKeyEsc});
  EXPECT_FALSE(decoder.Waiting());
}

TEST_F(DecoderTest, SequencesOfArrowAndFunctionKeysVanish) {
  // Covers a bare final byte, a number before "~", the "O" form, and parameters with a semicolon.
  decoder.Add("\x1b[Aa\x1b[15~b\x1bOPc\x1b[1;5Dd", 0);
  EXPECT_EQ(KeysAt(0), (Keys{'a', 'b', 'c', 'd'}));
}

TEST_F(DecoderTest, ASequenceMayComeInPieces) {
  decoder.Add("\x1b", 0);
  EXPECT_EQ(KeysAt(10), Keys{});
  decoder.Add("[", 20);
  // The silence is counted from the latest piece: 45 is 25 ms after the "[", so the sequence is
  // still awaited.
  EXPECT_EQ(KeysAt(45), Keys{});
  decoder.Add("B", 50);
  EXPECT_EQ(KeysAt(200), Keys{});
  decoder.Add("x", 300);
  EXPECT_EQ(KeysAt(300), Keys{'x'});
}

TEST_F(DecoderTest, EscBeforeAnotherKeyAndBrokenSequences) {
  // The first and second ESC have a byte behind them and count at once; the last has none and must
  // wait.
  decoder.Add("\x1bx\x1b\x1b", 0);
  EXPECT_EQ(KeysAt(0), (Keys{kKeyEsc, 'x', kKeyEsc}));
  EXPECT_EQ(KeysAt(100), Keys{kKeyEsc});
  decoder.Add("\x1b[1;", 200);
  EXPECT_EQ(KeysAt(200), Keys{});
  EXPECT_EQ(KeysAt(300), Keys{});  // its end never came: dropped
  EXPECT_FALSE(decoder.Waiting());
  // The carriage return cannot belong to the sequence, so ESC [ 2 is dropped and the return stays
  // a key.
  decoder.Add("\x1b[2\ry", 400);
  EXPECT_EQ(KeysAt(400), (Keys{'\r', 'y'}));
}

// A pseudo terminal: the keyboard reads the side a program would have.
class PtyTest : public ::testing::Test {
 protected:
  PtyTest() {
    // O_NOCTTY keeps the pseudo terminal from becoming the controlling terminal of the test
    // process.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave, 0);
  }
  ~PtyTest() override {
    close(slave);
    close(master);
  }
  tcflag_t LocalFlags() const {
    termios mode;
    tcgetattr(slave, &mode);
    return mode.c_lflag;
  }
  void Type(std::string_view bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  int master = -1;
  int slave = -1;
};

TEST_F(PtyTest, RawWhileOpenAndRestoredAfter) {
  EXPECT_NE(LocalFlags() & ICANON, 0u);
  {
    // The inner block closes the keyboard before the flags are checked again.
    auto keyboard = TerminalKeyboard::Open(slave);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(LocalFlags() & (ICANON | ECHO), 0u);
    EXPECT_NE(LocalFlags() & ISIG, 0u);
    Type("\x1b[Dq");
    EXPECT_EQ(keyboard->Read(), 'q');
    Type("\x1b");
    // Nothing follows this ESC, so Read has to come back by itself once the silence is long
    // enough.
    EXPECT_EQ(keyboard->Read(), kKeyEsc);
  }
  EXPECT_NE(LocalFlags() & ICANON, 0u);
  EXPECT_NE(LocalFlags() & ECHO, 0u);
}

TEST_F(PtyTest, AFileIsNoKeyboard) {
  int fd = open("/dev/null", O_RDONLY);
  // Open gives up before it saves a mode or hooks the exits.
  EXPECT_EQ(TerminalKeyboard::Open(fd), nullptr);
  close(fd);
}

TEST_F(PtyTest, AClosedTerminalGivesNoMoreKeys) {
  auto keyboard = TerminalKeyboard::Open(slave);
  ASSERT_NE(keyboard, nullptr);
  close(master);
  // Keeps the destructor from closing the same number again, which might by then belong to another
  // open file.
  master = -1;
  // Read must notice the hang-up and return rather than wait for keys forever.
  EXPECT_EQ(keyboard->Read(), kKeyGone);
}

}  // namespace
}  // namespace quillo
