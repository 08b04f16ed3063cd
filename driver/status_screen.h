// The full-screen status display: the title rows, the summary of the settings in
// effect, the frame of the status block, and ShowStatus, which repaints the values.
#pragma once

#include <string>

#include "driver/run.h"

namespace quillo {

class Clock;
class Console;

// Rows 1 to 4: the title and the empty rows under it.
void PaintTitle(Console& console, const Run& run);
// Rows 5 to 21: the settings summary and the status frame.
void PaintSummary(Console& console, const Run& run);
// Writes every status value at its place and moves the spinner on.
void ShowStatus(Console& console, Clock& clock, Run& run);
// The spinner text a run starts with.
std::string InitialSpinner();

}  // namespace quillo
