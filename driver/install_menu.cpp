/*
 * Paints the install menu and turns key presses into changed settings until a key ends it.
 * InstallMenu loads run.settings from the record in run.DefaultSettings, then loops: ChangeSetting
 * alters one setting and returns the row of its value, ShowValue repaints that row, and
 * FormatSettings rebuilds the record. The row numbers 5 to 16 tie the parts together: the order of
 * kItems, the cases of ValueText and the results of ChangeSetting must agree. Save writes the
 * record into the executable.
 */
#include "driver/install_menu.h"

#include "driver/exe_settings.h"
#include "driver/run.h"
#include "driver/settings.h"
#include "lines/line_helpers.h"
#include "lines/text.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace quillo {

namespace {

// The item texts are 61 columns wide, so their values start in column 62. In the same way "[F]AST
// mode, currently " takes 23 columns and leaves the ON or OFF to column 24. Changing a text means
// changing its column.
constexpr int kFirstItemRow = 5;
constexpr int kLastItemRow = 16;
constexpr int kValueColumn = 62;
constexpr int kFastRow = 22;
constexpr int kFastColumn = 24;
constexpr int kKeyRow = 24;

// Rows 5 to 16; "\xAF" is the mark of the items FAST mode skips.
constexpr const char* kItems[] = {
    "[1] Original is (K)ept/(D)eleted                           : ",
    "[2] Indent width in spaces (0-40)                          : ",
    "[3] Hard TAB [ASCII 9] width in spaces (0-40)              : ",
    "[4] Indent width for Labels, SUBs/FNs in spaces (0-40)     : ",
    "[5] 'REMarks are (F)lush left/(I)ndented/(R)emoved         : ",
    "[6] Source code lines are (C)ompressed/(E)xpanded          : ",
    "[7] Continue_ long lines?: (Y)es/(N)o                      : ",
    "[8] Indent ELSE/CASE/ELSEIF Statements?: (Y)es/(N)o        : ",
    "[9] \xAF Keywords case: (U)PPER/(l)ower/(C)apitol/(N)oNe      : ",
    "[0] \xAF Labels, SUBs, and FNs case: (U)P/(l)ow/(C)ap/(N)oNe  : ",
    "[A] \xAF Variables case: (U)P/(l)ow/(C)ap/(N)oNe              : ",
    "[B] \xAF Unassigned Variable Type (%,&,&&,!,#,##,None)        : ",
};

// Rows are given one by one because row 19 stays blank; row 22 has a gap that ShowFastMode fills.
constexpr struct {
  int row;
  const char* text;
} kFooter[] = {
    {18, "------ Selections marked with \xAF are skipped in FAST mode ------"},
    {20, "[C]ontinue without saving.       [Q]uit Install"},
    {21, "[D] restore Defaults"},
    {22, "[F]AST mode, currently           [S]ave settings and end."},
};

// The menu's state while it is open: the settings are the run's own; the choice lists
// hand out their front word and then turn.
struct Menu {
  // References, so that changes made through the menu, and the parsing of a new record into
  // run.settings, are seen on both sides.
  Console& console;
  Run& run;
  // The lists know nothing of the current setting: the first press of "9" gives U even when U is
  // already chosen.
  std::string keyword_choices = "U L C N";
  std::string label_choices = "U L C N";
  std::string variable_choices = "U L C N";
  std::string type_choices = "% & && ! # ## None";
};

// Each text is 17 characters long, so that a new one covers the whole of the old. What is not in
// the list, such as "None" or an empty suffix, shows as not changed.
std::string_view TypeValue(std::string_view suffix) {
  if (suffix == "%") return "% - Integer      ";
  if (suffix == "&") return "& - Long Integer ";
  if (suffix == "&&") return "&& - Quad Integer";
  if (suffix == "!") return "! - Sng Precision";
  if (suffix == "#") return "# - Dbl Precision";
  if (suffix == "##") return "## - Extd Precisn";
  return "Not Changed      ";
}

// The blank rubs out the second digit when 40 turns into 0.
std::string WidthValue(int width) {
  return IntText(width) + " ";
}

std::string_view Letter(int flag, const char* set, const char* clear) {
  return flag != 0 ? set : clear;
}

// The text of the value on an item's row.
std::string ValueText(const Settings& s, int row) {
  switch (row) {
    case 5:
      return std::string(Letter(s.DeleteOriginal, "D", "K"));
    case 6:
      return WidthValue(s.IndentWidth);
    case 7:
      return WidthValue(s.HardTabWidth);
    case 8:
      return WidthValue(s.LabelIndent);
    case 9:
      // Three states in one number: negative removes the remarks, 0 sets them flush left, positive
      // indents them.
      return s.RemarkMode < 0 ? "R" : s.RemarkMode > 0 ? "I" : "F";
    case 10:
      return std::string(Letter(s.ExpandMode, "E", "C"));
    case 11:
      return std::string(Letter(s.ContinueLongLines, "Y", "N"));
    case 12:
      return std::string(Letter(s.IndentElseCase, "Y", "N"));
    case 13:
      return s.KeywordCase;
    case 14:
      return s.LabelCase;
    case 15:
      return s.VariableCase;
  }
  // Row 16 ends up here, but so would a row outside the menu; callers keep to 5 to 16.
  return std::string(TypeValue(s.UntypedSuffix));
}

// The colour is set back to normal afterwards, so that a highlighted value does not tint what is
// written next.
void WriteAt(Console& console, int row, int column, std::string_view text, int colour) {
  console.SetColour(colour);
  console.Locate(row, column);
  console.Write(text);
  console.SetColour(kColourNormal);
}

void ShowValue(Menu& m, int row, int colour) {
  Settings& s = m.run.settings;
  WriteAt(m.console, row, kValueColumn, ValueText(s, row), colour);
  // More than display: the flag that goes with the suffix is set here. The test is for the word
  // "None" as the choice list hands it out, and FormatSettings changes that word in the settings
  // to " N". After a key press this must therefore run before FormatSettings.
  if (row == kLastItemRow) s.SuffixEnabled = s.UntypedSuffix == "None" ? 0 : 1;
}

void ShowFastMode(Menu& m, int colour) {
  // "ON " has a blank so that it covers all of "OFF".
  WriteAt(m.console, kFastRow, kFastColumn, m.run.state.flags.FastMode != 0 ? "ON " : "OFF",
          colour);
}

// Repainting in the normal colour also takes away the highlights of earlier changes, as wanted
// after the defaults are restored.
void ShowValues(Menu& m) {
  for (int row = kFirstItemRow; row <= kLastItemRow; ++row) ShowValue(m, row, kColourNormal);
  ShowFastMode(m, kColourNormal);
}

void PaintMenu(Console& console, const Run& run) {
  console.SetColour(kColourNormal);
  console.Clear();
  console.Write("Larkspur Basic Formatter " + run.state.VersionText);
  int row = kFirstItemRow;
  for (const char* item : kItems) WriteAt(console, row++, 1, item, kColourNormal);
  for (const auto& line : kFooter) WriteAt(console, line.row, 1, line.text, kColourNormal);
}

// From 40 on the width starts again at 0, so 39 presses lead from 2 up to 40 and round to 0.
int NextWidth(int width) {
  return width >= 40 ? 0 : width + 1;
}

// The front word of a choice list, which then moves to the list's end.
std::string TakeChoice(std::string& choices) {
  // The word is taken from a copy, because the whole list is still needed for the turn: "U L C N"
  // gives "U" and becomes "L C N U".
  std::string rest = choices;
  std::string word = NextToken(rest, " ");
  choices = RotateWords(choices);
  return word;
}

// Changes the setting of an item key; the row of its value, or 0 for another key.
int ChangeSetting(Menu& m, char key) {
  Settings& s = m.run.settings;
  switch (key) {
    case '1':
      // Flipping the lowest bit is a switch between 0 and 1 and relies on the setting holding one
      // of the two.
      s.DeleteOriginal ^= 1;
      return 5;
    case '2':
      s.IndentWidth = NextWidth(s.IndentWidth);
      return 6;
    case '3':
      s.HardTabWidth = NextWidth(s.HardTabWidth);
      return 7;
    case '4':
      s.LabelIndent = NextWidth(s.LabelIndent);
      return 8;
    case '5':
      // Goes round 0, 1, -1 and back to 0: flush left, indented, removed.
      s.RemarkMode = s.RemarkMode >= 1 ? -1 : s.RemarkMode + 1;
      return 9;
    case '6':
      s.ExpandMode ^= 1;
      return 10;
    case '7':
      s.ContinueLongLines ^= 1;
      return 11;
    case '8':
      s.IndentElseCase ^= 1;
      return 12;
    case '9':
      s.KeywordCase = TakeChoice(m.keyword_choices);
      return 13;
    case '0':
      s.LabelCase = TakeChoice(m.label_choices);
      return 14;
    case 'A':
      s.VariableCase = TakeChoice(m.variable_choices);
      return 15;
    case 'B':
      s.UntypedSuffix = TakeChoice(m.type_choices);
      return 16;
  }
  return 0;
}

MenuResult Save(Console& console, Run& run, const std::string& exe_path) {
  run.DefaultSettings = FormatSettings(&run.settings);
  console.Clear();
  console.Write("Saving settings ... ");
  // Shown before the file work starts, so that the message stands there while it runs.
  console.Refresh(true);
  std::string error;
  // On failure run.DefaultSettings still holds the new record; it is the file that was not
  // changed. The reason goes to the caller and is not printed here.
  if (!SaveSettingsRecord(exe_path, run.DefaultSettings, &error)) {
    console.NewLine();
    return {MenuEnd::kFailed, error};
  }
  console.Write("Saved.");
  console.NewLine();
  console.Refresh(true);
  return {MenuEnd::kSaved, ""};
}

}  // namespace

