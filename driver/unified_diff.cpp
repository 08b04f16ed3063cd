#include "driver/unified_diff.h"

#include <algorithm>
#include <vector>

namespace quillo {

namespace {

constexpr long kContext = 3;
// Beyond this many differing lines the middle of the texts is shown as one change:
// the search for the shortest edit would cost too much, and such a diff is read as
// "everything changed" anyway.
constexpr long kMaxEdits = 1000;

using Lines = std::vector<std::string_view>;

// Each line keeps its line end, so texts that differ only there differ.
Lines SplitLines(std::string_view text) {
  Lines lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

enum class Op { kKeep, kRemove, kAdd };

struct Edit {
  Op op;
  long line;  // index into the old lines (keep, remove) or the new lines (add)
};

// The shortest edit script between a[lo_a, hi_a) and b[lo_b, hi_b), by the greedy
// search for furthest-reaching paths; false when it needs more than kMaxEdits edits.
bool ShortestEdits(const Lines& a, long lo_a, long hi_a, const Lines& b, long lo_b, long hi_b,
                   std::vector<Edit>* edits) {
  long n = hi_a - lo_a, m = hi_b - lo_b;
  long max = std::min(n + m, kMaxEdits);
  long offset = max + 1;
  std::vector<long> v(2 * static_cast<size_t>(max) + 3, 0);
  // trace[d] keeps v[-d..d] as it stood before step d, for the walk back.
  std::vector<std::vector<long>> trace;
  for (long d = 0; d <= max; ++d) {
    trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
    for (long k = -d; k <= d; k += 2) {
      long x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]))
                   ? v[offset + k + 1]
                   : v[offset + k - 1] + 1;
      long y = x - k;
      while (x < n && y < m && a[lo_a + x] == b[lo_b + y]) ++x, ++y;
      v[offset + k] = x;
      if (x < n || y < m) continue;
      // Walk back through the trace to write the script.
      std::vector<Edit> reversed;
      for (long dd = d; dd > 0; --dd) {
        auto prev = [&](long k) { return trace[dd][k + dd]; };
        long kk = x - y;
        bool down = kk == -dd || (kk != dd && prev(kk - 1) < prev(kk + 1));
        long prev_k = down ? kk + 1 : kk - 1;
        long prev_x = prev(prev_k);
        long prev_y = prev_x - prev_k;
        while (x > prev_x && y > prev_y) reversed.push_back({Op::kKeep, lo_a + --x}), --y;
        if (down) {
          reversed.push_back({Op::kAdd, lo_b + --y});
        } else {
          reversed.push_back({Op::kRemove, lo_a + --x});
        }
      }
      while (x > 0) reversed.push_back({Op::kKeep, lo_a + --x});
      edits->insert(edits->end(), reversed.rbegin(), reversed.rend());
      return true;
    }
  }
  return false;
}

std::vector<Edit> EditScript(const Lines& a, const Lines& b) {
  long lo = 0;
  while (lo < static_cast<long>(std::min(a.size(), b.size())) && a[lo] == b[lo]) ++lo;
  long end_a = static_cast<long>(a.size()), end_b = static_cast<long>(b.size());
  while (end_a > lo && end_b > lo && a[end_a - 1] == b[end_b - 1]) --end_a, --end_b;
  std::vector<Edit> edits;
  for (long i = 0; i < lo; ++i) edits.push_back({Op::kKeep, i});
  if (!ShortestEdits(a, lo, end_a, b, lo, end_b, &edits)) {
    for (long i = lo; i < end_a; ++i) edits.push_back({Op::kRemove, i});
    for (long i = lo; i < end_b; ++i) edits.push_back({Op::kAdd, i});
  }
  for (long i = end_a; i < static_cast<long>(a.size()); ++i) edits.push_back({Op::kKeep, i});
  return edits;
}

void AppendLine(std::string* out, char mark, std::string_view line) {
  *out += mark;
  out->append(line);
  if (line.empty() || line.back() != '\n') *out += "\n\\ No newline at end of file\n";
}

// "start,count" of a hunk's range; an empty range names the line before it.
std::string Range(long start, long count) {
  long first = count == 0 ? start : start + 1;
  if (count == 1) return std::to_string(first);
  return std::to_string(first) + "," + std::to_string(count);
}

}  // namespace

std::string UnifiedDiff(std::string_view before, std::string_view after,
                        std::string_view before_label, std::string_view after_label) {
  if (before == after) return "";
  Lines a = SplitLines(before), b = SplitLines(after);
  std::vector<Edit> edits = EditScript(a, b);
  std::string out = "--- " + std::string(before_label) + "\n+++ " + std::string(after_label) + "\n";
  // Position in each text of every edit, to give the hunks their ranges.
  std::vector<long> at_a(edits.size() + 1), at_b(edits.size() + 1);
  for (size_t i = 0; i < edits.size(); ++i) {
    at_a[i + 1] = at_a[i] + (edits[i].op != Op::kAdd);
    at_b[i + 1] = at_b[i] + (edits[i].op != Op::kRemove);
  }
  size_t i = 0;
  while (i < edits.size()) {
    if (edits[i].op == Op::kKeep) {
      ++i;
      continue;
    }
    size_t first = i >= static_cast<size_t>(kContext) ? i - kContext : 0;
    size_t last = i;  // one past the last change of the hunk
    for (size_t j = i; j < edits.size(); ++j) {
      if (edits[j].op != Op::kKeep)
        last = j + 1;
      else if (j - last >= static_cast<size_t>(2 * kContext))
        break;
    }
    size_t end = std::min(edits.size(), last + kContext);
    out += "@@ -" + Range(at_a[first], at_a[end] - at_a[first]) + " +" +
           Range(at_b[first], at_b[end] - at_b[first]) + " @@\n";
    for (size_t j = first; j < end; ++j) {
      const Edit& e = edits[j];
      if (e.op == Op::kKeep) AppendLine(&out, ' ', a[e.line]);
      if (e.op == Op::kRemove) AppendLine(&out, '-', a[e.line]);
      if (e.op == Op::kAdd) AppendLine(&out, '+', b[e.line]);
    }
    i = end;
  }
  return out;
}

}  // namespace quillo
