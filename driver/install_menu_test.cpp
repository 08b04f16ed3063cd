/*
 * Plays key presses into InstallMenu and compares the screen, the settings, the record and the way
 * the menu ended. Press queues the keys and runs the menu once; when they run out the menu ends by
 * itself as if quit, so a test need not send a closing key. The run outlives each opening, while
 * the choice lists start again, and several tests open the menu twice to tell the two apart. The
 * save and quit tests give it a small file with a record in a scratch directory.
 */
#include "driver/install_menu.h"

#include <gtest/gtest.h>

#include "driver/exe_settings.h"
#include "driver/run.h"
#include "driver/settings_record.h"
#include "platform/keyboard.h"
#include "platform/memory_console.h"
#include "tests/program_runner.h"

namespace quillo {
namespace {

using testing::ScratchDir;

std::string Row(std::string text) {
  text.resize(kScreenColumns, ' ');
  return text;
}

class MenuTest : public ::testing::Test {
 protected:
  // Starts from the factory record, whose values the expected results below count from: indent 2,
  // remarks flush left, cases U, N and C, type "%".
  MenuTest() {
    run.DefaultSettings = std::string(kFactoryRecord);
    ParseSettings(run.DefaultSettings, &run.settings);
  }
  MenuResult Press(std::string_view keys, const std::string& exe = "") {
    // Keys are added behind those left from an earlier call. A test that opens the menu again
    // clears the queue first.
    for (char c : keys) keyboard.keys.push_back(static_cast<unsigned char>(c));
    return InstallMenu(console, keyboard, run, exe);
  }
  std::string Value(int row, int length) const { return console.Text(row, 62, length); }
  // Rows and columns count from 1 as on the console, the cells of the screen from 0.
  int Colour(int row, int column) const { return console.screen.cells[row - 1][column - 1].colour; }

