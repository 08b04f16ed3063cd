/*
 * Lets the environment name operations that are to fail, and compiles down to a constant false
 * otherwise.
 */
#include "platform/fault_points.h"

#include <cerrno>

#ifdef QUILLO_FAULT_INJECTION
#include <cstdlib>
#include <string>
#endif

namespace quillo {

#ifdef QUILLO_FAULT_INJECTION
bool FaultAt(const char* point) {
  const char* list = std::getenv("QUILLO_FAULTS");
  if (list == nullptr) return false;
  // Commas on both sides keep matches whole: "read" is not found inside ",save-read,".
  std::string names = std::string(",") + list + ",";
  return names.find(std::string(",") + point + ",") != std::string::npos;
}
#else
bool FaultAt(const char*) {
  return false;
}
#endif

bool SystemFault(const char* point, int error_number) {
  if (!FaultAt(point)) return false;
  errno = error_number;
  return true;
}

}  // namespace quillo
