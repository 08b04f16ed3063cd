// Pass 1 reads the source once and collects the labels and line numbers the program
// jumps to (LabelNames) and the SUB and FUNCTION names of its include files
// (SubFnNames).
#pragma once

#include "driver/run.h"

namespace quillo {

class LineReader;

PassResult RunPass1(Run& run, LineReader& source);

}  // namespace quillo