MenuResult InstallMenu(Console& console, Keyboard& keyboard, Run& run,
                       const std::string& exe_path) {
  // The menu starts from the record: switches typed with /I do not count here.
  ParseSettings(run.DefaultSettings, &run.settings);
  Menu m{console, run};
  PaintMenu(console, run);
  ShowValues(m);
  while (true) {
    console.SetColour(kColourNormal);
    console.Locate(kKeyRow, 1);
    console.Refresh(true);
    int key = keyboard.Read();
    // Checked on the full int, before the key is cut down to a char. Without this way out the loop
    // would spin once the input has ended.
    if (key == kKeyGone) return {MenuEnd::kQuit, ""};
    char upper = UpperChar(static_cast<char>(key));
    // Item keys are tried first. Of the letters they use A and B, so none of the command keys
    // below is hidden by them.
    if (int row = ChangeSetting(m, upper)) {
      ShowValue(m, row, kColourChanged);
      run.DefaultSettings = FormatSettings(&run.settings);
      continue;
    }
    switch (upper) {
      case 'F':
        // The flag belongs to the run and not to the record, so there is no record to rebuild, and
        // "D" leaves it as it is.
        run.state.flags.FastMode ^= 1;
        ShowFastMode(m, kColourChanged);
        break;
      case 'D':
        // The record is set to the factory text itself and the settings are parsed from it. The
        // choice lists are not turned back: the next "9" goes on where the last one stopped.
        run.DefaultSettings = std::string(kFactoryRecord);
        ParseSettings(run.DefaultSettings, &run.settings);
        ShowValues(m);
        break;
      case 'C':
        run.DefaultSettings = FormatSettings(&run.settings);
        console.Clear();
        return {MenuEnd::kContinue, ""};
      case 'Q':
        // The edits are not taken back: run.settings and run.DefaultSettings keep them. It is the
        // caller who has to heed kQuit.
        return {MenuEnd::kQuit, ""};
      case 'S':
        return Save(console, run, exe_path);
    }
  }
}

}  // namespace quillo
