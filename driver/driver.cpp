#include "driver/driver.h"

#include "driver/exe_settings.h"
#include "driver/help.h"
#include "driver/install_menu.h"
#include "driver/names.h"
#include "driver/pipeline.h"
#include "driver/run.h"
#include "driver/settings.h"
#include "driver/settings_record.h"
#include "driver/status_screen.h"
#include "lines/keyword_list.h"
#include "lines/line_helpers.h"
#include "lines/text.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/signals.h"

namespace quillo {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitFileError = 2;

constexpr const char* kFinished = "Finished!                                        ";

// The screen and the keyboard as the passes see them. The status values are written
// into the console's cell model when the console is about to send the changed cells
// to the terminal (at most every 40 ms), and at once before an early refresh.
class DriverHost : public PassHost {
 public:
  DriverHost(Platform& platform, Run& run)
      : platform_(platform), run_(run), screen_(platform.console->IsScreen()) {}
  void ShowStatus() override {
    if (screen_) quillo::ShowStatus(*platform_.console, *platform_.clock, run_);
  }
  // Writes what the last status call left for the next refresh, before an early one.
  void CatchUpStatus() {
    if (screen_) quillo::CatchUpStatus(*platform_.console, *platform_.clock, run_);
  }
  bool EscPressed() override {
    return PendingStopSignal() != 0 || platform_.keyboard->Poll() == kKeyEsc;
  }

 private:
  Platform& platform_;
  Run& run_;
  const bool screen_;  // plain output shows no status
};

// What is left of the command line once the help words, the switches and "-I" are
// taken: the last word, its quotes dropped.
std::string FileSpec(const std::string& command_line) {
  TokenCursor words(command_line);
  std::string filespec;
  while (!words.Empty()) {
    std::string_view word = words.Next(" ");
    if (!word.empty() && word != "-I") filespec = std::string(word);
  }
  return RemoveChars(filespec, "\"");
}

bool WantsHelp(const std::string& command_line) {
  std::string words = TrimBlanks(command_line);
  return words.empty() || Contains(" -H -? ? HELP ", " " + words + " ");
}

bool WantsInstall(const std::string& command_line) {
  return Contains(" " + TrimBlanks(command_line) + " ", " -I ");
}

// Exit code for a run stopped by Esc or by a signal.
int StoppedExitCode() {
  int signal = PendingStopSignal();
  return signal != 0 ? 128 + signal : kExitOk;
}

class Formatter {
 public:
  Formatter(Platform& platform, Run& run, DriverHost& host)
      : p_(platform), run_(run), host_(host) {}

  int RunPasses();
  int PutInPlace();
  int RunCrossReferenceStep();
  int End();

 private:
  int Fail(const std::string& what);
  int Stopped(const PassResult& result);
  void RemoveWorkFiles();

