// The cross-reference report: the labels, routine names and symbols of the program,
// then a table by label (symbols found after each label) or by symbol (the lines it is
// found on).
#pragma once

#include "driver/run.h"

namespace quillo {

class LineReader;
class LineWriter;

PassResult RunCrossReference(Run& run, LineReader& source, LineWriter& report);

}  // namespace quillo
