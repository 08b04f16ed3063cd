/*
 * Replaces a file by way of a patched copy in the same directory. The order is what protects the
 * original: write, patch, flush, set permissions, close, and only then rename. Until the rename
 * the target is untouched, so a failed step needs no more than removing the copy. Each system step
 * has a named fault point that lets a test stop the sequence there.
 */
#include "platform/patched_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/fault_points.h"
#include "platform/posix_file_system.h"
#include "platform/posix_steps.h"

namespace quillo {

namespace {

// A write may take fewer bytes than asked, so the view shrinks by what went out until it is empty:
// 10 bytes with 6 taken leaves 4 for the next round.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = SystemFault("save-copy", ENOSPC) ? -1 : write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

bool WriteAt(int fd, std::string_view bytes, size_t offset) {
  if (SystemFault("save-write", EIO)) return false;
  ssize_t put = pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
  // A short write sets no errno, so EIO is supplied for the error text.
  if (put >= 0 && static_cast<size_t>(put) != bytes.size()) errno = EIO;
  return put >= 0 && static_cast<size_t>(put) == bytes.size();
}

// The copy's content, flushed, with the original's permission bits (and owner, when
// the program runs as root).
bool FillCopy(int fd, const std::string& copy, std::string_view bytes, size_t offset,
              std::string_view patch, const struct stat& original, std::string* error) {
  if (!WriteAll(fd, bytes)) return FailedStep(error, "cannot copy the executable to", copy);
  if (!WriteAt(fd, patch, offset)) return FailedStep(error, "cannot write the settings into", copy);
  // The flush comes before the rename; otherwise a crash could leave the target's name on content
  // that never reached the disk.
  if (SystemFault("save-flush", EIO) || fsync(fd) != 0)
    return FailedStep(error, "cannot flush", copy);
  if (SystemFault("save-chmod", EPERM) || fchmod(fd, original.st_mode & 07777) != 0 ||
      (geteuid() == 0 && fchown(fd, original.st_uid, original.st_gid) != 0))
    return FailedStep(error, "cannot set the permissions of", copy);
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FailedStep(error, "cannot open", path);
  bytes->clear();
  char buffer[1 << 16];
  bool ok = true;
  while (true) {
    ssize_t got = SystemFault("save-read", EIO) ? -1 : read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // Bytes read before the error stay in the output, so the result counts only when true is
    // returned.
    if (got < 0) ok = FailedStep(error, "cannot read", path);
    if (got <= 0) break;
    bytes->append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return ok;
}

bool ReplaceWithPatchedCopy(const std::string& path, std::string_view bytes, size_t offset,
                            std::string_view patch, std::string* error) {
  // A link is followed: its target takes the copy, and the link stays.
  char real[PATH_MAX];
  if (realpath(path.c_str(), real) == nullptr) return FailedStep(error, "cannot find", path);
  std::string target = real;
  struct stat original;
  if (stat(target.c_str(), &original) != 0) return FailedStep(error, "cannot find", target);
  // The copy sits beside the target because rename cannot cross file systems; the process id keeps
  // concurrent runs apart.
  std::string copy = DirName(target) + "/.quillo-save-" + std::to_string(getpid());
  // A leftover from an earlier run with the same process id would make O_EXCL fail.
  unlink(copy.c_str());
  int fd = SystemFault("save-create", EACCES)
               ? -1
               : open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return FailedStep(error, "cannot create", copy);
  bool ok = FillCopy(fd, copy, bytes, offset, patch, original, error);
  // Close runs in either case, but its error is reported only if no earlier step has already
  // filled in the message.
  if (close(fd) != 0 && ok) ok = FailedStep(error, "cannot write", copy);
  if (ok && (SystemFault("save-rename", EACCES) || rename(copy.c_str(), target.c_str()) != 0))
    ok = FailedStep(error, "cannot put the new executable in place of", target);
  if (!ok) {
    unlink(copy.c_str());
    return false;
  }
  // Makes the rename itself durable. Its outcome is not reported, as the new file is already in
  // place.
  SyncDirectory(DirName(target));
  return true;
}

}  // namespace quillo
