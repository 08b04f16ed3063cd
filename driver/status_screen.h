// The full-screen status display: the title rows, the summary of the settings in
// effect, the frame of the status block, and ShowStatus, which repaints the values.
// The driver paints the fixed parts once; the passes call ShowStatus at least once a
// line, so it writes into the console's cells only the values that changed (most calls
// change nothing but the spinner), without allocating, and leaves the sending to the
// terminal to the console's own rhythm.
#pragma once

#include <string>
#include <string_view>

#include "driver/run.h"

namespace quillo {

class Clock;
class Console;

// Rows 1 to 4: the title and the empty rows under it.
void PaintTitle(Console& console, const Run& run);
// Rows 5 to 21: the settings summary and the status frame, over which the next
// ShowStatus writes every value afresh.
void PaintSummary(Console& console, Run& run);
// Brings every status value at its place up to date and moves the spinner on; the
// cursor ends at row 23, column 1. Paints nothing, and costs next to nothing, when the
// console shows no screen.
// On a terminal, calls between two refreshes only move the spinner on.
void ShowStatus(Console& console, Clock& clock, Run& run);
// Writes the values the last ShowStatus left for the next refresh; called before the
// screen is brought up at once.
void CatchUpStatus(Console& console, Clock& clock, Run& run);
// The spinner text a run starts with: eight fields of five cells in which the glyph
// turns while it moves from the left end of a field to the right and back.
std::string InitialSpinner();

// The summary's words for a case letter and for a type suffix.
std::string_view CaseText(std::string_view letter, int fast_mode);
std::string_view TypeText(std::string_view suffix, int fast_mode);

}  // namespace quillo
