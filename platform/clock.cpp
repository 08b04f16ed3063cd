/*
 * Formats the realtime clock's local time with snprintf, cutting nanoseconds down to hundredths:
 * 987654321 gives 98, never 100.
 */
#include "platform/clock.h"

#include <cstdio>
#include <ctime>

namespace quillo {

std::string SystemClock::TimeText() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%02ld", local.tm_hour, local.tm_min, local.tm_sec,
                now.tv_nsec / 10000000);
  return buf;
}

}  // namespace quillo
