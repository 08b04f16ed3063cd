// Pass 3 writes the formatted text from the work file of pass 2, line for line:
// in-source settings lines and pass-through markers obeyed, metacommands cased,
// remarks removed or put back at their columns, DEF-type letters recorded, words
// cased and untyped variables given their suffix (the word loop), operators spaced
// out again and long lines continued with "_". The variables met are left in
// VariableList for the cross reference.
#pragma once

#include "driver/run.h"

namespace quillo {

class LineReader;
class LineWriter;

// Reads `work` to its end and writes every formatted line to `out`. Ends early when
// Esc is pressed or a file fails; the driver removes the files then.
PassResult RunPass3(Run& run, LineReader& work, LineWriter& out);

}  // namespace quillo
