// The state of one run: settings, run flags and file names, the status values the
// screen shows, and the name lists the passes hand on. The driver owns one Run and
// gives it to each pass by reference.
#pragma once

#include <string>
#include <string_view>

#include "driver/settings.h"
#include "driver/status_memory.h"
#include "lines/name_list.h"
#include "lines/source_line.h"
#include "platform/file_system.h"

namespace quillo {

class FileSystem;

struct RunState {
  std::string CommandLine;
  RunFlags flags;
  std::string SourceName;  // real on-disk name once resolved
  std::string BackupName;
  std::string ReportName;
  std::string ExePath;
  std::string VersionText = "Version 1.3";
};

struct StatusValues {
  std::string PassLabel;
  std::string StatusComment;
  std::string StartTimeText;
  std::string SpinnerText;
  long long RemarksProcessed = 0;
  long long BytesRead = 0;
  long long FileLength = 0;
  long long LinesContinued = 0;
  long long LinesRead = 0;
  long long SubFnFound = 0;
  long long NewLineNumber = 0;
  long long KeywordsFound = 0;
  long long LabelsFound = 0;
  long long VariablesFound = 0;
  long long LabelsChanged = 0;
  long long OpenFilesFound = 0;
  StatusMemory shown;  // what ShowStatus last wrote
};

// What a pass needs of the world around it besides its files.
class PassHost {
 public:
  virtual ~PassHost() = default;
  // Shows the status values; never changes a result.
  virtual void ShowStatus() = 0;
  // Looks at the keyboard without waiting: true when Esc was pressed (or the program
  // was asked to stop).
  virtual bool EscPressed() = 0;
};

struct Run {
  Settings settings;
  std::string DefaultSettings;  // the record text in effect
  RunState state;
  StatusValues status;

  NameList LabelNames;
  NameList SubFnNames;
  NameList StringVarList;
  NameList VariableList;
  // Upper-case names that carry a type of their own and never get a suffix: names
  // declared with AS (parameters and TYPE fields included), CONST names, TYPE names.
  // Collected by pass 2, read by pass 3.
  NameList DeclaredNames;

  int BlockLevel = 0;
  int MinBlockLevel = 0;
  int VerbatimMode = 0;

  FileSystem* fs = nullptr;  // include files
  PassHost* host = nullptr;  // may be null: no display, no keyboard

  void ShowStatus() {
    if (host) host->ShowStatus();
  }
  bool EscPressed() { return host && host->EscPressed(); }
};

// How a pass ended.
enum class PassEnd { kDone, kEscaped, kFailed };

struct PassResult {
  PassEnd end = PassEnd::kDone;
  std::string error;  // what failed, for kFailed

  static PassResult Done() { return {}; }
  static PassResult Escaped() { return {PassEnd::kEscaped, ""}; }
  static PassResult Failed(std::string what) { return {PassEnd::kFailed, std::move(what)}; }
};

}  // namespace quillo

namespace quillo {

// The frame every pass shares: its label and comment, the length of the file it
// reads, and the counters of lines and bytes read.
void BeginPass(Run& run, const char* pass_label, const char* comment, long long file_length);
// A line read: one more line, its length and a line end more bytes. Inline, as every
// pass counts every line.
inline void CountLine(Run& run, std::string_view line) {
  run.status.LinesRead += 1;
  run.status.BytesRead += static_cast<long long>(line.size()) + 2;
}
// The pass is through its file: 100 percent.
void EndPass(Run& run);

// When a pass looks at the keyboard: before it counts a line (the formatting passes)
// or after (the cross reference).
enum class EscPoll { kBeforeCounting, kAfterCounting };

// The loop over the physical lines of the source that passes 1 and 2 and the cross
// reference share: it reads a line, polls for Esc, counts the line, expands its TABs
// and joins the lines continued with "_"; `logical_line` gets each complete logical
// line (it may change it) and returns false to end the loop early. The status is shown
// once a physical line. At the end of the file a text that still waits for its next
// line stays in `joiner`: what becomes of it is the pass's affair.
template <typename LogicalLine>
PassResult ReadLogicalLines(Run& run, LineReader& source, EscPoll poll, LineJoiner& joiner,
                            LogicalLine&& logical_line) {
  std::string line;
  bool may_hold_tab = true;
  while (source.ReadLineNotingTabs(&line, &may_hold_tab)) {
    if (poll == EscPoll::kBeforeCounting && run.EscPressed()) return PassResult::Escaped();
    CountLine(run, line);
    if (poll == EscPoll::kAfterCounting && run.EscPressed()) return PassResult::Escaped();
    if (may_hold_tab && line.find('\t') != std::string::npos)
      line = ExpandTabs(line, run.settings.HardTabWidth);
    bool go_on = !joiner.Join(&line) || logical_line(line);
    run.ShowStatus();
    if (!go_on) return PassResult::Done();
  }
  if (!source.Error().empty()) return PassResult::Failed(source.Error());
  return PassResult::Done();
}

}  // namespace quillo
