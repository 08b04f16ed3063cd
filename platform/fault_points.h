// Places in the platform layer where a test may make an operation fail on purpose:
// the build of the program the fault tests use reads the names of the failing points
// from QUILLO_FAULTS (comma-separated); the program itself never fails here.
#pragma once

namespace quillo {

// True when the operation at `point` is to fail.
bool FaultAt(const char* point);

// FaultAt for a system call: a fault also sets errno as the call would.
bool SystemFault(const char* point, int error_number);

}  // namespace quillo
