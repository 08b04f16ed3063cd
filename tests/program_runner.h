// Runs the built program in a scratch directory and reads back what it wrote, for the
// tests of the whole program: to the end, or started and then signalled, held or
// killed; under a file-size limit, as another user, or on a small file system.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace quillo::testing {

struct ProgramRun {
  int exit_code = -1;  // 128 + n when ended by signal n
  std::string out;     // standard output
  std::string err;     // standard error
  bool timed_out = false;
};

// The files of one directory, read and written by name.
class DirectoryView {
 public:
  explicit DirectoryView(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& text) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // The names in the directory, sorted.
  std::vector<std::string> Names() const;

 protected:
  std::string path_;
};

// A fresh directory under the system's temporary directory, removed with the object.
class ScratchDir : public DirectoryView {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
};

struct RunOptions {
  std::map<std::string, std::string> env;  // added to the environment; TERM is unset unless given
  std::string input;                       // standard input
  // The largest file the program may write (RLIMIT_FSIZE), -1 for no limit. SIGXFSZ
  // keeps its default action, as under a shell's "ulimit -f".
  long long file_size_limit = -1;
  // The program runs as this user and group (permission faults while the tests run
  // as root); -1 keeps the tests' own.
  int user = -1;
  // The program sees the mounts of this process (a SmallFileSystem); 0 for the tests' own.
  pid_t mount_namespace_of = 0;
  // Seconds after which the program is killed and the run counts as timed out; 0 for none.
  int time_limit_seconds = 0;
};

// The program started in the background; killed and reaped with the object if it is
// still running then.
class RunningProgram {
 public:
  RunningProgram(const std::string& binary, const std::vector<std::string>& args,
                 const std::string& dir, const RunOptions& options = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  pid_t pid() const { return pid_; }
  // False once the program has ended (it is then reaped).
  bool Running();
  // Sends signal `number`; false when the program has already ended.
  bool Signal(int number);
  // Stops the program and waits until it stands still; false when it has ended.
  bool Hold();
  void Resume();
  // Waits for the end (or the time limit) and collects the output.
  ProgramRun Wait();

 private:
  bool Reap(bool block);

  ScratchDir io_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool reaped_ = false;
  int time_limit_seconds_ = 0;
};

// Runs `binary` with `args` in `dir` to its end.
ProgramRun RunProgramWith(const std::string& binary, const std::vector<std::string>& args,
                          const std::string& dir, const RunOptions& options);
// The same with the environment `env` added and standard input from `input`.
ProgramRun RunProgram(const std::string& binary, const std::vector<std::string>& args,
                      const std::string& dir, const std::map<std::string, std::string>& env = {},
                      const std::string& input = "");

// A named pipe that the program opens as an include file in its first pass: the
// program waits there until the test lets it go on, so a test can act at a moment
// that lies for certain between two points of a run.
class PausePoint {
 public:
  explicit PausePoint(std::string path);
  ~PausePoint();
  // Waits until the program has opened the pipe; false if it ended first.
  bool Reached(RunningProgram& program);
  // Lets the program go on: it reads an empty include file.
  void Release();

 private:
  std::string path_;
  int fd_ = -1;
};

// A tmpfs of a given size that only the programs run in it see (a mount namespace of
// its own), so that a test can fill a file system without touching the machine's.
// Needs the right to mount; Mounted() says whether it was given.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(long long bytes);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool Mounted() const { return holder_ > 0; }
  // The process whose mounts the program is to join (RunOptions::mount_namespace_of).
  pid_t holder() const { return holder_; }
  // The mount point as the program sees it.
  const std::string& path() const { return mount_point_.path(); }
  // The same directory as the test reaches it.
  DirectoryView Inside() const;
  long long FreeBytes() const;
  // Takes space with a file named `name` until `bytes` (rounded to whole blocks) are free.
  bool LeaveFree(const std::string& name, long long bytes) const;

 private:
  ScratchDir mount_point_;
  pid_t holder_ = -1;
  int hold_fd_ = -1;  // the holder ends when this is closed
};

// The text the normal build makes of `source` (as PROG.BAS, with `switches`), for the
// tests that compare a run's result with an undisturbed one.
std::string FormattedByProgram(const std::string& source,
                               const std::vector<std::string>& switches = {});

// A path written the DOS way, with "\" between directories: the classic command line
// takes "/" for the start of a switch.
std::string DosPath(std::string path);

// The text of a file of the source tree (fixtures).
std::string SourceFile(const std::string& relative);

}  // namespace quillo::testing
