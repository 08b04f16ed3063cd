#include "platform/signals.h"

#include <csignal>
#include <initializer_list>

namespace quillo {

namespace {

volatile std::sig_atomic_t g_stop_signal = 0;

void RememberSignal(int number) {
  if (g_stop_signal == 0) g_stop_signal = number;
}

}  // namespace

void InstallStopSignals() {
  struct sigaction action = {};
  action.sa_handler = RememberSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a waiting read returns, so the program can stop
  for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
  // Past a file-size limit a write fails with EFBIG and is reported like any other
  // failed write, instead of the signal ending the program among its work files.
  signal(SIGXFSZ, SIG_IGN);
}

int PendingStopSignal() {
  return g_stop_signal;
}

}  // namespace quillo
