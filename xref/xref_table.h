// The table of the cross reference. By label (mode 1) it has a row for what comes
// before the first label, then one for each label line and each SUB or FUNCTION
// header, holding the symbols found up to the next such line. By symbol (mode 2) it
// has a row for each symbol, holding the numbers of the lines it is found on. The scan
// records each logical line as it is read; the table is written once the source is
// through, because its rows are sorted (mode 2) and its line-number field is as wide
// as the largest line number needs.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "driver/run.h"

namespace quillo {

class LineWriter;

struct XrefRow {
  std::string name;   // the label line, "NO LABEL:", "SUB:" or "FUN:" and a name, a symbol
  std::string items;  // mode 1: " symbol," for each, in order found
  std::unordered_set<std::string> symbols;  // mode 1: the symbols already in items
  std::vector<long long> lines;             // mode 2: ascending, each once
};

struct XrefTable {
  int mode = 1;
  std::vector<XrefRow> rows;
  std::unordered_map<std::string, size_t> row_of;  // mode 2: the row of each symbol
  long long largest_line = 0;
};

// An empty table; by label it starts with the row «NO LABEL:».
XrefTable NewXrefTable(int mode);

// Records one logical line: its text (trimmed, remark included) decides whether it
// starts a row, and each distinct entry of its symbol list is recorded once.
void RecordLine(XrefTable& table, std::string_view line_text, std::string_view symbols,
                long long line_number);

// Writes the rows: by symbol sorted by name and grouped by initial letter, by label in
// source order with each row's symbols sorted. `label_list` is the label summary list
// that SortWordList recognises.
void WriteXrefTable(Run& run, std::string_view label_list, XrefTable& table, LineWriter& report);

}  // namespace quillo
