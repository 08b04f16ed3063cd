/*
 * Sets the status values at both ends of a pass and shows them, while CountLine advances the
 * counters in between.
 */
#include "driver/run.h"

namespace quillo {

void BeginPass(Run& run, const char* pass_label, const char* comment, long long file_length) {
  run.status.PassLabel = pass_label;
  run.status.StatusComment = comment;
  run.status.FileLength = file_length;
  run.status.LinesRead = 0;
  run.status.BytesRead = 0;
  run.ShowStatus();
}

void EndPass(Run& run) {
  // CountLine adds two bytes for every line end, so the sum can differ from the real length; this
  // makes them equal.
  run.status.BytesRead = run.status.FileLength;
  run.ShowStatus();
}

}  // namespace quillo
