/*
 * Checks the exact bytes sent for a painted screen, first from the update function alone and then
 * through a whole console. The update tests keep both models between calls, so a second call shows
 * what was remembered from the first. The console tests write to a pipe and read back what
 * arrived, which also shows when the bytes were sent.
 */
#include "platform/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quillo {
namespace {

TEST(Glyph, CodePage437AsUtf8OrAscii) {
  struct {
    unsigned char code;
    const char* utf8;
    const char* ascii;
  } cases[] = {
      {0, " ", " "},   {'A', "A", "A"}, {'~', "~", "~"}, {1, "☺", "?"},
      {127, "⌂", "?"}, {175, "»", ">"}, {179, "│", "|"}, {196, "─", "-"},
      {132, "ä", "a"}, {219, "█", "#"}, {255, " ", " "}, {'\\', "\\", "\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Glyph(c.code, true), c.utf8) << int(c.code);
    EXPECT_EQ(Glyph(c.code, false), c.ascii) << int(c.code);
  }
}

TEST(LocaleIsUtf8, TheFirstVariableSetDecides) {
  EXPECT_TRUE(LocaleIsUtf8(nullptr, nullptr, "C.UTF-8"));
  EXPECT_TRUE(LocaleIsUtf8("", "de_DE.utf8", "C"));
  // LC_ALL is set, so the UTF-8 names behind it are not looked at.
  EXPECT_FALSE(LocaleIsUtf8("C", "de_DE.UTF-8", "C.UTF-8"));
  EXPECT_FALSE(LocaleIsUtf8(nullptr, nullptr, nullptr));
  EXPECT_FALSE(LocaleIsUtf8(nullptr, "POSIX", nullptr));
}

class UpdateTest : public ::testing::Test {
 protected:
  std::string Update() {
    std::string out;
    AppendUpdate(wanted, style, &shown, &out);
    return out;
  }
  ScreenModel wanted;
  ScreenModel shown;
  TerminalStyle style;
};

TEST_F(UpdateTest, SendsOnlyTheCellsThatChanged) {
  wanted.Locate(2, 3);
  wanted.Write("AB");
  wanted.Locate(2, 10);
  wanted.Write("C");
  wanted.Locate(23, 1);
  // B follows A without a cursor move; C, six columns further on, needs one. The last move puts
  // the cursor where the model has it.
  EXPECT_EQ(Update(), "\x1b[2;3HAB\x1b[2;10HC\x1b[23;1H");
  EXPECT_EQ(Update(), "");
  wanted.Locate(2, 4);
  wanted.Write("X");
  wanted.Locate(23, 1);
  // Only column 4 differs now, so A in column 3 is not sent again.
  EXPECT_EQ(Update(), "\x1b[2;4HX\x1b[23;1H");
  wanted.Locate(24, 1);
  EXPECT_EQ(Update(), "\x1b[24;1H");
}

TEST_F(UpdateTest, ColourTenIsBrightGreenAndEndsInTheDefault) {
  wanted.Locate(6, 62);
  wanted.colour = kColourChanged;
  wanted.Write("3");
  wanted.colour = kColourNormal;
  wanted.Write(" ");
  // The blank in column 63 equals the one already shown and is not sent; the green therefore ends
  // after the loop, and the cursor still goes to 64.
  EXPECT_EQ(Update(), "\x1b[6;62H\x1b[92m3\x1b[39m\x1b[6;64H");
}

TEST_F(UpdateTest, NoColourWhenItIsOff) {
  style.colour = false;
  wanted.colour = kColourChanged;
  wanted.Write("3");
  EXPECT_EQ(Update(), "\x1b[1;1H3\x1b[1;2H");
}

TEST_F(UpdateTest, BoxCharactersAndEmptyCells) {
  // The length is given because the zero byte would otherwise end the text. That cell differs from
  // a blank one in the model, so it is sent, as a space.
  wanted.Write(std::string("\xB3\0/", 3));
  EXPECT_EQ(Update(), "\x1b[1;1H│ /\x1b[1;4H");
  style.utf8 = false;
  wanted.Locate(1, 1);
  wanted.Write("\xC4");
  // A change of style alone repaints nothing: only the overwritten cell goes out.
  EXPECT_EQ(Update(), "\x1b[1;1H-\x1b[1;2H");
}

TEST_F(UpdateTest, TheLastColumnLeavesTheCursorOnTheRow) {
  wanted.Locate(5, 80);
  wanted.Write("Z");  // the cursor stands behind the row's end
  EXPECT_EQ(Update(), "\x1b[5;80HZ\x1b[5;80H");
}

// What a terminal console sends to a pipe.
class PipeTest : public ::testing::Test {
 protected:
  PipeTest() {
    EXPECT_EQ(pipe(fds), 0);
    // With an empty pipe the read then fails at once instead of waiting, which ends the loop in
    // Sent.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
  }
  ~PipeTest() override {
    close(fds[0]);
    close(fds[1]);
  }
  std::string Sent() {
    std::string bytes;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, got);
    return bytes;
  }
  int fds[2];
};

TEST_F(PipeTest, ClearsPaintsAndReportsErrorsAtOnce) {
  {
    TerminalConsole console(fds[1], TerminalStyle());
    console.Clear();
    console.Write("Hi");
    console.Refresh(true);
    EXPECT_EQ(Sent(), "\x1b[H\x1b[2J\x1b[1;1HHi\x1b[1;3H");
    console.NewLine();
    console.PrintError("No.");
    EXPECT_EQ(Sent(), "\x1b[2;1HNo.\x1b[3;1H");
    console.Locate(23, 1);
    console.Beep();
    // The cursor move is only in the model so far; the bell does not bring it along.
    EXPECT_EQ(Sent(), "\a");
  }
  EXPECT_EQ(Sent(), "\x1b[23;1H");  // the screen stays; the cursor goes where the shell goes on
}

}  // namespace
}  // namespace quillo
