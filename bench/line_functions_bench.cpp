// The line functions every pass calls on every line, on realistic lines and on one
// long line. The lines are taken in turn, so the one-entry memories of CodeMask,
// SplitRemark and ScanStatement never answer a call: each call does the full work.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "lines/change_case.h"
#include "lines/keyword_list.h"
#include "lines/line_helpers.h"
#include "lines/scan_statement.h"
#include "lines/space_operators.h"
#include "pass3/line_layout.h"

namespace quillo {
namespace {

// Lines as the source has them: spaced, with literals, remarks and jumps.
const std::vector<std::string>& SourceLines() {
  static const std::vector<std::string> lines = {
      "10 IF Score >= 100 THEN PRINT \"You win\"; Score: GOTO 200 ELSE 300",
      "  Total = Total + Price(i) * (1 + Tax / 100)   ' running sum",
      "ON Choice GOSUB 1000, 2000, 3000",
      "PRINT \"Name: \"; Name$; TAB(20); \"Age: \"; Age",
      "FOR Row = 1 TO Height: FOR Col = 1 TO Wide: Board(Row, Col) = 0: NEXT Col, Row",
      "DATA 12, 34, \"x y\", 56",
      "REM ** set up the screen **",
      "SELECT CASE Key$",
  };
  return lines;
}

// The same lines as pass 2 hands them on: compressed, one statement a line.
const std::vector<std::string>& CompressedLines() {
  static const std::vector<std::string> lines = {
      "IF Score>=100 THEN",
      "  Total=Total+Price(i)*(1+Tax/100)",
      "ON Choice GOSUB Lab1000,Lab2000,Lab3000",
      "PRINT \"Name: \";Name$;TAB(20);\"Age: \";Age",
      "    Board(Row,Col)=0",
      "GOTO Lab200",
      "CALL Show3(tries)",
      "Result=INT(level*Speed MOD 450)",
  };
  return lines;
}

// A line of about 1,600 characters: a sum of many terms with literals and groups.
std::string LongLine() {
  std::string line = "Total = Base";
  for (int i = 0; i < 80; ++i)
    line += " + Weight" + std::to_string(i) + " * (Count(" + std::to_string(i) + ") - 1)";
  line += " + LEN(\"a long literal, with commas\")   ' the sum of all";
  return line;
}

template <typename Function>
void OverLines(benchmark::State& state, const std::vector<std::string>& lines, Function f) {
  size_t i = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string& line = lines[i];
    i = (i + 1) % lines.size();
    bytes += line.size();
    benchmark::DoNotOptimize(f(line));
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// The long line and a copy that differs in its last character, taken in turn.
const std::vector<std::string>& LongLines() {
  static const std::vector<std::string> lines = [] {
    std::string a = LongLine();
    std::string b = a;
    b.back() = 'x';
    return std::vector<std::string>{a, b};
  }();
  return lines;
}

const std::vector<std::string>& Lines(const benchmark::State& state, bool compressed) {
  if (state.range(0) != 0) return LongLines();
  return compressed ? CompressedLines() : SourceLines();
}

void BM_CodeMask(benchmark::State& state) {
  OverLines(state, Lines(state, false), [](const std::string& line) { return CodeMask(line); });
}
BENCHMARK(BM_CodeMask)->Arg(0)->Arg(1);

void BM_SplitRemark(benchmark::State& state) {
  Remark remark;
  OverLines(state, Lines(state, false),
            [&](const std::string& line) { return SplitRemark(line, &remark); });
}
BENCHMARK(BM_SplitRemark)->Arg(0)->Arg(1);

void BM_SpaceOperators(benchmark::State& state) {
  Keywords();
  OverLines(state, Lines(state, false),
            [](const std::string& line) { return SpaceOperators(line); });
}
BENCHMARK(BM_SpaceOperators)->Arg(0)->Arg(1);

void BM_ScanStatement(benchmark::State& state) {
  Keywords();
  OverLines(state, Lines(state, true), [](const std::string& line) { return ScanStatement(line); });
}
BENCHMARK(BM_ScanStatement)->Arg(0)->Arg(1);

void BM_ExpandOperators(benchmark::State& state) {
  OverLines(state, Lines(state, true),
            [](const std::string& line) { return ExpandOperators(line); });
}
BENCHMARK(BM_ExpandOperators)->Arg(0)->Arg(1);

// A whole line cut into continuation pieces the way pass 3 cuts it.
void BM_LongLineCursor(benchmark::State& state) {
  OverLines(state, Lines(state, true), [](const std::string& line) {
    LongLineCursor pieces(line);
    size_t total = pieces.Next(75).size();
    while (!pieces.Empty()) total += pieces.Next(74).size();
    return total;
  });
}
BENCHMARK(BM_LongLineCursor)->Arg(0)->Arg(1);

// Words the way pass 3 cases them: split at the word delimiters, each word cased.
void BM_ChangeCase(benchmark::State& state) {
  OverLines(state, Lines(state, true), [](const std::string& line) {
    TokenCursor words(line);
    size_t total = 0;
    while (!words.Empty()) total += ChangeCase(words.Next(" +-*\\():;,<>=^/"), "C").size();
    return total;
  });
}
BENCHMARK(BM_ChangeCase)->Arg(0)->Arg(1);

void BM_TokenCursor(benchmark::State& state) {
  OverLines(state, Lines(state, false), [](const std::string& line) {
    TokenCursor words(line);
    size_t count = 0;
    while (!words.Empty()) count += !words.Next(" ,:").empty();
    return count;
  });
}
BENCHMARK(BM_TokenCursor)->Arg(0)->Arg(1);

}  // namespace
}  // namespace quillo
