/*
 * Formats files or standard input in memory and reports the outcome as file names, a diff or the
 * text itself. SplitModernOptions separates the mode from the other arguments; RunModern then
 * answers help and version at once, or has ReadArguments turn the rest into one Setup. The targets
 * are read one after another, formatted by FormatText in a Run of their own and compared with
 * their old text. One exit code is gathered over the whole loop, and in it an error outranks a
 * change.
 */
#include "driver/modern_cli.h"

#include "driver/driver.h"
#include "driver/names.h"
#include "driver/pipeline.h"
#include "driver/run.h"
#include "driver/settings.h"
#include "driver/settings_record.h"
#include "driver/unified_diff.h"
#include "lines/line_helpers.h"
#include "lines/text.h"
#include "platform/file_system.h"
#include "platform/signals.h"

#ifndef QUILLO_BUILD_ID
#define QUILLO_BUILD_ID "unknown"
#endif

namespace quillo {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitChanged = 1;
constexpr int kExitError = 2;

struct Option {
  const char* name;
  ModernMode mode;
};

constexpr Option kOptions[] = {
    {"--help", ModernMode::kHelp},     {"--version", ModernMode::kVersion},
    {"--check", ModernMode::kCheck},   {"--diff", ModernMode::kDiff},
    {"--stdout", ModernMode::kStdout},
};

constexpr const char* kUsage =
    "Usage: quillo --check [switch] FILE...   list the files that formatting would change\n"
    "       quillo --diff [switch] FILE...    show the changes as a unified diff\n"
    "       quillo --stdout [switch] FILE|-   print the formatted text (- reads standard input)\n"
    "       quillo --version                  show the version\n"
    "These modes write no file. The classic switches (/KEYL, /TYPN, /CPR ...) and the\n"
    "classic name rules (.BAS added when there is no period) apply. Exit status: 0 nothing\n"
    "to change, 1 a file would change, 2 an error.\n"
    "For the classic command line, which formats a file in place, see: quillo /?\n";

// A file to format and the name it is shown under.
struct Target {
  std::string label;
  std::string path;  // empty for standard input
};

// Stops the passes on SIGINT, SIGTERM or SIGHUP; there is no screen and no Esc here.
class SignalHost : public PassHost {
 public:
  void ShowStatus() override {}
  // A pending signal looks like Esc to the passes: they end with kEscaped, which RunModern turns
  // into the exit code.
  bool EscPressed() override { return PendingStopSignal() != 0; }
};

// The settings of the run: the record carried in the executable, then the switches.
struct Setup {
  Settings settings;
  RunFlags flags;
  std::string record;
  std::vector<Target> targets;
  std::vector<std::string> errors;
};

// Fills target on success and error on failure, never both. The label is the path FindFirst gave,
// not the name that was asked for.
bool FindSource(FileSystem& fs, const std::string& name, Target* target, std::string* error) {
  std::string path;
  Lookup found = fs.FindFirst(name, &path);
  if (found == Lookup::kAmbiguous) {
    *error = name + " matches more than one file whose names differ only in letter case";
  } else if (found == Lookup::kNotFound) {
    *error = name + " was not found";
  } else if (fs.IsDirectory(path)) {
    *error = path + " is a directory, not a source file";
  } else {
    *target = {path, path};
    return true;
  }
  return false;
}

// An argument that names a file as it stands (a path with "/" in it, say) is that
// file; "-" is standard input; the other arguments form the classic command tail, whose
// words left after the switches are files with the classic name rules.
Setup ReadArguments(FileSystem& fs, const std::vector<std::string>& args) {
  Setup setup;
  setup.record = StoredSettingsRecord();
  // The record comes first, so that the switches read further down override it.
  ParseSettings(setup.record, &setup.settings);
  std::vector<std::string> classic;
  for (const std::string& arg : args) {
    Target target;
    std::string ignored;
    if (arg == "-") {
      setup.targets.push_back({"-", ""});
    } else if (FindSource(fs, arg, &target, &ignored)) {
      // The path is tested before the classic parsing because that would spoil it: src/prog.bas
      // would become SRC-PROG.BAS. The label keeps the argument as typed. These targets and
      // standard input come before the classic names, whatever their order on the command line.
      setup.targets.push_back({arg, target.path});
    } else {
      classic.push_back(arg);
    }
  }
  std::string rest = ProcessCommandLine(CommandTail(classic), &setup.settings, &setup.flags);
  TokenCursor words(rest);
  while (!words.Empty()) {
    std::string word(words.Next(" "));
    // ProcessCommandLine cuts switches out of the line and leaves their blanks, so empty words are
    // normal here.
    if (word.empty() || word == "-I") continue;
    Target target;
    std::string error;
    if (FindSource(fs, SourceNameFor(RemoveChars(word, "\"")), &target, &error)) {
      setup.targets.push_back(target);
    } else {
      setup.errors.push_back(error);
    }
  }
  return setup;
}

}  // namespace

