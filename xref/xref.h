// The cross-reference report, the program's fourth pass: the labels, routine names and
// symbols that the formatting passes collected, then a table by label (the symbols
// found after each label) or by symbol (the lines it is found on), built from the
// source text alone. After formatting it reads the formatted file; in a
// cross-reference-only run the untouched source, and the summary lists are empty.
#pragma once

#include <string>
#include <string_view>

#include "driver/run.h"

namespace quillo {

class LineReader;
class LineWriter;

// Writes the report for XrefMode 1 (by label) or 2 (by symbol); with XrefMode 0 it
// writes nothing. Ends with PassResult::Escaped when Esc is pressed during the summary
// or the scan (the caller deletes the report), or Failed when a file fails.
PassResult RunCrossReference(Run& run, LineReader& source, LineWriter& report);

// The symbol list of one logical line: its remark split off, compressed and scanned.
// A line that is all remark, with an apostrophe or a REM, has none.
std::string LineSymbols(std::string_view line);

}  // namespace quillo
