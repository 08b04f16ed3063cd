#include "platform/replace_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/fault_points.h"
#include "platform/posix_file_system.h"
#include "platform/posix_steps.h"

namespace quillo {

namespace {

// A name beside `path` that no other run uses.
std::string SideName(const std::string& path, const char* tag) {
  return DirName(path) + "/.quillo-" + tag + "-" + std::to_string(getpid());
}

// The file the source name stands for: the target of a symbolic link, else itself.
bool ResolveTarget(const std::string& source, std::string* target, std::string* error) {
  struct stat st;
  if (lstat(source.c_str(), &st) != 0) return FailedStep(error, "cannot find", source);
  if (!S_ISLNK(st.st_mode)) {
    *target = source;
    return true;
  }
  char buf[PATH_MAX];
  if (realpath(source.c_str(), buf) == nullptr) return FailedStep(error, "cannot follow", source);
  *target = buf;
  return true;
}

bool SyncFile(int fd, const std::string& path, std::string* error) {
  if (SystemFault("fsync", EIO) || (fsync(fd) != 0 && errno != EINVAL))
    return FailedStep(error, "cannot flush", path);
  return true;
}

// Copies `from` to a new file `to` with the permission bits `mode`, flushed to disk.
bool CopyFile(const std::string& from, const std::string& to, mode_t mode, std::string* error) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return FailedStep(error, "cannot read", from);
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (out < 0) {
    close(in);
    return FailedStep(error, "cannot create", to);
  }
  std::vector<char> buf(1 << 16);
  bool ok = true;
  while (ok) {
    ssize_t got = read(in, buf.data(), buf.size());
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) break;
    if (got < 0) {
      ok = FailedStep(error, "cannot read", from);
      break;
    }
    for (ssize_t done = 0; ok && done < got;) {
      ssize_t put = SystemFault("copy", ENOSPC) ? -1 : write(out, buf.data() + done, got - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0)
        ok = FailedStep(error, "cannot write", to);
      else
        done += put;
    }
  }
  ok = ok && SyncFile(out, to, error);
  close(in);
  if (close(out) != 0 && ok) ok = FailedStep(error, "cannot write", to);
  if (!ok) unlink(to.c_str());
  return ok;
}

// The formatted text, flushed in the target's own directory with the target's
// permission bits (and owner, when the program runs as root).
bool StageBeside(const std::string& formatted, const std::string& target,
                 const struct stat& original, std::string* staged, std::string* error) {
  *staged = SideName(target, "new");
  unlink(staged->c_str());
  mode_t mode = original.st_mode & 07777;
  if (SystemFault("stage", EXDEV) || rename(formatted.c_str(), staged->c_str()) != 0) {
    if (errno != EXDEV) return FailedStep(error, "cannot move the formatted text to", *staged);
    if (!CopyFile(formatted, *staged, mode, error)) return false;
  }
  bool ok = chmod(staged->c_str(), mode) == 0;
  if (ok && geteuid() == 0) ok = chown(staged->c_str(), original.st_uid, original.st_gid) == 0;
  if (!ok) {
    FailedStep(error, "cannot set the permissions of", *staged);
    unlink(staged->c_str());
  }
  return ok;
}

// A second name for the old text beside the backup: a hard link where the file system
// allows one, else a flushed copy.
bool KeepOldText(const std::string& target, const std::string& backup, mode_t mode,
                 std::string* side, std::string* error) {
  *side = SideName(backup, "bak");
  unlink(side->c_str());
  if (SystemFault("link", EPERM) || link(target.c_str(), side->c_str()) != 0)
    return CopyFile(target, *side, mode, error);
  return true;
}

}  // namespace

bool ReplaceSourceFile(const Replacement& r, std::string* error) {
  std::string target;
  if (!ResolveTarget(r.source, &target, error)) return false;
  struct stat original;
  if (stat(target.c_str(), &original) != 0) return FailedStep(error, "cannot find", target);
  std::string staged;
  if (!StageBeside(r.formatted, target, original, &staged, error)) return false;
  std::string side;
  bool backup = !r.backup.empty();
  if (backup && !KeepOldText(target, r.backup, original.st_mode & 07777, &side, error)) {
    unlink(staged.c_str());
    return false;
  }
  if (SystemFault("rename-source", EIO) || rename(staged.c_str(), target.c_str()) != 0) {
    FailedStep(error, "cannot give the formatted text the name", target);
    unlink(staged.c_str());
    if (backup) unlink(side.c_str());
    return false;
  }
  // The backup takes its name last, replacing an older one in one rename; if that
  // fails the old text goes back under the source name.
  if (backup &&
      (SystemFault("rename-backup", EIO) || rename(side.c_str(), r.backup.c_str()) != 0)) {
    FailedStep(error, "cannot give the backup its name", r.backup);
    if (rename(side.c_str(), target.c_str()) != 0) *error += "; the old text is kept as " + side;
    return false;
  }
  SyncDirectory(DirName(target));
  if (backup) SyncDirectory(DirName(r.backup));
  return true;
}

}  // namespace quillo
