// Small steps on POSIX files shared by the safe replacements of the source file and of
// the executable.
#pragma once

#include <string>

namespace quillo {

// The directory part of a path ("." for a bare name).
std::string DirName(const std::string& path);
// Flushes a directory's entries, so a rename in it survives a crash.
void SyncDirectory(const std::string& dir);
// Puts the reason of the failed system call (errno) for `what` on `path` into `error`;
// always false.
bool FailedStep(std::string* error, const char* what, const std::string& path);

}  // namespace quillo
