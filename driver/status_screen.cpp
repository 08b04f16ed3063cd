#include "driver/status_screen.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <tuple>

#include "lines/line_helpers.h"
#include "lines/text.h"
#include "platform/clock.h"
#include "platform/coarse_clock.h"
#include "platform/console.h"

namespace quillo {

namespace {

constexpr std::string_view kFastSkipped = "Skipped - FAST mode! ";
constexpr std::string_view kSixBlanks = "      ";
constexpr long long kRefreshEveryMs = 40;

// The frame under the summary, rows 12 to 21.
constexpr std::string_view kFrame[] = {
    "------------------------[ Current Processing Status ]-----------------------",
    "Current Pass        :                      Remarks Processed   : ",
    "Percent Complete    :                      Lines Continued     : ",
    "Current Line Number :                      Sub/Fn's Found      : ",
    "New File Line Number:                      Keywords Found      : ",
    "Labels Found        :                      Variables Found     : ",
    "Labels Changed      :                      Opened Files Found  : ",
    "-------------------------[ Current Processing Time ]------------------------",
    "",
    "------------------------[ Current Processing Comment ]----------------------",
};

// A text for one place on the screen, put together without allocating; what does not
// fit on a row is dropped.
class RowText {
 public:
  RowText() {}  // the characters are written before they are read
  RowText& Add(std::string_view text) {
    size_t take = std::min(text.size(), chars_.size() - size_);
    std::copy_n(text.begin(), take, chars_.begin() + size_);
    size_ += take;
    return *this;
  }
  RowText& AddCount(long long value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return Add(std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  std::string_view View() const { return std::string_view(chars_.data(), size_); }

 private:
  std::array<char, kScreenColumns> chars_;
  size_t size_ = 0;
};

// Writes at a place, cut at the right edge so that nothing wraps onto the next row.
void Put(Console& console, int row, int column, std::string_view text) {
  console.Locate(row, column);
  console.Write(text.substr(0, static_cast<size_t>(kScreenColumns - column + 1)));
}

void PutCount(Console& console, int row, int column, long long value) {
  Put(console, row, column, RowText().AddCount(value).Add(kSixBlanks).View());
}

// The share of the file read in hundredths of a percent, rounded as "%.2f" rounds it.
// A file of LF line ends is counted two bytes a line end and would pass 100 percent;
// an empty file is read as soon as it is opened.
struct Percent {
  double value = 0;
  long long hundredths = 0;
  bool near_tie = false;  // the rounding depends on the exact binary value
};

Percent PercentRead(long long bytes_read, long long file_length) {
  Percent p;
  p.value = file_length > 0
                ? static_cast<double>(bytes_read) * 100.0 / static_cast<double>(file_length)
                : 100.0;
  p.value = std::clamp(p.value, 0.0, 100.0);
  double scaled = p.value * 100.0;
  double whole = std::floor(scaled);
  p.near_tie = std::fabs(scaled - whole - 0.5) < 1e-6;
  p.hundredths = static_cast<long long>(scaled - whole > 0.5 ? whole + 1 : whole);
  return p;
}

// The share with two decimals as "%.2f" writes it.
void AddPercent(RowText& text, const Percent& p) {
  if (p.near_tie) {
    // Close to a tie the last digit depends on the exact binary value: ask printf.
    char digits[16];
    int n = std::snprintf(digits, sizeof digits, "%.2f", p.value);
    text.Add(std::string_view(digits, static_cast<size_t>(n)));
    return;
  }
  char cents[2] = {static_cast<char>('0' + p.hundredths % 100 / 10),
                   static_cast<char>('0' + p.hundredths % 10)};
  text.AddCount(p.hundredths / 100).Add(".").Add(std::string_view(cents, 2));
}

// Copies `value` into `memory`; true when it was different.
template <typename T>
bool Changed(T& memory, const T& value) {
  if (memory == value) return false;
  memory = value;
  return true;
}

// Takes the time text from the clock, at most once a hundredth of a second; true
// when it changed.
bool TimeChanged(Clock& clock, long long now_ms, StatusMemory& shown) {
  long long now = now_ms / 10;
  if (now == shown.time_at) return false;
  shown.time_at = now;
  return Changed(shown.time, clock.TimeText());
}

// The counters after their labels, rows 13 to 18.
constexpr struct {
  int row;
  int column;
  long long StatusValues::*value;
} kCounts[] = {
    {13, 66, &StatusValues::RemarksProcessed}, {14, 66, &StatusValues::LinesContinued},
    {15, 23, &StatusValues::LinesRead},        {15, 66, &StatusValues::SubFnFound},
    {16, 23, &StatusValues::NewLineNumber},    {16, 66, &StatusValues::KeywordsFound},
    {17, 23, &StatusValues::LabelsFound},      {17, 66, &StatusValues::VariablesFound},
    {18, 23, &StatusValues::LabelsChanged},    {18, 66, &StatusValues::OpenFilesFound},
};
static_assert(std::size(kCounts) == std::tuple_size_v<decltype(StatusMemory::counts)>);

void ShowCounts(Console& console, const StatusValues& v, StatusMemory& shown) {
  for (size_t i = 0; i < std::size(kCounts); ++i) {
    long long value = v.*kCounts[i].value;
    if (Changed(shown.counts[i], value))
      PutCount(console, kCounts[i].row, kCounts[i].column, value);
  }
  bool bytes = Changed(shown.bytes_read, v.BytesRead);
  if (Changed(shown.file_length, v.FileLength) || bytes) {
    // A line moves the share on by far less than a hundredth of a percent in a file of
    // some size: the text is made and written only when it may have changed.
    Percent p = PercentRead(v.BytesRead, v.FileLength);
    if (p.near_tie || p.hundredths != shown.percent_hundredths) {
      shown.percent_hundredths = p.near_tie ? -1 : p.hundredths;
      RowText percent;
      AddPercent(percent, p);
      if (percent.View() != shown.percent) {
        shown.percent.assign(percent.View());
        Put(console, 14, 23, percent.Add("%   ").View());
      }
    }
  }
}

void ShowTime(Console& console, Clock& clock, long long now_ms, const StatusValues& v,
              StatusMemory& shown) {
  bool start = Changed(shown.start_time, v.StartTimeText);
  if (!TimeChanged(clock, now_ms, shown) && !start) return;
  Put(console, 20, 1,
      RowText()
          .Add("Time Process Started: ")
          .Add(v.StartTimeText)
          .Add("          Current Process Time: ")
          .Add(shown.time)
          .View());
}

// The first word of the spinner text, as NextToken would cut it off a copy.
std::string_view SpinnerField(std::string_view spinner) {
  size_t start = spinner.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  size_t end = spinner.find(' ', start);
  return spinner.substr(start, end == std::string_view::npos ? end : end - start);
}

// The spinner text with its first word moved to the end. Once the text starts with
// its blank (after the first turn) the words move in place, as RotateWords would
// move them, without a new text.
bool SettledSpinner(std::string_view spinner) {
  return spinner.size() >= 2 && spinner[0] == ' ' && spinner[1] != ' ' && spinner.back() != ' ' &&
         spinner.find('"') == std::string_view::npos && spinner.compare(1, 4, "DATA") != 0;
}

void TurnSpinner(std::string& spinner) {
  if (!SettledSpinner(spinner)) {
    spinner = RotateWords(spinner);
    return;
  }
  size_t end = spinner.find(' ', 1);
  if (end == std::string::npos) return;
  // A blank and one field: moved through a small buffer, cheaper than std::rotate.
  char field[16];
  if (end > sizeof field) {
    std::rotate(spinner.begin(), spinner.begin() + static_cast<std::ptrdiff_t>(end), spinner.end());
    return;
  }
  std::memcpy(field, spinner.data(), end);
  std::memmove(spinner.data(), spinner.data() + end, spinner.size() - end);
  std::memcpy(spinner.data() + spinner.size() - end, field, end);
}

// The spinner turned `times` times. A settled text of blank-led words with no empty
// word and none starting with DATA stays so at every turn and comes round again after
// as many turns as it has words, so only the remainder is made.
void TurnSpinnerTimes(std::string& spinner, long long times) {
  for (; times > 0 && !SettledSpinner(spinner); --times) TurnSpinner(spinner);
  if (times > 0 && spinner.find("  ") == std::string::npos &&
      spinner.find(" DATA") == std::string::npos)
    times %= static_cast<long long>(CountOf(spinner, ' '));
  for (; times > 0; --times) TurnSpinner(spinner);
}

// Makes the turns that calls between two refreshes left owed.
void SettleSpinner(StatusValues& v) {
  TurnSpinnerTimes(v.SpinnerText, v.shown.turns_owed);
  v.shown.turns_owed = 0;
}

std::string WidthText(int value) {
  return NumberText(value) + " ";
}

std::string_view YesNo(int flag) {
  return flag != 0 ? "Yes" : "No ";
}

std::string_view RemarkText(int mode) {
  if (mode < 0) return "Remove";
  if (mode > 0) return "Indent";
  return "Flush Left";
}

}  // namespace

std::string_view CaseText(std::string_view letter, int fast_mode) {
  if (letter == "U") return "Upper case           ";
  if (letter == "L") return "Lower case           ";
  if (letter == "C") return "Capitalized          ";
  return fast_mode != 0 ? kFastSkipped : "Not Changed          ";
}

std::string_view TypeText(std::string_view suffix, int fast_mode) {
  if (suffix == "%") return "% - Integer          ";
  if (suffix == "&") return "& - Long Integer     ";
  if (suffix == "&&") return "&& - Quad Integer    ";
  if (suffix == "!") return "! - Single Precision ";
  if (suffix == "#") return "# - Double Precision ";
  if (suffix == "##") return "## - Extd Precision  ";
  return fast_mode != 0 ? kFastSkipped : "Not Changed          ";
}

void PaintTitle(Console& console, const Run& run) {
  console.Locate(1, 1);
  console.Write("Larkspur Basic Formatter " + run.state.VersionText);
  console.NewLine();
  console.NewLine();
  console.NewLine();
  console.NewLine();
}

void PaintSummary(Console& console, Run& run) {
  SettleSpinner(run.status);
  run.status.shown = StatusMemory();  // the frame covers the values
  const Settings& s = run.settings;
  const RunFlags& flags = run.state.flags;
  int fast = flags.FastMode;
  std::string_view compressed =
      s.ExpandMode == 0 ? "Compressed           " : "Expanded             ";
  std::string_view indent_else =
      s.IndentElseCase != 0 ? "Yes                  " : "No                   ";
  const std::string rows[] = {
      "Formatting filename : " + PadRight(run.state.SourceName, 21) +
          "Backup original file: " + (s.DeleteOriginal != 0 ? "No " : "Yes "),
      "Line handling       : " + std::string(compressed) +
          "Hard TAB space width:" + WidthText(s.HardTabWidth),
      "Indent ELSE/CASE?   : " + std::string(indent_else) +
          "Width of tab spaces :" + WidthText(s.IndentWidth),
      "BASIC Keywords case : " + std::string(CaseText(s.KeywordCase, fast)) +
          "Position of Labels  :" + WidthText(s.LabelIndent),
      "Variable case       : " + std::string(CaseText(s.VariableCase, fast)) +
          "'REMark handling    : " + std::string(RemarkText(s.RemarkMode)),
      "Labels/SUBs/FNs case: " + std::string(CaseText(s.LabelCase, fast)) +
          "Continue_ long lines: " + std::string(YesNo(s.ContinueLongLines)),
      "Unassigned variables: " + std::string(TypeText(s.UntypedSuffix, fast)) +
          "Generate Cross Ref? : " + std::string(YesNo(flags.XrefMode)),
  };
  int row = 5;
  for (const std::string& text : rows) Put(console, row++, 1, text);
  for (std::string_view text : kFrame) Put(console, row++, 1, text);
  console.Locate(row, 1);
}

namespace {

// Writes every value that changed since it was last written, the spinner field given.
void PaintStatus(Console& console, Clock& clock, long long now_ms, StatusValues& v,
                 std::string_view spinner_field) {
  StatusMemory& shown = v.shown;
  if (Changed(shown.pass_label, v.PassLabel)) Put(console, 13, 23, v.PassLabel);
  ShowCounts(console, v, shown);
  ShowTime(console, clock, now_ms, v, shown);
  Put(console, 22, 1, spinner_field);
  if (Changed(shown.comment, v.StatusComment))
    Put(console, 22, 6, RowText().Add(" ").Add(v.StatusComment).View());
  console.Locate(23, 1);
  shown.behind = false;
}

}  // namespace

void ShowStatus(Console& console, Clock& clock, Run& run) {
  if (!console.IsScreen()) return;
  StatusValues& v = run.status;
  StatusMemory& shown = v.shown;
  if (shown.console != &console) {
    SettleSpinner(v);
    shown = StatusMemory();  // nothing of this console's screen is known
    shown.console = &console;
  }
  long long now_ms = CoarseMilliseconds();
  // The console would wait as long itself; asking less often saves a clock reading.
  bool refresh = now_ms - shown.refreshed_ms >= kRefreshEveryMs;
  if (refresh || !console.ShowsAtRefreshOnly()) {
    SettleSpinner(v);
    PaintStatus(console, clock, now_ms, v, SpinnerField(v.SpinnerText));
    TurnSpinner(v.SpinnerText);
  } else {
    // Nothing written now would reach the terminal before the next refresh; even the
    // spinner's turn waits until then.
    shown.behind = true;
    ++shown.turns_owed;
  }
  if (refresh) {
    shown.refreshed_ms = now_ms;
    console.Refresh(false);
  }
}

void CatchUpStatus(Console& console, Clock& clock, Run& run) {
  StatusValues& v = run.status;
  if (!console.IsScreen() || v.shown.console != &console || !v.shown.behind) return;
  // The last call showed the field before its own turn.
  TurnSpinnerTimes(v.SpinnerText, v.shown.turns_owed - 1);
  v.shown.turns_owed = 0;
  PaintStatus(console, clock, CoarseMilliseconds(), v, SpinnerField(v.SpinnerText));
  TurnSpinner(v.SpinnerText);
}

std::string InitialSpinner() {
  // Glyph and its cell within each field, counted from 1.
  constexpr struct {
    char glyph;
    int cell;
  } kFields[] = {{'\xB3', 1}, {'/', 2}, {'\xC4', 3}, {'\\', 4},
                 {'\xB3', 5}, {'/', 4}, {'\xC4', 3}, {'\\', 2}};
  std::string spinner;
  for (const auto& f : kFields) {
    if (!spinner.empty()) spinner += ' ';
    std::string cells(5, '\0');
    cells[static_cast<size_t>(f.cell - 1)] = f.glyph;
    spinner += cells;
  }
  return spinner;
}

}  // namespace quillo
