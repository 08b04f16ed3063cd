/*
 * Prints the help text in three fixed blocks, as screen pages or as one run of lines. ShowHelp
 * decides once whether to page; if so, GoOn puts a prompt under each of the first two pages, waits
 * for a key and either clears the screen for the next page or ends the help. The prompt rows are
 * plain numbers in ShowHelp that fit the present lengths of the blocks, so block and row have to
 * be changed together.
 */
#include "driver/help.h"

#include <string>

#include "driver/run.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace quillo {

namespace {

constexpr const char* kPrompt = "Press any key to continue: ";

// Page 1 after its title and the two notice lines under it.
constexpr const char* kUsage[] = {
    "Usage:  QUILLO [*]filespec[.ext] [switch]",
    "",
    "         * - Placed in front of the filename to turn on FAST mode (Use /I to",
    "             see which functions are skipped in FAST mode).",
    "",
    "  filespec - Name of the source code file to format.  Does not have to",
    "             be included on command when using /I command.",
    "",
    "      .ext - If excluded from the filename, .BAS is assumed.",
    "",
    "Where [switch] is any combination of the following list:",
    "",
    "        /I - To configure and install default settings.",
    "",
    "/XXN & /XN - Generate Cross Reference by line number. (Not in FAST mode)",
    "",
    "/XXL & /XL - Generate Cross Reference by reference label. (Not in FAST mode)",
    "",
    "NOTE: Use /XXL or /XXN to skip formatting and generate a cross reference.",
    "",
};

// These 22 lines start on row 1 of a cleared screen and end on row 22, which is why the prompt
// under them stands on row 23.
constexpr const char* kSwitches[] = {
    "When a + sign is used it turns on that feature, when a - sign, is used it turns",
    "it off.  Selections in square brackets ([]) are optional.  Options inside",
    "square brackets separated by | mean only one of those selections can be used.",
    "",
    "    /BAK[+|-] - Turn BAKups on or off.",
    "",
    "  /REM[F|I|R] - Set 'REMark handling (F)lush left, (I)ndented, or (R)emoved",
    "",
    "       /INDxx - Set the indent width in spaces, where xx is a number from 0-40",
    "",
    "       /TABxx - Set Hard TAB (ASCII 9) width in spaces, where xx is a number",
    "                from 0-40",
    "",
    "       /LBIxx - Set Label/Sub/FN indent width in spaces, where xx is a number",
    "                from 0-40",
    "",
    " /CPR or /EXP - Set source code compression (CPR) or expansion (EXP).",
    "",
    "    /CNT[+|-] - Set continuing_ of long lines on or off.",
    "",
    "    /IEL[+|-] - Set indenting of ELSE/ELSEIF/CASE statements on or off.",
    "",
};

// The last page, 14 lines with the blank one at the end; no prompt follows it.
constexpr const char* kCasing[] = {
    "/KEY[U|L|C|N] - Change casing of keywords to (U)pper, (L)ower, (C)apitolized,",
    "                or (N)ot changed.",
    "",
    "/LAB[U|L|C|N] - Change casing of Labels/Subs/FNs to (U)pper, (L)ower,",
    "                (C)apitolized, or (N)ot changed.",
    "",
    "/VAR[U|L|C|N] - Change casing of Variables to (U)pper, (L)ower, (C)apitolized,",
    "                or (N)ot changed.",
    "",
    "   /TYP[xx|N] - Change Unassigned Variable Type where xx is %,&,&&,!,#,##, or",
    "                (N)ot Changed.",
    "",
    "        (See documentation for source code plug in commands!)",
    "",
};

// Taking the array by reference lets the compiler work out its length, so a list can grow without
// a count to keep in step.
template <size_t N>
void PrintLines(Console& console, const char* const (&lines)[N]) {
  for (const char* line : lines) console.PrintLine(line);
}

// The prompt under a page; false when the help is to end here.
bool GoOn(Console& console, Keyboard& keyboard, int row) {
  console.Locate(row, 1);
  console.Write(kPrompt);
  // The prompt has to be on the screen before Read, which waits for the key.
  console.Refresh(true);
  int key = keyboard.Read();
  // A keyboard that can give no more keys counts as Esc; going on would print pages that nobody
  // can ask for.
  if (key == kKeyEsc || key == kKeyGone) {
    // The page stays; the shell's prompt comes on the next row.
    console.NewLine();
    console.Refresh(true);
    return false;
  }
  // The next block is printed from the top, so the old page has to go first.
  console.Clear();
  return true;
}

}  // namespace

void ShowHelp(Console& console, Keyboard& keyboard, const Run& run) {
  // Both ends are needed: a prompt makes no sense in redirected output, and without a terminal for
  // input there is no one to answer it.
  bool paged = console.IsScreen() && keyboard.IsTerminal();
  console.PrintLine("Larkspur Basic Formatter " + run.state.VersionText);
  console.PrintLine("");
  console.PrintLine("");
  PrintLines(console, kUsage);
  // The title, two blank lines and the 20 lines of the block fill rows 1 to 23, so row 24 is the
  // first free one. When `paged` is false GoOn is not called, and no key is read.
  if (paged && !GoOn(console, keyboard, 24)) return;
  PrintLines(console, kSwitches);
  if (paged && !GoOn(console, keyboard, 23)) return;
  PrintLines(console, kCasing);
  if (!paged) return;
  // After 14 lines the cursor is on row 15. It goes back to the blank last line, so that the
  // shell's prompt follows the text without a gap.
  console.Locate(14, 1);
  console.Refresh(true);
}

}  // namespace quillo