  Platform& p_;
  Run& run_;
  DriverHost& host_;
  std::string error_;
  bool holds_work_files_ = false;  // only then are the work files this run's own
  bool source_replaced_ = false;
};

int Formatter::Fail(const std::string& what) {
  RemoveWorkFiles();
  host_.CatchUpStatus();
  p_.console->Refresh(true);
  p_.console->Locate(23, 1);
  std::string outcome =
      source_replaced_ ? " is formatted; no cross reference was written." : " is unchanged.";
  p_.console->PrintError("QUILLO: " + what + "; " + run_.state.SourceName + outcome);
  p_.console->Refresh(true);
  return kExitFileError;
}

int Formatter::Stopped(const PassResult& result) {
  if (result.end == PassEnd::kFailed) return Fail(result.error);
  RemoveWorkFiles();
  host_.CatchUpStatus();
  p_.console->Refresh(true);
  return StoppedExitCode();
}

void Formatter::RemoveWorkFiles() {
  if (!holds_work_files_) return;
  p_.fs->Remove(kWorkFile);
  p_.fs->Remove(kFormattedFile);
}

int Formatter::RunPasses() {
  if (run_.state.BackupName == run_.state.SourceName)
    return Fail("the backup of " + run_.state.SourceName + " would take its own name");
  if (!p_.fs->LockWorkFiles(&error_)) return Fail(error_);
  holds_work_files_ = true;
  PassResult result =
      RunFormattingPasses(run_, *p_.fs, {run_.state.SourceName, kWorkFile, kFormattedFile});
  // A stop asked for after the last line a pass looked at still leaves the source as it was.
  if (result.end == PassEnd::kDone && PendingStopSignal() != 0) result = PassResult::Escaped();
  if (result.end != PassEnd::kDone) return Stopped(result);
  p_.fs->Remove(kWorkFile);
  return PutInPlace();
}

int Formatter::PutInPlace() {
  Replacement replacement;
  replacement.source = run_.state.SourceName;
  replacement.formatted = kFormattedFile;
  if (run_.settings.DeleteOriginal == 0) replacement.backup = run_.state.BackupName;
  if (!p_.fs->ReplaceSource(replacement, &error_)) return Fail(error_);
  source_replaced_ = true;
  p_.fs->Remove(kFormattedFile);  // still there when the text was copied across
  // A stop asked for while the text was put in place ends the run here.
  if (PendingStopSignal() != 0) {
    host_.CatchUpStatus();
    return StoppedExitCode();
  }
  return kExitOk;
}

int Formatter::RunCrossReferenceStep() {
  if (run_.state.flags.XrefMode == 0) return kExitOk;
  PassResult result =
      RunCrossReferencePass(run_, *p_.fs, run_.state.SourceName, run_.state.ReportName);
  if (result.end == PassEnd::kDone) return kExitOk;
  p_.fs->Remove(run_.state.ReportName);
  return Stopped(result);
}

int Formatter::End() {
  p_.console->Beep();
  run_.status.StatusComment = kFinished;
  host_.ShowStatus();
  host_.CatchUpStatus();
  p_.console->Locate(23, 1);
  p_.console->Refresh(true);
  return kExitOk;
}

// Finds the source file; 0 when it is there, else the exit code of the message given.
int ResolveSource(Platform& p, Run& run, const std::string& filespec) {
  std::string name = SourceNameFor(filespec);
  std::string path;
  Lookup found = p.fs->FindFirst(name, &path);
  if (found == Lookup::kNotFound) {
    p.console->PrintError(name + " was not found.");
    return kExitNotFound;
  }
  if (found == Lookup::kAmbiguous) {
    p.console->PrintError(name +
                          " matches more than one file whose names differ only in "
                          "letter case; rename one of them.");
    return kExitFileError;
  }
  if (p.fs->IsDirectory(path)) {
    p.console->PrintError(path + " is a directory, not a source file.");
    return kExitFileError;
  }
  run.state.SourceName = path;
  run.state.BackupName = BackupNameFor(path);
  run.state.ReportName = ReportNameFor(path);
  return kExitOk;
}

// The settings record as the executable carries it, and the run's start time.
void LoadSettings(Platform& p, Run& run) {
  run.status.StartTimeText = p.clock->TimeText();
  run.DefaultSettings = StoredSettingsRecord();
  ParseSettings(run.DefaultSettings, &run.settings);
}

int InstallStep(Platform& p, Run& run) {
  if (!p.keyboard->IsTerminal() || !p.console->IsScreen()) {
    p.console->PrintError("QUILLO: the install menu needs a terminal; nothing was changed.");
    return kExitFileError;
  }
  // The running file when the system can say which it is; else a search by name.
  std::string exe = p.exe_path;
  if (exe.empty()) exe = LocateExecutable(*p.console, *p.keyboard, *p.fs, &run.state.ExePath);
  if (exe.empty()) return StoppedExitCode();
  MenuResult result = InstallMenu(*p.console, *p.keyboard, run, exe);
  switch (result.end) {
    case MenuEnd::kContinue:
      return -1;
    case MenuEnd::kQuit:
      return StoppedExitCode();
    case MenuEnd::kSaved:
      return kExitOk;
    case MenuEnd::kFailed:
      break;
  }
  p.console->PrintError("QUILLO: " + result.error);
  return kExitFileError;
}

}  // namespace

std::string CommandTail(const std::vector<std::string>& args) {
  std::string tail;
  for (const std::string& arg : args) {
    if (!tail.empty()) tail += ' ';
    bool quote = arg.find(' ') != std::string::npos;
    if (quote) tail += '"';
    tail += arg;
    if (quote) tail += '"';
  }
  return tail;
}

int RunQuillo(const std::vector<std::string>& args, Platform& platform) {
  Keywords();
  Run run;
  run.fs = platform.fs;
  DriverHost host(platform, run);
  run.host = &host;
  LoadSettings(platform, run);
  platform.console->Clear();

  run.state.CommandLine = ProcessCommandLine(CommandTail(args), &run.settings, &run.state.flags);
  if (run.state.flags.FastMode) run.state.flags.XrefMode = 0;
  if (WantsHelp(run.state.CommandLine)) {
    ShowHelp(*platform.console, *platform.keyboard, run);
    return kExitOk;
  }
  if (WantsInstall(run.state.CommandLine)) {
    int code = InstallStep(platform, run);
    if (code >= 0) return code;
  }
  std::string filespec = FileSpec(run.state.CommandLine);

  PaintTitle(*platform.console, run);
  if (int code = ResolveSource(platform, run, filespec); code != kExitOk) {
    platform.console->Refresh(true);
    return code;
  }
  PrepareRun(run);
  PaintSummary(*platform.console, run);
  run.status.SpinnerText = InitialSpinner();

  Formatter formatter(platform, run, host);
  if (run.state.flags.XrefOnly == 0) {
    if (int code = formatter.RunPasses(); code != kExitOk) return code;
  }
  if (int code = formatter.RunCrossReferenceStep(); code != kExitOk) return code;
  return formatter.End();
}

}  // namespace quillo
