// SIGINT, SIGTERM and SIGHUP are remembered instead of ending the program at once, so
// the current pass can clean up as it does for Esc; the program then exits with
// 128 + the signal's number. SIGXFSZ is ignored, so that a write past the file-size
// limit fails as a write.
#pragma once

namespace quillo {

void InstallStopSignals();
// The number of the first stop signal received, or 0.
int PendingStopSignal();

}  // namespace quillo
