// The options of today's command-line conventions, beside the classic command line:
// --help, --version, --check, --diff and --stdout, for editors and CI. Arguments that
// begin with "--" are taken out before the classic command tail is built, so the
// classic switches and file names read exactly as before. These modes format in memory
// and write no file, so several can run at once in one directory.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

class FileSystem;

enum class ModernMode { kNone, kHelp, kVersion, kCheck, kDiff, kStdout };

struct ModernRequest {
  ModernMode mode = ModernMode::kNone;
  std::vector<std::string> classic;  // every argument that is no "--" option
  std::string error;                 // an unknown or conflicting option
};

ModernRequest SplitModernOptions(const std::vector<std::string>& args);

// Where a modern mode's output goes and its standard input comes from.
struct ModernIo {
  std::function<void(std::string_view)> out;
  std::function<void(std::string_view)> err;
  std::function<bool(std::string*)> read_input;  // all of standard input
};

// Runs the mode of the request; returns the exit code: 0 nothing to change, 1 some
// file would change (--check, --diff), 2 an error, 128 + n when stopped by signal n.
int RunModern(const ModernRequest& request, FileSystem& fs, const ModernIo& io);

}  // namespace quillo
