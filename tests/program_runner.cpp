/*
 * Starts a program in a child process with its standard streams tied to files, then turns its end
 * into an exit code and two texts. RunProgram fills in the options and RunProgramWith builds a
 * RunningProgram, whose constructor forks and whose Wait collects the result. RunningProgram's
 * methods share one record of whether the child has been reaped, because a process id may be used
 * again after that. PausePoint and SmallFileSystem add a moment to stop at and a disk to fill;
 * both work by holding one end of a pipe open and closing it to let the other side go on.
 */
#include "tests/program_runner.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace quillo::testing {

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file; callers that care
// must check for themselves.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void RemoveTree(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a link to a directory is unlinked itself and the directory it
  // points to keeps its files.
  if (lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    // A test may have taken away its own write permission on a directory; without this its entries
    // could not be removed.
    chmod(path.c_str(), 0700);
    if (DIR* d = opendir(path.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") RemoveTree(path + "/" + name);
      }
      closedir(d);
    }
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

std::string FreshDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/quillotestXXXXXX";
  // mkdtemp writes the final name over the X characters, so it needs a buffer it may change,
  // closed by a zero byte.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return buf.data();
}

void SleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// In the child, between fork and exec: only system calls, then exec or _exit.
[[noreturn]] void StartChild(const std::string& binary, const std::vector<std::string>& args,
                             const std::string& dir, const RunOptions& options,
                             const DirectoryView& io) {
  // The three files are opened before the mounts and the user change, since their paths need not
  // be reachable afterwards. The open descriptors stay valid through both steps and through exec.
  int in = open(io.File("in").c_str(), O_RDONLY);
  int out = open(io.File("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  int err = open(io.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  if (options.mount_namespace_of > 0) {
    // Failures in the child show as exit codes: 125 for the mounts, 124 for the user, 126 for the
    // directory and 127 for exec.
    std::string ns = "/proc/" + std::to_string(options.mount_namespace_of) + "/ns/mnt";
    int fd = open(ns.c_str(), O_RDONLY);
    if (fd < 0 || setns(fd, CLONE_NEWNS) != 0) _exit(125);
  }
  if (options.user >= 0) {
    auto id = static_cast<uid_t>(options.user);
    // The groups go first: after setuid to an ordinary user the process has no right to change
    // them.
    if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) _exit(124);
  }
  // This must follow setns, which moves the process to the root of the joined mounts; `dir` may
  // lie on a file system seen only there.
  if (chdir(dir.c_str()) != 0) _exit(126);
  if (options.file_size_limit >= 0) {
    // The limit counts for the redirected output files as well as for the files the program
    // creates itself.
    rlimit limit = {static_cast<rlim_t>(options.file_size_limit),
                    static_cast<rlim_t>(options.file_size_limit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // An ignored signal stays ignored across exec, so the default action is restored in case the
  // tests ignore it.
  signal(SIGXFSZ, SIG_DFL);
  unsetenv("TERM");
  unsetenv("QUINC");
  unsetenv("INCLUDE");
  // The given variables are set after the removals, so a test can bring TERM back with a value of
  // its own.
  for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(binary.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(binary.c_str(), argv.data());
  _exit(127);
}

}  // namespace

void DirectoryView::Write(const std::string& name, const std::string& text) const {
  std::ofstream out(File(name), std::ios::binary);
  out << text;
}

std::string DirectoryView::Read(const std::string& name) const {
  return ReadWholeFile(File(name));
}

// A link counts as existing even when its target is missing.
bool DirectoryView::Exists(const std::string& name) const {
  struct stat st;
  return lstat(File(name).c_str(), &st) == 0;
}

std::vector<std::string> DirectoryView::Names() const {
  std::vector<std::string> names;
  if (DIR* d = opendir(path_.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  // readdir promises no order. Sorting by byte value puts capitals first, so "Prog.bas" comes
  // before "prog.bas" in expected lists.
  std::sort(names.begin(), names.end());
  return names;
}

ScratchDir::ScratchDir() : DirectoryView(FreshDirectory()) {}

ScratchDir::~ScratchDir() {
  RemoveTree(path_);
}

RunningProgram::RunningProgram(const std::string& binary, const std::vector<std::string>& args,
                               const std::string& dir, const RunOptions& options)
    : time_limit_seconds_(options.time_limit_seconds) {
  // The input must be on disk before the fork, as the child opens it at once. The directory is
  // separate from `dir`, so these files never show up in a test's list of names.
  io_.Write("in", options.input);
  if (options.user >= 0) {
    auto id = static_cast<uid_t>(options.user);
    if (chown(io_.path().c_str(), id, id) != 0) throw std::runtime_error("chown failed");
  }
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  // StartChild does not return, so the child never reaches the destructors of the test process.
  if (pid_ == 0) StartChild(binary, args, dir, options, io_);
}

RunningProgram::~RunningProgram() {
  // After reaping, the id may belong to another process, and a kill would hit that one.
  if (reaped_) return;
  kill(pid_, SIGKILL);
  Reap(true);
}

bool RunningProgram::Reap(bool block) {
  if (reaped_) return true;
  pid_t got;
  do {
    // Without blocking, waitpid returns 0 while the program runs, which leaves `reaped_` false. A
    // signal to the tests can interrupt the call, hence the loop.
    got = waitpid(pid_, &status_, block ? 0 : WNOHANG);
  } while (got < 0 && errno == EINTR);
  reaped_ = got == pid_;
  return reaped_;
}

bool RunningProgram::Running() {
  return !Reap(false);
}

bool RunningProgram::Signal(int number) {
  // A program that has ended but is not yet reaped still accepts signals, so kill alone would
  // report success.
  if (!Running()) return false;
  return kill(pid_, number) == 0;
}

bool RunningProgram::Hold() {
  if (!Signal(SIGSTOP)) return false;
  int status = 0;
  pid_t got;
  do {
    // SIGSTOP takes effect some time after kill returns; WUNTRACED makes waitpid report the stop
    // as well as an end.
    got = waitpid(pid_, &status, WUNTRACED);
  } while (got < 0 && errno == EINTR);
  if (got == pid_ && WIFSTOPPED(status)) return true;
  // It ended before the stop took hold.
  status_ = status;
  // This call has already collected the end, so the status is kept here for Wait; a later waitpid
  // would find no child.
  reaped_ = got == pid_;
  return false;
}

void RunningProgram::Resume() {
  Signal(SIGCONT);
}

ProgramRun RunningProgram::Wait() {
  ProgramRun run;
  if (time_limit_seconds_ > 0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(time_limit_seconds_);
    while (Running() && std::chrono::steady_clock::now() < deadline) SleepMs(2);
    if (Running()) {
      // SIGKILL also ends a program that is held by SIGSTOP. The exit code then becomes 128 + 9 =
      // 137.
      kill(pid_, SIGKILL);
      run.timed_out = true;
    }
  }
  Reap(true);
  run.exit_code = WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  // The files are read after the program has been reaped, when it can write nothing more to them.
  run.out = io_.Read("out");
  run.err = io_.Read("err");
  return run;
}

ProgramRun RunProgramWith(const std::string& binary, const std::vector<std::string>& args,
                          const std::string& dir, const RunOptions& options) {
  RunningProgram program(binary, args, dir, options);
  return program.Wait();
}

ProgramRun RunProgram(const std::string& binary, const std::vector<std::string>& args,
                      const std::string& dir, const std::map<std::string, std::string>& env,
                      const std::string& input) {
  RunOptions options;
  options.env = env;
  options.input = input;
  return RunProgramWith(binary, args, dir, options);
}

PausePoint::PausePoint(std::string path) : path_(std::move(path)) {
  if (mkfifo(path_.c_str(), 0666) != 0) throw std::runtime_error("mkfifo failed");
}

PausePoint::~PausePoint() {
  Release();
}

bool PausePoint::Reached(RunningProgram& program) {
  // Opening for writing without waiting succeeds only once a reader has the pipe open.
  while (fd_ < 0) {
    // ENXIO means that no reader is there yet, so the loop tries again while the program lives.
    // O_CLOEXEC keeps the descriptor out of programs started later, which would otherwise hold the
    // pipe open after Release.
    fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ >= 0) break;
    if (errno != ENXIO || !program.Running()) return false;
    SleepMs(1);
  }
  return true;
}

void PausePoint::Release() {
  // Closing the writing end gives the reader an end of file. The reset to -1 makes a second call,
  // as from the destructor, do nothing.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

// The child creates the mount and reports with one byte whether it worked, then stays alive
// because its mount namespace is reached through it.
SmallFileSystem::SmallFileSystem(long long bytes) {
  int ready[2];
  int hold[2];
  if (pipe(ready) != 0 || pipe(hold) != 0) return;
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    // The child must drop its copy of the writing end, or its read below would never see the end
    // of the pipe.
    close(hold[1]);
    std::string size = "size=" + std::to_string(bytes) + ",mode=0777";
    // The mounts are made private before the tmpfs is added, so that it does not spread to the
    // tests' own namespace.
    bool ok = unshare(CLONE_NEWNS) == 0 &&
              mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
              mount("tmpfs", path().c_str(), "tmpfs", 0, size.c_str()) == 0;
    char answer = ok ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1 || !ok) _exit(1);
    char byte;
    while (read(hold[0], &byte, 1) > 0) {
    }
    _exit(0);
  }
  // With this end closed, a child that dies without answering gives an end of file instead of a
  // read that waits forever.
  close(ready[1]);
  close(hold[0]);
  char answer = 'n';
  bool ok = pid > 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
  close(ready[0]);
  hold_fd_ = hold[1];
  if (pid > 0 && !ok) {
    close(hold_fd_);
    hold_fd_ = -1;
    waitpid(pid, nullptr, 0);
    return;
  }
  holder_ = pid;
}

SmallFileSystem::~SmallFileSystem() {
  // The close must come before the wait: the holder ends when its pipe does, and waiting first
  // would never finish.
  if (hold_fd_ >= 0) close(hold_fd_);
  if (holder_ > 0) waitpid(holder_, nullptr, 0);
}

DirectoryView SmallFileSystem::Inside() const {
  // The "root" entry of a process under /proc shows the file system with that process's mounts, so
  // the tests reach the tmpfs without joining it.
  return DirectoryView("/proc/" + std::to_string(holder_) + "/root" + path());
}

long long SmallFileSystem::FreeBytes() const {
  struct statvfs fs;
  if (statvfs(Inside().path().c_str(), &fs) != 0) return -1;
  return static_cast<long long>(fs.f_bavail) * static_cast<long long>(fs.f_frsize);
}

bool SmallFileSystem::LeaveFree(const std::string& name, long long bytes) const {
  // With 1048576 bytes free, 4096-byte blocks and 10000 asked for, the file gets 1038576 bytes,
  // fills 254 blocks and leaves 8192. A failed FreeBytes gives -1, so `take` is negative and the
  // result false.
  long long take = FreeBytes() - bytes;
  if (take < 0) return false;
  Inside().Write(name, std::string(static_cast<size_t>(take), 'x'));
  return FreeBytes() <= bytes;
}

std::string FormattedByProgram(const std::string& source,
                               const std::vector<std::string>& switches) {
  ScratchDir dir;
  dir.Write("PROG.BAS", source);
  std::vector<std::string> args = {"PROG"};
  args.insert(args.end(), switches.begin(), switches.end());
  ProgramRun run = RunProgram(QUILLO_BINARY, args, dir.path());
  // A failed run would leave the source unformatted, and comparing against that would mislead the
  // calling test.
  if (run.exit_code != 0) throw std::runtime_error("the undisturbed run failed: " + run.err);
  return dir.Read("PROG.BAS");
}

std::string DosPath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string SourceFile(const std::string& relative) {
  return ReadWholeFile(std::string(QUILLO_SOURCE_DIR) + "/" + relative);
}

}  // namespace quillo::testing
