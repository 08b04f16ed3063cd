#include "xref/xref_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>
#include <unordered_set>

#include "lines/labels.h"
#include "lines/line_helpers.h"
#include "lines/text.h"
#include "pass3/line_layout.h"
#include "platform/file_system.h"
#include "xref/word_sort.h"

namespace quillo {

namespace {

constexpr size_t kNameWidth = 20;
constexpr int kPieceWidth = 54;
constexpr int kNumberWidth = 4;  // digit positions of a line number, at least
constexpr std::string_view kGroupLetters = "#ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kGapEnd = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890#%";

// Numbers and line-number labels are no symbols, nor are the leftovers of a lone "?"
// or of parentheses.
bool IsIgnored(const std::string& word) {
  return word == "?" || word == ")" || word == "()" || LeadingValue(word) > 0 ||
         (!word.empty() && word[0] == '0');
}

// The symbols met on one line, so that each counts once. Most lines have a few, which
// are compared one by one with no memory taken; past those, a set keeps a line of
// thousands quick.
class SeenSymbols {
 public:
  // True the first time the symbol is met; it must outlive this list.
  bool FirstTime(std::string_view symbol) {
    if (count_ < few_.size()) {
      for (size_t i = 0; i < count_; ++i)
        if (few_[i] == symbol) return false;
      few_[count_++] = symbol;
      return true;
    }
    if (many_.empty()) many_.insert(few_.begin(), few_.end());
    return many_.insert(symbol).second;
  }

