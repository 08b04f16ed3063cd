// Facts about the running process.
#pragma once

#include <string>

namespace quillo {

// The path of the running executable, or the empty text when the system cannot say.
std::string RunningExecutable();

}  // namespace quillo
