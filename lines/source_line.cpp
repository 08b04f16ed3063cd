#include "lines/source_line.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lines/keyword_list.h"
#include "lines/line_helpers.h"
#include "lines/text.h"

namespace quillo {

namespace {

// The characters that can open or close a literal, a group or a remark, end a
// statement, or start THEN or ELSE.
constexpr CharSet kRemarkStops("\"()':TtEe");

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// True when the three characters at `i` are REM in any case and no name character
// follows them.
bool RemAt(std::string_view line, size_t i) {
  if (i + 3 > line.size()) return false;
  if (!EqualsFolded(line.substr(i, 3), "REM")) return false;
  return i + 3 == line.size() || !IsNameChar(line[i + 3]);
}

// A THEN or ELSE word at `i`, after which a statement starts.
bool ClauseWordAt(std::string_view line, size_t i) {
  if (i > 0 && IsNameChar(line[i - 1])) return false;
  if (i + 4 > line.size()) return false;
  std::string_view word = line.substr(i, 4);
  if (!EqualsFolded(word, "THEN") && !EqualsFolded(word, "ELSE")) return false;
  return i + 4 == line.size() || !IsNameChar(line[i + 4]);
}

// Where the statement that starts at `i` has its first word: blanks, then (at the
// start of a line) a line number or a label are passed over.
size_t FirstWordAt(std::string_view line, size_t i, bool line_start) {
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (!line_start) return i;
  size_t j = i;
  if (j < line.size() && IsDigit(line[j])) {
    while (j < line.size() && (IsDigit(line[j]) || line[j] == '.')) ++j;
    if (j < line.size() && line[j] == ':') ++j;
    while (j < line.size() && IsBlank(line[j])) ++j;
    return j;
  }
  if (j < line.size() && IsAsciiLetter(line[j])) {
    while (j < line.size() && IsNameChar(line[j])) ++j;
    if (j < line.size() && line[j] == ':') {
      ++j;
      while (j < line.size() && IsBlank(line[j])) ++j;
      return j;
    }
  }
  return i;
}

// An M at `k` has RE, in any case, before it. Setting bit 5 folds E and R, and nothing
// else, onto e and r.
bool EndsRem(std::string_view line, size_t k) {
  return k >= 2 && (line[k - 1] | 0x20) == 'e' && (line[k - 2] | 0x20) == 'r';
}

#if defined(__SSE2__)
// MayHoldRemark for a line of sixteen characters or more: its apostrophes and M's are
// found sixteen characters at a time, in one walk.
bool MayHoldRemarkBySixteen(std::string_view line) {
  const __m128i apostrophe = _mm_set1_epi8('\'');
  const __m128i upper_m = _mm_set1_epi8('M');
  const __m128i lower_m = _mm_set1_epi8('m');
  for (size_t i = 0; i < line.size(); i += 16) {
    // A block that would run past the line is read as its last sixteen characters, and
    // its bits are moved down so that bit 0 stands for place i again.
    const size_t at = std::min(i, line.size() - 16);
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, apostrophe)) != 0) return true;
    unsigned ms = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, upper_m), _mm_cmpeq_epi8(bytes, lower_m))));
    for (ms >>= i - at; ms != 0; ms &= ms - 1)
      if (EndsRem(line, i + static_cast<size_t>(__builtin_ctz(ms)))) return true;
  }
  return false;
}
#endif

// A remark starts at an apostrophe or at a REM in any case; a line with neither holds
// none, and most lines are such.
bool MayHoldRemark(std::string_view line) {
#if defined(__SSE2__)
  if (line.size() >= 16) return MayHoldRemarkBySixteen(line);
#endif
  // One walk over the line, in which few characters are looked at twice: for a short
  // line a search for each of the three characters costs more.
  static constexpr CharSet kMarks("'Mm");
  for (size_t i = 0; i < line.size(); ++i)
    if (kMarks.Has(line[i]) && (line[i] == '\'' || EndsRem(line, i))) return true;
  return false;
}

}  // namespace

std::string ExpandTabs(std::string_view line, int width) {
  std::string out;
  out.reserve(line.size());
  bool in_literal = false;
  for (char c : line) {
    if (c == '"') in_literal = !in_literal;
    if (c == '\t' && !in_literal) {
      out.append(static_cast<size_t>(width > 0 ? width : 0), ' ');
    } else {
      out += c;
    }
  }
  return out;
}

size_t FindRemarkStart(std::string_view line) {
  if (!MayHoldRemark(line)) return std::string_view::npos;
  bool in_literal = false;
  int depth = 0;
  size_t rem_check = FirstWordAt(line, 0, true);
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    // Most characters are none of those the tests below look for.
    if (!kRemarkStops.Has(c) && i != rem_check) continue;
    if (c == '"') {
      in_literal = !in_literal;
      continue;
    }
    if (in_literal) continue;
    if (i == rem_check && depth == 0 && RemAt(line, i)) return i;
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth > 0) --depth;
    } else if (c == '\'' && depth == 0) {
      return i;
    } else if (c == ':' && depth == 0) {
      rem_check = FirstWordAt(line, i + 1, false);
    } else if (depth == 0 && (UpperChar(c) == 'T' || UpperChar(c) == 'E') &&
               ClauseWordAt(line, i)) {
      rem_check = FirstWordAt(line, i + 4, false);
    }
  }
  return std::string_view::npos;
}

bool IsMetacommandLine(std::string_view trimmed) {
  if (StartsWith(trimmed, "$")) return true;
  if (StartsWith(trimmed, "'$")) return true;
  if (!StartsWith(trimmed, "'")) return false;
  trimmed.remove_prefix(1);
  while (!trimmed.empty() && IsBlank(trimmed[0])) trimmed.remove_prefix(1);
  size_t end = 1;
  while (end < trimmed.size() && IsAsciiLetter(trimmed[end])) ++end;
  return StartsWith(trimmed, "$") && Keywords().Holds(trimmed.substr(0, end));
}

bool IsKeptRemarkLine(std::string_view trimmed) {
  std::string upper = UpperCase(Left(trimmed, 8));
  return upper == "'QUILLO " || (upper == "'QUILLO-" && trimmed.size() == 8) ||
         IsMetacommandLine(trimmed);
}

namespace {

// Join for a line that ends in "_" or follows waiting pieces. Kept out of line, so
// that the common path saves no registers: most lines are neither.
[[gnu::noinline]] bool JoinPieces(std::string& waiting, std::string_view code, std::string* line) {
  bool continued = !code.empty() && code.back() == '_';
  if (continued) {
    size_t remark = FindRemarkStart(code);
    bool in_literal = CountOf(code, '"') % 2 != 0;
    continued = remark == std::string_view::npos && !in_literal;
  }
  if (continued) {
    std::string_view piece = TrimRight(code.substr(0, code.size() - 1));
    waiting += TrimLeadingBlanks(piece);
    waiting += ' ';
    return false;
  }
  if (!waiting.empty()) {
    *line = waiting + TrimBlanks(*line);
    waiting.clear();
  }
  return true;
}

}  // namespace

bool LineJoiner::Join(std::string* line) {
  std::string_view code = TrimRight(*line);
  if (waiting.empty() && (code.empty() || code.back() != '_')) return true;
  return JoinPieces(waiting, code, line);
}

}  // namespace quillo