  // Qualified because the gtest base class has a member function named Run that would hide the
  // type.
  quillo::Run run;
  MemoryConsole console;
  ScriptedKeyboard keyboard;
};

TEST_F(MenuTest, TheOpeningScreenShowsTheRecordsValues) {
  // This must vanish: the opening reads the settings anew from the record, where the indent width
  // is 2.
  run.settings.IndentWidth = 8;  // as /IND8 typed with /I would
  MenuResult result = Press("");
  EXPECT_EQ(result.end, MenuEnd::kQuit);
  const char* rows[] = {
      "Larkspur Basic Formatter Version 1.3",
      "",
      "",
      "",
      "[1] Original is (K)ept/(D)eleted                           : K",
      "[2] Indent width in spaces (0-40)                          : 2",
      "[3] Hard TAB [ASCII 9] width in spaces (0-40)              : 1",
      "[4] Indent width for Labels, SUBs/FNs in spaces (0-40)     : 0",
      "[5] 'REMarks are (F)lush left/(I)ndented/(R)emoved         : F",
      "[6] Source code lines are (C)ompressed/(E)xpanded          : E",
      "[7] Continue_ long lines?: (Y)es/(N)o                      : N",
      "[8] Indent ELSE/CASE/ELSEIF Statements?: (Y)es/(N)o        : Y",
      "[9] \xAF Keywords case: (U)PPER/(l)ower/(C)apitol/(N)oNe      : U",
      "[0] \xAF Labels, SUBs, and FNs case: (U)P/(l)ow/(C)ap/(N)oNe  : N",
      "[A] \xAF Variables case: (U)P/(l)ow/(C)ap/(N)oNe              : C",
      "[B] \xAF Unassigned Variable Type (%,&,&&,!,#,##,None)        : % - Integer",
      "",
      "------ Selections marked with \xAF are skipped in FAST mode ------",
      "",
      "[C]ontinue without saving.       [Q]uit Install",
      "[D] restore Defaults",
      "[F]AST mode, currently OFF       [S]ave settings and end.",
      "",
      "",
  };
  for (int row = 1; row <= 24; ++row)
    EXPECT_EQ(console.screen.RowText(row), Row(rows[row - 1])) << "row " << row;
  // Nothing may be highlighted before the first change. Row 25, which the menu does not write on,
  // is looked at too.
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      ASSERT_EQ(Colour(row, column), kColourNormal) << row << "," << column;
  // The cursor rests at the start of the key row, out of the way of the values.
  EXPECT_EQ(console.screen.row, 24);
  EXPECT_EQ(console.screen.column, 1);
  EXPECT_EQ(run.settings.IndentWidth, 2);
}

struct KeyCase {
  std::string keys;
  int row;
  std::string shown;  // from column 62
};

// Counts are taken from the factory values: 38 presses of "2" lead from 2 to 40, one more to 0.
// Four case words mean that the fifth "9" shows U again, and seven types mean that the eighth "B"
// is back at "%". The expected "0  " also shows that the second digit of 40 was wiped out.
TEST_F(MenuTest, EveryItemKey) {
  const KeyCase cases[] = {
      {"1", 5, "D"},
      {"11", 5, "K"},
      {std::string(38, '2'), 6, "40 "},
      {std::string(39, '2'), 6, "0  "},
      {"3", 7, "2 "},
      {"4", 8, "1 "},
      {"5", 9, "I"},
      {"55", 9, "R"},
      {"555", 9, "F"},
      {"6", 10, "C"},
      {"66", 10, "E"},
      {"7", 11, "Y"},
      {"8", 12, "N"},
      {"9", 13, "U"},
      {"99", 13, "L"},
      {"99999", 13, "U"},
      {"0", 14, "U"},
      {"A", 15, "U"},
      {"AAA", 15, "C"},
      {"a", 15, "U"},
      {"B", 16, "% - Integer      "},
      {"BB", 16, "& - Long Integer "},
      {"BBB", 16, "&& - Quad Integer"},
      {"BBBB", 16, "! - Sng Precision"},
      {"BBBBB", 16, "# - Dbl Precision"},
      {"BBBBBB", 16, "## - Extd Precisn"},
      {"BBBBBBB", 16, "Not Changed      "},
      {"BBBBBBBB", 16, "% - Integer      "},
      {"bb", 16, "& - Long Integer "},
  };
  for (const KeyCase& c : cases) {
    keyboard.keys.clear();
    // The menu writes its changes back into the record, so without this each case would start from
    // the result of the one before.
    run.DefaultSettings = std::string(kFactoryRecord);
    console.screen.Clear();
    Press(c.keys);
    EXPECT_EQ(Value(c.row, static_cast<int>(c.shown.size())), c.shown) << c.keys;
    EXPECT_EQ(Colour(c.row, 62), kColourChanged) << c.keys;
    // A row that was not touched keeps the normal colour; for the item on row 5 the row below
    // serves as the example.
    EXPECT_EQ(Colour(c.row == 5 ? 6 : 5, 62), kColourNormal) << c.keys;
    EXPECT_EQ(console.screen.colour, kColourNormal) << c.keys;
  }
}

TEST_F(MenuTest, EachChangeRebuildsTheRecord) {
  // The indent width goes from 2 up to 40 and round to 0, the remark mode from 0 to 1. They are
  // the sixth and seventh numbers of the record.
  Press(std::string(39, '2') + "5");
  EXPECT_EQ(run.settings.IndentWidth, 0);
  EXPECT_EQ(run.settings.RemarkMode, 1);
  EXPECT_EQ(run.DefaultSettings, " 1  1  0  1  0  0  1  0 U N C % ");
}

TEST_F(MenuTest, NoneForTheTypeIsRecordedAsN) {
  Press("BBBBBBB");
  // FormatSettings changes the suffix in the settings as well: "None" from the choice list has
  // become " N". The flag was set from "None" before that.
  EXPECT_EQ(run.settings.UntypedSuffix, " N");
  EXPECT_EQ(run.settings.SuffixEnabled, 0);
  EXPECT_EQ(run.DefaultSettings, " 1  1  0  1  0  2  0  0 U N C  N");
}

TEST_F(MenuTest, FastModeIsShownAndNotRecorded) {
  Press("f");
  EXPECT_EQ(run.state.flags.FastMode, 1);
  EXPECT_EQ(console.Text(22, 24, 3), "ON ");
  EXPECT_EQ(Colour(22, 24), kColourChanged);
  EXPECT_EQ(run.DefaultSettings, std::string(kFactoryRecord));
  keyboard.keys.clear();
  // The flag is still 1 from the first opening, so one press switches it off. Had the opening
  // reset it, the same press would show ON.
  Press("F");  // a new opening shows the flag as it stands
  EXPECT_EQ(console.Text(22, 24, 3), "OFF");
}

TEST_F(MenuTest, DefaultsComeBackButFastModeAndTheListsStay) {
  // Several items and FAST mode are changed, then "D" takes back the items.
  Press("225799BF1D");
  const char* values[] = {"K", "2 ", "1 ", "0 ", "F", "E",
                          "N", "Y",  "U",  "N",  "C", "% - Integer      "};
  for (int row = 5; row <= 16; ++row) {
    std::string want = values[row - 5];
    EXPECT_EQ(Value(row, static_cast<int>(want.size())), want) << "row " << row;
    EXPECT_EQ(Colour(row, 62), kColourNormal) << "row " << row;
  }
  // The indent width stood at 4 and is 2 again; the blank behind it belongs to the value as
  // written.
  EXPECT_EQ(console.Text(6, 62, 3), "2  ");
  EXPECT_EQ(console.Text(22, 24, 3), "ON ");
  EXPECT_EQ(run.state.flags.FastMode, 1);
  // The record is the factory text to the last character, not one formatted afresh from the
  // settings.
  EXPECT_EQ(run.DefaultSettings, std::string(kFactoryRecord));
  keyboard.keys.clear();
  run.state.flags.FastMode = 0;
  // The keyword list had handed out U and L: the next is C.
  Press("225799D9");
  EXPECT_EQ(Value(13, 1), "C");
}

TEST_F(MenuTest, OtherKeysAreIgnored) {
  // Esc is among them: it does not close the menu. Nor does the E of "(E)xpanded" do anything,
  // since the letters in the item texts are values and not keys.
  Press("ZxE\x1b ");
  EXPECT_EQ(run.DefaultSettings, std::string(kFactoryRecord));
  EXPECT_EQ(Value(6, 2), "2 ");
}

TEST_F(MenuTest, ContinueKeepsTheNewSettingsForTheRun) {
  // The lower case "c" ends the menu. The "1" behind it must stay in the queue, since reading
  // stops with the closing key.
  MenuResult result = Press("2c1");
  EXPECT_EQ(result.end, MenuEnd::kContinue);
  EXPECT_EQ(run.settings.IndentWidth, 3);
  EXPECT_EQ(run.DefaultSettings, " 1  1  0  1  0  3  0  0 U N C % ");
  // Row 6 held an item; it is blank because the screen is cleared before the program goes on.
  EXPECT_EQ(console.screen.RowText(6), Row(""));
  EXPECT_EQ(keyboard.keys.size(), 1u);
}

TEST_F(MenuTest, QuitSavesNothing) {
  ScratchDir dir;
  std::string image = "head" + SettingsMarker() + std::string(kFactoryRecord) + "tail";
  dir.Write("quillo", image);
  // Two changes are made before "q", so the file would differ if they were written; the last "2"
  // stays unread.
  MenuResult result = Press("22q2", dir.File("quillo"));
  EXPECT_EQ(result.end, MenuEnd::kQuit);
  EXPECT_EQ(dir.Read("quillo"), image);
  EXPECT_EQ(keyboard.keys.size(), 1u);
}

TEST_F(MenuTest, SaveWritesTheRecordIntoTheExecutable) {
  ScratchDir dir;
  dir.Write("quillo", "head" + SettingsMarker() + std::string(kFactoryRecord) + "tail");
  // Seven presses bring the type to "None". The formatted record has 32 characters and the area
  // 33, so one blank stands between the "N" and "tail"; head and tail are unchanged.
  MenuResult result = Press("BBBBBBBs", dir.File("quillo"));
  EXPECT_EQ(result.end, MenuEnd::kSaved) << result.error;
  EXPECT_EQ(console.screen.RowText(1), Row("Saving settings ... Saved."));
  EXPECT_EQ(dir.Read("quillo"),
            "head" + SettingsMarker() + " 1  1  0  1  0  2  0  0 U N C  N tail");
}

TEST_F(MenuTest, ASaveThatCannotBeDoneSaysWhy) {
  ScratchDir dir;
  dir.Write("quillo", "no record in here");
  MenuResult result = Press("2S", dir.File("quillo"));
  EXPECT_EQ(result.end, MenuEnd::kFailed);
  EXPECT_NE(result.error.find("no settings record found"), std::string::npos) << result.error;
  // The line breaks off without "Saved."; the reason is left to the caller in result.error.
  EXPECT_EQ(console.screen.RowText(1), Row("Saving settings ... "));
  EXPECT_EQ(dir.Read("quillo"), "no record in here");
}

}  // namespace
}  // namespace quillo
