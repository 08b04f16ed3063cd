/*
 * Carries out the file system interface with POSIX calls. FindFirst turns a DOS name into a real
 * path, which callers then pass to the other methods; those take paths as they are. OpenText and
 * CreateText open a descriptor and hand it to a source or sink, which owns it from then on, under
 * the line reader or writer. Failures are worded by SystemError from errno, so it has to run
 * before another call can change that value. The object itself holds one piece of state, the
 * descriptor that carries the directory lock.
 */
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dos_names.h"
#include "platform/fault_points.h"
#include "platform/replace_source.h"
#include "platform/text_lines.h"

namespace quillo {

namespace {

// Owns the descriptor and closes it when destroyed. Reads interrupted by a signal are repeated, so
// -1 means a real failure and 0 the end of the file.
class FdSource : public ByteSource {
 public:
  FdSource(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~FdSource() override { close(fd_); }
  long Read(char* buffer, size_t n, std::string* error) override {
    while (true) {
      ssize_t got = SystemFault("read", EIO) ? -1 : read(fd_, buffer, n);
      if (got >= 0) return static_cast<long>(got);
      if (errno == EINTR) continue;
      *error = SystemError("cannot read", path_);
      return -1;
    }
  }

 private:
  int fd_;
  std::string path_;
};

// Owns the descriptor until Finish gives it up. A sink destroyed without Finish still closes it,
// but neither flushes nor reports an error.
class FdSink : public ByteSink {
 public:
  FdSink(int fd, std::string path, FileUse use) : fd_(fd), path_(std::move(path)), use_(use) {}
  ~FdSink() override {
    if (fd_ >= 0) close(fd_);
  }
  bool Write(const char* data, size_t n, std::string* error) override {
    while (n > 0) {
      ssize_t put = write(fd_, data, n);
      if (put < 0 && errno == EINTR) continue;
      // Zero counts as failure too; repeating it could loop forever.
      if (put <= 0) {
        *error = SystemError("cannot write", path_);
        return false;
      }
      data += put;
      n -= static_cast<size_t>(put);
    }
    return true;
  }
  bool Finish(std::string* error) override {
    // EINVAL says that this file does not support flushing, so it is not treated as an error.
    if (use_ == FileUse::kKept &&
        (SystemFault("fsync", EIO) || (fsync(fd_) != 0 && errno != EINVAL))) {
      *error = SystemError("cannot flush", path_);
      return false;
    }
    int fd = fd_;
    // Cleared before the close so that the destructor cannot close the number again, even when
    // close reports an error; by then it might belong to another file.
    fd_ = -1;
    if (close(fd) != 0) {
      *error = SystemError("cannot close", path_);
      return false;
    }
    return true;
  }

