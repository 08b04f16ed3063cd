/*
 * Reads the link /proc/self/exe; readlink adds no closing zero, so the count it returns sets the
 * text's length.
 */
#include "platform/process.h"

#include <unistd.h>

#include <climits>

namespace quillo {

std::string RunningExecutable() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  return std::string(buf, static_cast<size_t>(n));
}

}  // namespace quillo
