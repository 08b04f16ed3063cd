// Runs the built program in a scratch directory and reads back what it wrote, for the
// tests of the whole program.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace quillo::testing {

struct ProgramRun {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// A fresh directory under the system's temporary directory, removed with the object.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& text) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // The names in the directory, sorted.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

// Runs `binary` with `args` in `dir`, standard input from `input`, the environment
// with `env` added (TERM is unset unless given).
ProgramRun RunProgram(const std::string& binary, const std::vector<std::string>& args,
                      const std::string& dir, const std::map<std::string, std::string>& env = {},
                      const std::string& input = "");

// A path written the DOS way, with "\" between directories: the classic command line
// takes "/" for the start of a switch.
std::string DosPath(std::string path);

// The text of a file of the source tree (fixtures).
std::string SourceFile(const std::string& relative);

}  // namespace quillo::testing