ModernRequest SplitModernOptions(const std::vector<std::string>& args) {
  ModernRequest request;
  for (const std::string& arg : args) {
    // "-" and a bare "--" are too short to be options and stay with the classic arguments;
    // ReadArguments later takes "-" as standard input.
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      request.classic.push_back(arg);
      continue;
    }
    ModernMode mode = ModernMode::kNone;
    for (const Option& option : kOptions)
      if (arg == option.name) mode = option.mode;
    if (mode == ModernMode::kNone) {
      request.error = "unknown option " + arg + " (see quillo --help)";
    } else if (request.mode != ModernMode::kNone && request.mode != mode) {
      // Repeating one mode is accepted, but two different ones conflict, --help and --version
      // included. The loop goes on after an error, so the last one found is the one reported.
      request.error = "choose one of --check, --diff and --stdout";
    } else {
      request.mode = mode;
    }
  }
  return request;
}

int RunModern(const ModernRequest& request, FileSystem& fs, const ModernIo& io) {
  if (!request.error.empty()) {
    io.err("quillo: " + request.error + "\n");
    return kExitError;
  }
  if (request.mode == ModernMode::kHelp) {
    io.out(kUsage);
    return kExitOk;
  }
  if (request.mode == ModernMode::kVersion) {
    io.out("quillo Version 1.3 (build " QUILLO_BUILD_ID ")\n");
    return kExitOk;
  }
  Setup setup = ReadArguments(fs, request.classic);
  for (const std::string& error : setup.errors) io.err("quillo: " + error + "\n");
  if (setup.targets.empty() && setup.errors.empty()) {
    io.err("quillo: no file given (see quillo --help)\n");
    return kExitError;
  }
  // Names that were not found count too: one good name beside a mistyped one is refused instead of
  // printing the good file alone.
  if (request.mode == ModernMode::kStdout && setup.targets.size() + setup.errors.size() > 1) {
    io.err("quillo: --stdout formats one file at a time\n");
    return kExitError;
  }
  // A bad name sets the code to 2 from the start, yet the files that were found are still
  // processed.
  int code = setup.errors.empty() ? kExitOk : kExitError;
  for (const Target& target : setup.targets) {
    std::string before, error;
    bool read =
        target.path.empty() ? io.read_input(&before) : fs.ReadBytes(target.path, &before, &error);
    if (!read) {
      // Reading standard input yields no error text, so an empty error here stands for that case.
      io.err("quillo: " + (error.empty() ? "cannot read standard input" : error) + "\n");
      code = kExitError;
      continue;
    }
    SignalHost host;
    // A fresh Run for each file keeps the name lists and counters of one file out of the next;
    // settings and flags are copied from the Setup again.
    Run run;
    run.settings = setup.settings;
    run.state.flags = setup.flags;
    run.DefaultSettings = setup.record;
    run.fs = &fs;
    run.host = &host;
    PrepareRun(run);
    std::string after;
    PassResult result = FormatText(run, before, &after);
    // A stop ends the whole run, not just this file, and prints nothing for it: SIGINT, signal 2,
    // gives 130.
    if (result.end == PassEnd::kEscaped) return 128 + PendingStopSignal();
    if (result.end == PassEnd::kFailed) {
      io.err("quillo: " + target.label + ": " + result.error + "\n");
      code = kExitError;
      continue;
    }
    bool changed = after != before;
    // Only a code of 0 may become 1. With a changed file, an unreadable one and another changed
    // one, the code goes 1, 2 and stays 2.
    if (changed && code == kExitOk) code = kExitChanged;
    if (request.mode == ModernMode::kCheck && changed) io.out(target.label + "\n");
    if (request.mode == ModernMode::kDiff)
      io.out(UnifiedDiff(before, after, target.label, target.label));
    if (request.mode == ModernMode::kStdout) io.out(after);
  }
  // With --stdout a changed text is the normal result, so 1 turns back into 0; an error keeps its
  // 2.
  if (request.mode == ModernMode::kStdout && code == kExitChanged) code = kExitOk;
  return code;
}

}  // namespace quillo
