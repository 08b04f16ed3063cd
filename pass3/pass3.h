// Pass 3 writes the formatted text: in-source settings obeyed, words cased, type
// suffixes given, remarks removed or placed, operators spaced out, long lines continued.
#pragma once

#include "driver/run.h"

namespace quillo {

class LineReader;
class LineWriter;

PassResult RunPass3(Run& run, LineReader& work, LineWriter& out);

}  // namespace quillo
