#include "xref/xref.h"

#include <initializer_list>

#include "lines/line_helpers.h"
#include "lines/scan_statement.h"
#include "lines/source_line.h"
#include "lines/space_operators.h"
#include "lines/text.h"
#include "pass3/line_layout.h"
#include "platform/file_system.h"
#include "xref/word_sort.h"
#include "xref/xref_table.h"

namespace quillo {

namespace {

constexpr const char* kPassLabel = "4th";
constexpr const char* kComment = "Generating Cross Reference file                  ";
constexpr const char* kTitle = "Larkspur Basic Formatter - Cross Reference Generation - ";
constexpr const char* kLabelHeading = "Label Name              Symbol(s) found before next label";
constexpr const char* kLabelRule =
    "----------------------- ------------------------------------------------------";
constexpr const char* kSymbolHeading =
    "Symbol Name          Source code line number(s) where it was found";
constexpr int kListWidth = 70;

// The name lists as the summary shows them: trimmed, without lone "?" entries, and
// the routine names without lone "()".
struct SummaryLists {
  std::string labels;
  std::string routines;
  std::string symbols;
};

// The list without the entries that equal one of `dropped`; every other blank stays
// where it was.
std::string WithoutEntries(std::string_view list, std::initializer_list<std::string_view> dropped) {
  std::string kept;
  kept.reserve(list.size());
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(' ', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view entry = list.substr(start, end - start);
    bool drop = false;
    for (std::string_view d : dropped) drop = drop || entry == d;
    if (!drop) {
      kept.append(entry);
      if (end < list.size()) kept += ' ';
    }
    start = end + 1;
  }
  return kept;
}

SummaryLists TakeLists(const Run& run) {
  return {TrimBlanks(WithoutEntries(run.LabelNames.Text(), {"?"})),
          TrimBlanks(WithoutEntries(run.SubFnNames.Text(), {"?", "()"})),
          TrimBlanks(WithoutEntries(run.VariableList.Text(), {"?"}))};
}

// Number of entries of a trimmed list: its blanks and one.
long long EntryCount(std::string_view list) {
  return static_cast<long long>(CountOf(list, ' ')) + 1;
}

struct Pass4 {
  Run& run;
  LineWriter& report;
  SummaryLists lists;
};

// One summary section: its heading with the count, then the sorted names, separated
// by commas, in lines of a fixed length. False when Esc was pressed.
bool WriteSection(Pass4& pass, const char* heading, std::string list, bool symbols) {
  Run& run = pass.run;
  pass.report.WriteLine(std::string(heading) + " " + IntText(EntryCount(list)) + " ");
  // The names declared AS STRING are listed with the symbols but not counted.
  if (symbols) list = TrimBlanks(std::string(TrimRight(list)) + " " + run.StringVarList.Text());
  SortWordList(run, pass.lists.labels, list);
  std::string text = ReplaceAll(list, " ", ", ");
  while (!text.empty() && (text.back() == ',' || text.back() == ' ')) text.pop_back();
  LongLineCursor pieces(text);
  while (!pieces.Empty()) {
    if (run.EscPressed()) return false;
    run.ShowStatus();
    pass.report.WriteLine("    " + pieces.Next(kListWidth));
  }
  return true;
}

bool WriteSummaries(Pass4& pass) {
  const SummaryLists& lists = pass.lists;
  if (!lists.labels.empty() && !WriteSection(pass, "Labels Found:", lists.labels, false))
    return false;
  if (!lists.routines.empty()) {
    pass.report.WriteLine("");
    if (!WriteSection(pass, "SUB's and FUNCTION's used:", lists.routines, false)) return false;
  }
  if (!lists.symbols.empty()) {
    pass.report.WriteLine("");
    if (!WriteSection(pass, "Symbols used:", lists.symbols, true)) return false;
  }
  return true;
}

// Reads the source, joining continued lines, and records every logical line under the
// number of its last physical line.
PassResult ScanSource(Run& run, LineReader& source, XrefTable& table) {
  LineJoiner joiner;
  return ReadLogicalLines(run, source, EscPoll::kAfterCounting, joiner, [&](std::string& line) {
    RecordLine(table, TrimmedView(line), LineSymbols(line), run.status.LinesRead);
    return true;
  });
}

}  // namespace

std::string LineSymbols(std::string_view line) {
  Remark remark;
  // A view of SplitRemark's memory: nothing below splits another line.
  std::string_view code = SplitRemark(line, &remark);
  size_t rem = FindRemarkStart(code);
  if (rem != std::string::npos && TrimmedView(code.substr(0, rem)).empty()) return "";
  return ScanStatement(SpaceOperators(code));
}

PassResult RunCrossReference(Run& run, LineReader& source, LineWriter& report) {
  const int mode = run.state.flags.XrefMode;
  if (mode == 0) return PassResult::Done();
  BeginPass(run, kPassLabel, kComment, static_cast<long long>(source.Size()));
  Pass4 pass{run, report, TakeLists(run)};
  report.WriteLine(kTitle + run.state.VersionText);
  report.WriteLine("");
  if (!WriteSummaries(pass)) return PassResult::Escaped();
  report.WriteLine("");
  if (mode == 1) {
    report.WriteLine(kLabelHeading);
    report.WriteLine(kLabelRule);
  } else {
    report.WriteLine(kSymbolHeading);
  }
  if (!report.Ok()) return PassResult::Failed(report.Error());
  XrefTable table = NewXrefTable(mode == 1 ? 1 : 2);
  PassResult scanned = ScanSource(run, source, table);
  if (scanned.end != PassEnd::kDone) return scanned;
  WriteXrefTable(run, pass.lists.labels, table, report);
  EndPass(run);
  if (!report.Ok()) return PassResult::Failed(report.Error());
  return PassResult::Done();
}

}  // namespace quillo
