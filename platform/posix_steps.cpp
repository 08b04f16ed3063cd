/*
 * Small helpers for multi-step file replacement.
 */
#include "platform/posix_steps.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/posix_file_system.h"

namespace quillo {

std::string DirName(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/a" the plain substring would be empty, so the root is returned explicitly.
  return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: failures are not passed on.
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Returns false so that a caller can report and leave in one statement.
bool FailedStep(std::string* error, const char* what, const std::string& path) {
  *error = SystemError(what, path);
  return false;
}

}  // namespace quillo
