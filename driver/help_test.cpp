/*
 * Runs ShowHelp against a screen held in memory and compares rows, cursor and printed lines. Each
 * page is cleared as soon as its key has been read, so the final screen cannot show the earlier
 * ones; WatchingKeyboard therefore copies the screen at each Read. The number of copies also tells
 * how many prompts were reached. The last test uses a keyboard that is no terminal and looks at
 * the plain lines instead.
 */
#include "driver/help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/run.h"
#include "platform/keyboard.h"
#include "platform/memory_console.h"

namespace quillo {
namespace {

// RowText gives a row in its full width, so the expected text is filled up with blanks to match.
std::string Row(std::string text) {
  text.resize(kScreenColumns, ' ');
  return text;
}

// Hands out scripted keys and keeps the screen as it was at each wait for a key.
class WatchingKeyboard : public Keyboard {
 public:
  explicit WatchingKeyboard(const MemoryConsole& console) : console_(console) {}
  bool IsTerminal() const override { return true; }
  int Poll() override { return kNoKey; }
  int Read() override {
    // The copy is taken before a key is handed out, while page and prompt are still standing.
    screens.push_back(console_.screen);
    // When the script has run out the help ends as after Esc, so a test with too few keys stops
    // instead of hanging.
    if (keys.empty()) return kKeyGone;
    int key = keys.front();
    keys.erase(keys.begin());
    return key;
  }

  std::vector<int> keys;
  std::vector<ScreenModel> screens;

 private:
  // A reference, not a copy: the keyboard has to see what has been written by the time of each
  // Read. The console must outlive it.
  const MemoryConsole& console_;
};

class HelpTest : public ::testing::Test {
 protected:
  // The name is qualified because the gtest base class has a member function Run, which would
  // otherwise be found first.
  quillo::Run run;
  MemoryConsole console;
  // Declared after `console`, which it refers to.
  WatchingKeyboard keyboard{console};
};

TEST_F(HelpTest, ThreePagesEachAfterAKey) {
  // Two keys for two prompts; the third page waits for none.
  keyboard.keys = {'x', ' '};
  ShowHelp(console, keyboard, run);
  ASSERT_EQ(keyboard.screens.size(), 2u);

  const ScreenModel& page1 = keyboard.screens[0];
  EXPECT_EQ(page1.RowText(1), Row("Larkspur Basic Formatter Version 1.3"));
  EXPECT_EQ(page1.RowText(4), Row("Usage:  QUILLO [*]filespec[.ext] [switch]"));
  EXPECT_EQ(page1.RowText(22),
            Row("NOTE: Use /XXL or /XXN to skip formatting and generate a cross reference."));
  // Page 1 uses 23 rows, the last of them blank, and the prompt takes row 24. One more line of
  // text would run into the prompt.
  EXPECT_EQ(page1.RowText(23), Row(""));
  EXPECT_EQ(page1.RowText(24), Row("Press any key to continue: "));
  EXPECT_FALSE(page1.scrolled);

  const ScreenModel& page2 = keyboard.screens[1];
  EXPECT_EQ(page2.RowText(1),
            Row("When a + sign is used it turns on that feature, when a - sign, is used it turns"));
  EXPECT_EQ(page2.RowText(21),
            Row("    /IEL[+|-] - Set indenting of ELSE/ELSEIF/CASE statements on or off."));
  EXPECT_EQ(page2.RowText(23), Row("Press any key to continue: "));
  EXPECT_EQ(page2.RowText(24), Row(""));

  EXPECT_EQ(console.screen.RowText(1),
            Row("/KEY[U|L|C|N] - Change casing of keywords to (U)pper, (L)ower, (C)apitolized,"));
  EXPECT_EQ(console.screen.RowText(13),
            Row("        (See documentation for source code plug in commands!)"));
  EXPECT_EQ(console.screen.RowText(15), Row(""));
  // The cursor is back on the blank last line of the page, not on row 15 where the printing ended.
  EXPECT_EQ(console.screen.row, 14);
  EXPECT_EQ(console.screen.column, 1);
}

TEST_F(HelpTest, EscAtTheFirstPromptLeavesThePageStanding) {
  // The 'x' would open page 2 if Esc did not end the help; one recorded screen shows that it was
  // not read.
  keyboard.keys = {kKeyEsc, 'x'};
  ShowHelp(console, keyboard, run);
  EXPECT_EQ(keyboard.screens.size(), 1u);
  EXPECT_EQ(console.screen.RowText(4), Row("Usage:  QUILLO [*]filespec[.ext] [switch]"));
  EXPECT_EQ(console.screen.RowText(24), Row("Press any key to continue: "));
  // The line feed after Esc moves the cursor from the prompt's row 24 to 25, with the page left as
  // it was.
  EXPECT_EQ(console.screen.row, 25);
}

TEST_F(HelpTest, EscAtTheSecondPromptEndsThere) {
  keyboard.keys = {'a', kKeyEsc, 'x'};
  ShowHelp(console, keyboard, run);
  EXPECT_EQ(keyboard.screens.size(), 2u);
  EXPECT_EQ(console.screen.RowText(23), Row("Press any key to continue: "));
  EXPECT_EQ(console.screen.RowText(5), Row("    /BAK[+|-] - Turn BAKups on or off."));
}

TEST_F(HelpTest, WithoutAKeyboardThePagesArePlainLines) {
  NullKeyboard none;
  ShowHelp(console, none, run);
  // Lengths of the three pages: title and two blank lines with 20 lines of usage, then 22, then
  // 14. Page 2 therefore starts at index 23 and page 3 at 45.
  ASSERT_EQ(console.lines.size(), 23u + 22u + 14u);
  EXPECT_EQ(console.lines[0], "Larkspur Basic Formatter Version 1.3");
  EXPECT_EQ(console.lines[3], "Usage:  QUILLO [*]filespec[.ext] [switch]");
  EXPECT_EQ(console.lines[23],
            "When a + sign is used it turns on that feature, when a - sign, is used it turns");
  EXPECT_EQ(console.lines[45],
            "/KEY[U|L|C|N] - Change casing of keywords to (U)pper, (L)ower, (C)apitolized,");
  EXPECT_EQ(console.lines.back(), "");
  for (const std::string& line : console.lines) EXPECT_EQ(line.find("Press any key"), line.npos);
}

}  // namespace
}  // namespace quillo
