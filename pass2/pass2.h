// Pass 2 writes the work file: one statement per line, continued lines joined,
// referenced line numbers turned into labels, single-line IFs opened into blocks,
// every statement indented by its block level, remarks placed. Lines between
// 'QUILLO+ and 'QUILLO- pass through as they are. On the way it collects the routine
// names (SubFnNames), the names declared AS STRING (StringVarList) and the names that
// carry a type of their own (DeclaredNames) for pass 3.
#pragma once

#include "driver/run.h"

namespace quillo {

class LineReader;
class LineWriter;

// Reads the source line by line and writes the work file; ends early with Escaped when
// Esc is pressed (the caller removes the work file).
PassResult RunPass2(Run& run, LineReader& source, LineWriter& work);

}  // namespace quillo