 private:
  int fd_;
  std::string path_;
  FileUse use_;
};

// Uses lstat, so a symbolic link exists as an entry even if its target is gone.
bool EntryExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> SortedEntries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  // A directory that cannot be opened looks empty, which the lookup turns into "not found".
  if (d == nullptr) return names;
  while (dirent* e = readdir(d)) names.emplace_back(e->d_name);
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  // An empty directory stands for the current one, so relative names stay relative.
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace

std::string SystemError(std::string_view what, std::string_view path) {
  std::string text(what);
  text += " ";
  text += path;
  text += ": ";
  text += std::strerror(errno);
  return text;
}

// Walks the path from left to right, replacing each part by its real entry. For "C:\LIB\UTIL.BI"
// the path is "/LIB/UTIL.BI": the walk starts at "/", finds "lib" for "LIB", then looks for
// "UTIL.BI" in "/lib". Wildcards work in directory parts too, but the first match is final: there
// is no return to try a second directory.
Lookup PosixFileSystem::FindFirst(std::string_view dos_name, std::string* path) {
  std::string posix = DosToPosixPath(dos_name);
  if (posix.empty()) return Lookup::kNotFound;
  std::string resolved = posix[0] == '/' ? "/" : "";
  size_t pos = 0;
  while (pos <= posix.size()) {
    size_t end = posix.find('/', pos);
    if (end == std::string::npos) end = posix.size();
    std::string part = posix.substr(pos, end - pos);
    pos = end + 1;
    // Leading, doubled and trailing slashes give empty parts, which are skipped.
    if (part.empty()) continue;
    bool pattern = part.find_first_of("*?") != std::string::npos;
    std::string chosen;
    // An exact name needs no listing, which saves a scan and also works in a directory that may be
    // searched but not read.
    if (part == "." || part == ".." || (!pattern && EntryExists(JoinPath(resolved, part)))) {
      chosen = part;
    } else {
      Lookup found = MatchEntry(part, SortedEntries(resolved), &chosen);
      // On failure the path ends with the part that did not match, so the caller can name it;
      // later parts are left off.
      if (found != Lookup::kFound) {
        *path = JoinPath(resolved, part);
        return found;
      }
    }
    resolved = JoinPath(resolved, chosen);
  }
  *path = resolved;
  // "." and ".." were accepted unchecked above: "A.BAS\.." gets this far although a plain file has
  // no parent entry.
  return EntryExists(resolved) ? Lookup::kFound : Lookup::kNotFound;
}

bool PosixFileSystem::IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A file opened for reading that is no directory; -1 on failure.
static int OpenForReading(const std::string& path, uint64_t* size, std::string* error) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = SystemError("cannot open", path);
    return -1;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  // Opening a directory read-only succeeds, so it is refused here, with errno set by hand for the
  // message.
  if (ok && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    ok = false;
  }
  if (!ok) {
    *error = SystemError("cannot read", path);
    close(fd);
    return -1;
  }
  *size = static_cast<uint64_t>(st.st_size);
  return fd;
}

std::unique_ptr<LineReader> PosixFileSystem::OpenText(const std::string& path, std::string* error) {
  uint64_t size = 0;
  int fd = OpenForReading(path, &size, error);
  if (fd < 0) return nullptr;
  return std::make_unique<TextLineReader>(std::make_unique<FdSource>(fd, path), size);
}

bool PosixFileSystem::ReadBytes(const std::string& path, std::string* bytes, std::string* error) {
  uint64_t size = 0;
  int fd = OpenForReading(path, &size, error);
  if (fd < 0) return false;
  // From here on the source closes the descriptor on every return.
  FdSource source(fd, path);
  bytes->clear();
  // The size is just a hint; reading goes on until the end, so a file that has grown meanwhile is
  // still read whole.
  bytes->reserve(size);
  char buffer[1 << 16];
  while (true) {
    long got = source.Read(buffer, sizeof buffer, error);
    if (got < 0) return false;
    if (got == 0) return true;
    bytes->append(buffer, static_cast<size_t>(got));
  }
}

std::unique_ptr<LineWriter> PosixFileSystem::CreateText(const std::string& path, int mode,
                                                        FileUse use, std::string* error) {
  // Removing the old name first gives the new file an inode of its own, so other hard links to the
  // old file keep their content.
  if (unlink(path.c_str()) != 0 && errno != ENOENT) {
    *error = SystemError("cannot replace", path);
    return nullptr;
  }
  // O_EXCL makes the open fail if something has taken the name since the unlink.
  int fd = SystemFault("create", EACCES)
               ? -1
               : open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      static_cast<mode_t>(mode));
  if (fd < 0) {
    *error = SystemError("cannot create", path);
    return nullptr;
  }
  return std::make_unique<TextLineWriter>(std::make_unique<FdSink>(fd, path, use));
}

bool PosixFileSystem::Remove(const std::string& path) {
  // A file that is already gone counts as removed.
  return unlink(path.c_str()) == 0 || errno == ENOENT;
}

PosixFileSystem::~PosixFileSystem() {
  if (lock_fd_ >= 0) close(lock_fd_);
}

bool PosixFileSystem::LockWorkFiles(std::string* error) {
  // A second open and flock would conflict with this object's own lock, so a repeated call just
  // succeeds.
  if (lock_fd_ >= 0) return true;
  int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = SystemError("cannot open", "the current directory");
    return false;
  }
  // Locks the directory itself, which leaves no lock file behind. The lock lasts as long as the
  // descriptor, so the kernel drops it even if the run crashes.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    *error =
        "another QUILLO run is using the work files of this directory; "
        "try again when it has finished";
    return false;
  }
  lock_fd_ = fd;
  return true;
}

bool PosixFileSystem::ReplaceSource(const Replacement& replacement, std::string* error) {
  return ReplaceSourceFile(replacement, error);
}

std::string PosixFileSystem::GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace quillo
