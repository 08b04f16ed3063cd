// The twelve settings that steer a run, their record text (the defaults carried inside
// the executable), and the classic command line that overrides them for one run.
#pragma once

#include <string>
#include <string_view>

namespace quillo {

struct Settings {
  int HardTabWidth = 1;
  int IndentElseCase = 1;
  int ContinueLongLines = 0;
  int ExpandMode = 1;
  int DeleteOriginal = 0;
  int IndentWidth = 2;
  int RemarkMode = 0;  // 0 flush left, 1 indented, -1 removed
  int LabelIndent = 0;
  std::string KeywordCase = "U";
  std::string LabelCase = "N";
  std::string VariableCase = "C";
  std::string UntypedSuffix = "%";
  int SuffixEnabled = 1;
};

// The flags of one run that the record does not hold.
struct RunFlags {
  int FastMode = 0;
  int XrefMode = 0;  // 0 none, 1 by label, 2 by line number
  int XrefOnly = 0;
};

inline constexpr std::string_view kFactoryRecord = "  1  1  0  1  0  2  0  0 U N C % ";
inline constexpr size_t kRecordSize = 33;

// Sets the settings from a record text: twelve blank-separated words by position;
// missing words leave their settings as they were.
void ParseSettings(std::string_view record, Settings* settings);

// The record text of the settings; adjusts UntypedSuffix and SuffixEnabled the way the
// record stores them (a suffix of three or more characters becomes " N").
std::string FormatSettings(Settings* settings);

// Applies the classic command tail: upper case, "/" as "-", the FAST "*", then every
// switch in its fixed test order, each cut out of the command line where found.
// Returns what is left of the command line.
std::string ProcessCommandLine(std::string_view tail, Settings* settings, RunFlags* flags);

}  // namespace quillo
