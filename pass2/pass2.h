// Pass 2 writes the work file: one statement per line, continued lines joined,
// referenced line numbers turned into labels, single-line IFs opened into blocks,
// every statement indented by its block level, remarks placed.
#pragma once

#include "driver/run.h"

namespace quillo {

class LineReader;
class LineWriter;

PassResult RunPass2(Run& run, LineReader& source, LineWriter& work);

}  // namespace quillo