 private:
  std::array<std::string_view, 16> few_;
  size_t count_ = 0;
  std::unordered_set<std::string_view> many_;  // every symbol, once the few are full
};

// By label, a label line or a SUB or FUNCTION header starts a new row.
enum class RowStart { kNone, kLabel, kRoutine };

RowStart RowStartOf(std::string_view line_text) {
  if (IsLabelDefinition(line_text)) return RowStart::kLabel;
  std::string upper = UpperCase(Left(line_text, 9));
  if (StartsWith(upper, "SUB ") || StartsWith(upper, "FUNCTION ")) return RowStart::kRoutine;
  return RowStart::kNone;
}

// The row a label line or a routine header starts; `routine` is the first symbol of
// the header, the routine's name.
XrefRow StartedRow(RowStart start, std::string_view line_text, std::string_view routine) {
  if (start == RowStart::kLabel) return XrefRow{std::string(line_text), {}, {}, {}};
  return XrefRow{UpperCase(line_text.substr(0, 3)) + ":" + std::string(routine), {}, {}, {}};
}

void AddSymbol(XrefRow& row, std::string_view symbol) {
  if (symbol.empty() || !row.symbols.emplace(symbol).second) return;
  row.items += ' ';
  row.items += symbol;
  row.items += ',';
}

void AddLine(XrefTable& table, std::string_view symbol, long long line_number) {
  if (symbol.empty()) return;
  auto [found, added] = table.row_of.try_emplace(std::string(symbol), table.rows.size());
  if (added) table.rows.push_back(XrefRow{std::string(symbol), {}, {}, {}});
  std::vector<long long>& lines = table.rows[found->second].lines;
  if (lines.empty() || lines.back() != line_number) lines.push_back(line_number);
  table.largest_line = std::max(table.largest_line, line_number);
}

// Names in the order of their name fields: compared as if filled with blanks.
// The common length is compared in one call (memcmp compares unsigned, as the fields
// are); only the longer name's rest is held against the blanks.
bool NameBefore(const std::string& a, const std::string& b) {
  const size_t common = std::min(a.size(), b.size());
  if (int order = std::memcmp(a.data(), b.data(), common); order != 0) return order < 0;
  const std::string& longer = a.size() > b.size() ? a : b;
  for (size_t i = common; i < longer.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(longer[i]);
    if (c != ' ') return &longer == &a ? c < ' ' : ' ' < c;
  }
  return a.size() < b.size();
}

// A name longer than its field is written whole, with one blank after it.
std::string NameField(const std::string& name) {
  return name.size() > kNameWidth ? name + " " : PadRight(name, kNameWidth);
}

// A blank and the number right-aligned in `width` positions; a longer number widens
// its field instead of losing digits.
void AppendNumberField(std::string& text, long long number, int width) {
  // A row lists many numbers: the digits are made in place, with no text of their own.
  char digits[24];  // room for any long long
  const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  const size_t size = static_cast<size_t>(end - digits);
  size_t fill = size < static_cast<size_t>(width) ? width - size : 0;
  text.append(1 + fill, ' ');
  text.append(digits, size);
}

std::string NumberField(long long number, int width) {
  std::string field;
  AppendNumberField(field, number, width);
  return field;
}

int DigitsOf(long long number) {
  return static_cast<int>(IntText(number).size());
}

long long WholeValue(double value) {
  if (!(std::fabs(value) < 1e15)) return 0;
  return std::llround(value);
}

// The blanks between the name field and the row's first line number that keep the
// numbers of all rows right-aligned; a list of symbols has the value 0, so its gap is
// the field less one digit.
size_t Gap(std::string_view rest, int width) {
  std::string field = NumberField(WholeValue(LeadingValue(rest)), width);
  size_t end = field.find_first_of(kGapEnd);
  return end == std::string::npos ? field.size() : end;
}

std::string TrimCommas(std::string text) {
  size_t end = text.find_last_not_of(" ,");
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

std::string LineNumbers(const XrefRow& row, int width) {
  std::string text;
  for (long long line : row.lines) {
    AppendNumberField(text, line, width);
    text += ',';
  }
  return text;
}

// The row: its name field, the gap and the first piece of its list; longer lists go
// on in pieces under the first one.
void WriteRow(LineWriter& report, const std::string& name, const std::string& rest, int width) {
  LongLineCursor cursor(rest);
  std::string line = NameField(name);
  line.append(Gap(rest, width), ' ');
  line += TrimRight(cursor.Next(kPieceWidth));
  report.WriteLine(line);
  if (cursor.Rest().size() > static_cast<size_t>(kPieceWidth)) {
    while (!cursor.Empty()) {
      std::string more(kNameWidth, ' ');
      more.append(Gap(cursor.Rest(), width), ' ');
      more += TrimRight(cursor.Next(kPieceWidth));
      report.WriteLine(more);
    }
  } else if (!cursor.Empty()) {
    // The short remainder is written as the cut left it: its first blank stands in
    // for the twentieth column, and its last blank stays.
    std::string last(kNameWidth - 1, ' ');
    last.append(Gap(cursor.Rest(), width), ' ');
    last += cursor.Rest();
    report.WriteLine(last);
  }
}

void WriteGroupLine(LineWriter& report, const std::string& name, size_t* last_group) {
  if (name.empty()) return;
  char initial = UpperChar(name[0]);
  size_t at = kGroupLetters.find(initial);
  if (at == std::string_view::npos || at + 1 <= *last_group) return;
  *last_group = at + 1;
  report.WriteLine("-[ " + std::string(1, initial) + " ]" + std::string(71, '-'));
}

}  // namespace

XrefTable NewXrefTable(int mode) {
  XrefTable table;
  table.mode = mode;
  if (mode == 1) table.rows.push_back(XrefRow{"NO LABEL:", {}, {}, {}});
  return table;
}

void RecordLine(XrefTable& table, std::string_view line_text, std::string_view symbols,
                long long line_number) {
  TokenCursor words(symbols);
  if (words.Empty()) return;
  const RowStart start = table.mode == 1 ? RowStartOf(line_text) : RowStart::kNone;
  SeenSymbols seen;  // a symbol counts once per line
  while (!words.Empty()) {
    std::string_view symbol = words.Next(" ");
    if (!seen.FirstTime(symbol)) continue;
    std::string word(symbol);
    if (EndsWith(word, "(")) word += ')';
    const bool ignored = IsIgnored(word);
    if (start != RowStart::kNone) {
      // The other symbols of the line belong to no row.
      table.rows.push_back(StartedRow(start, line_text, ignored ? "" : word));
      return;
    }
    if (ignored) continue;
    if (table.mode == 1) {
      AddSymbol(table.rows.back(), TrimmedView(word));
    } else {
      AddLine(table, TrimmedView(word), line_number);
    }
  }
}

void WriteXrefTable(Run& run, std::string_view label_list, XrefTable& table, LineWriter& report) {
  std::vector<size_t> order(table.rows.size());
  std::iota(order.begin(), order.end(), 0);
  const bool by_symbol = table.mode != 1;
  if (by_symbol) {
    std::sort(order.begin(), order.end(), [&table](size_t a, size_t b) {
      return NameBefore(table.rows[a].name, table.rows[b].name);
    });
  }
  const int width = by_symbol ? std::max(kNumberWidth, DigitsOf(table.largest_line)) : kNumberWidth;
  size_t last_group = 0;
  for (size_t i : order) {
    run.ShowStatus();
    XrefRow& row = table.rows[i];
    std::string rest;
    if (by_symbol) {
      WriteGroupLine(report, row.name, &last_group);
      rest = LineNumbers(row, width);
    } else {
      rest = row.items;
      SortWordList(run, label_list, rest);
    }
    WriteRow(report, row.name, TrimCommas(std::move(rest)), width);
  }
}

}  // namespace quillo
