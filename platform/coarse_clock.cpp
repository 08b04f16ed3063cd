/*
 * Turns the monotonic clock into milliseconds; only differences between readings carry meaning.
 */
#include "platform/coarse_clock.h"

#include <time.h>

namespace quillo {

long long CoarseMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace quillo
