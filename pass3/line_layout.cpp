#include "pass3/line_layout.h"

#include <algorithm>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lines/line_helpers.h"
#include "lines/text.h"

namespace quillo {

namespace {

bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

// A character of `set`; the NUL that stands for "no character" never is. The sets are
// two or three characters: comparing is cheaper than a search call.
bool IsOneOf(char c, std::string_view set) {
  if (c == '\0') return false;
  for (char member : set)
    if (c == member) return true;
  return false;
}

// The "+" or "-" at `at` is the sign of an exponent (the "-" of 1E-5, the "+" of
// 2.5D+3): it stands right after the E or D of a number made of digits and at most one
// point, and no name runs into that number (X1E, &H1E).
bool IsExponentSign(std::string_view line, size_t at) {
  if (at < 2) return false;
  char mark = line[at - 1];
  if (mark != 'E' && mark != 'e' && mark != 'D' && mark != 'd') return false;
  size_t start = at - 1;
  bool digits = false;
  int points = 0;
  while (start > 0 && (IsDigit(line[start - 1]) || line[start - 1] == '.')) {
    --start;
    if (line[start] == '.') {
      ++points;
    } else {
      digits = true;
    }
  }
  return digits && points <= 1 && (start == 0 || !IsNameChar(line[start - 1]));
}

// The two-character comparisons in the order they are spaced out. A pair taken by an
// earlier one is gone for the later ones, so in «=<=» the "<=" wins over the "=<".
constexpr std::string_view kComparisons[] = {"<>", "><", ">=", "<=", "=>", "=<"};

bool IsComparisonChar(char c) {
  return c == '<' || c == '>' || c == '=';
}

constexpr char kFirst = 1, kSecond = 2;

bool IsComparisonPair(char first, char second) {
  for (std::string_view pair : kComparisons)
    if (first == pair[0] && second == pair[1]) return true;
  return false;
}

// Marks in `taken` the comparison pairs of `run`, a run of "<", ">" and "=", pair by
// pair in their order, each from left to right.
void TakePairs(std::string_view run, std::string& taken) {
  for (std::string_view pair : kComparisons) {
    for (size_t i = 0; i + 1 < run.size();) {
      if (!taken[i] && !taken[i + 1] && run[i] == pair[0] && run[i + 1] == pair[1]) {
        taken[i] = kFirst;
        taken[i + 1] = kSecond;
        i += 2;
      } else {
        ++i;
      }
    }
  }
}

// Blanks around the comparison pairs of the run of "<", ">" and "=" that ends the code
// written up to `out`, and that nothing written after it joins. A pair lies within such
// a run, so spacing each run as it ends gives what replacing each pair everywhere in
// the finished segment, one pair after the other, would. The single signs were spaced
// as they came: most runs are one sign, and have no pair. The end of the code comes
// back.
//
// These writers take the end of the code and give back its new end: a pointer kept in
// memory would be read again after every character written, as the character might
// have changed it for all the compiler knows.
char* SpaceRunAtEnd(char* out, const char* segment) {
  char* start = out;
  while (start > segment && IsComparisonChar(start[-1])) --start;
  const size_t size = static_cast<size_t>(out - start);
  if (size < 2) return out;
  // Most runs are two signs: one pair, or none, with no copy or marks needed.
  if (size == 2) {
    if (!IsComparisonPair(start[0], start[1])) return out;
    const char first = start[0], second = start[1];
    *start++ = ' ';
    *start++ = first;
    *start++ = second;
    *start++ = ' ';
    return start;
  }
  const std::string run(start, size);
  std::string taken(size, '\0');
  TakePairs(run, taken);
  out = start;
  for (size_t i = 0; i < size; ++i) {
    if (taken[i] == kFirst) {
      *out++ = ' ';
      *out++ = run[i];
      *out++ = run[i + 1];
      *out++ = ' ';
      ++i;
    } else {
      *out++ = run[i];
    }
  }
  return out;
}

// The characters AppendOperator may put blanks around.
constexpr CharSet kSpacedChars("=<>-+\\/*^:;,");
// The same and the quote that starts a literal.
constexpr CharSet kSpacedCharsAndQuote("=<>-+\\/*^:;,\"");

// The last character of the segment that is no blank or TAB; NUL when there is none.
char LastSolid(std::string_view segment) {
  for (size_t i = segment.size(); i > 0; --i)
    if (!IsBlankOrTab(segment[i - 1])) return segment[i - 1];
  return '\0';
}

// A comparison or assignment sign, written at `out`: spaced when it is no part of a
// pair, `last` and `next` being the characters before and after it. A run of these
// signs ends at a spaced one, and after an unspaced one that no other follows in the
// line.
char* AppendComparisonChar(char* out, const char* segment, char c, char last, char next,
                           bool spaced) {
  if (spaced) {
    if (IsComparisonChar(last)) out = SpaceRunAtEnd(out, segment);
    *out++ = ' ';
    *out++ = c;
    *out++ = ' ';
    return out;
  }
  *out++ = c;
  return IsComparisonChar(next) ? out : SpaceRunAtEnd(out, segment);
}

// The operator at `at` of the line, written at `out`, whose code segment starts at
// `segment`. The single-character operators are spaced as they come: "=", "<" and ">"
// only when they are no part of a pair, "-" not after a comparison or assignment sign
// (X=-1). Spacing "+" and the others here already gives what spacing them at the end
// of the segment would, as they never touch a comparison pair. An operator never is
// the line's last character, so a next one is there.
char* AppendOperator(char* out, const char* segment, std::string_view line, size_t at) {
  const char c = line[at];
  const char next = line[at + 1];
  const char last = out > segment ? out[-1] : '\0';
  bool spaced = false;
  switch (c) {
    case '=':
      spaced = !IsOneOf(next, "<>") && !IsOneOf(last, "<>");
      return AppendComparisonChar(out, segment, c, last, next, spaced);
    case '>':
      spaced = !IsOneOf(next, "<=") && !IsOneOf(last, "<=");
      return AppendComparisonChar(out, segment, c, last, next, spaced);
    case '<':
      spaced = !IsOneOf(next, ">=") && !IsOneOf(last, ">=");
      return AppendComparisonChar(out, segment, c, last, next, spaced);
    case '-':
      spaced =
          !IsExponentSign(line, at) &&
          !IsOneOf(LastSolid(std::string_view(segment, static_cast<size_t>(out - segment))), "=<>");
      break;
    case '+':
      spaced = !IsExponentSign(line, at);
      break;
    case ':':
    case ';':
    case ',':
      *out++ = c;
      *out++ = ' ';
      return out;
    default:  // \ / * ^
      spaced = true;
      break;
  }
  if (spaced) *out++ = ' ';
  *out++ = c;
  if (spaced) *out++ = ' ';
  return out;
}

#if defined(__SSE2__)
// The places of the sixteen bytes at `data` that may hold one of kSpacedCharsAndQuote:
// "!" to "/", ":" to ">", the backslash and "^". Letters, digits and blanks, most of a
// line, are none of them; the set itself tells the rest.
unsigned MaySpaceBits(const char* data) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
  auto within = [bytes](char low, char high) {
    return _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(static_cast<char>(low - 1))),
                         _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(high + 1))));
  };
  // Setting bit 1 folds the backslash onto "^", and nothing else.
  const __m128i backslash_or_caret =
      _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(2)), _mm_set1_epi8('^'));
  return static_cast<unsigned>(_mm_movemask_epi8(
      _mm_or_si128(_mm_or_si128(within('!', '/'), within(':', '>')), backslash_or_caret)));
}
#endif

// The code of the line from `from` to `to`, its operators spaced, written at `out`,
// whose code segment starts at `segment`. The characters between operators are copied
// as they are met. The segment ends with the code: a run of signs at its end is ended
// too.
char* AppendCode(char* out, const char* segment, std::string_view line, size_t from, size_t to) {
  for (; from < to; ++from) {
    const char c = line[from];
    if (!kSpacedChars.Has(c)) {
      *out++ = c;
      continue;
    }
    out = AppendOperator(out, segment, line, from);
  }
  if (out > segment && IsComparisonChar(out[-1])) out = SpaceRunAtEnd(out, segment);
  return out;
}

// Index of the first character of line[0, end) that AppendOperator may space or that
// starts a literal; `end` when there is none. Where the machine allows, the line is
// looked at sixteen characters at a time, and a shorter rest one by one.
size_t FirstSpacedOrQuote(std::string_view line, size_t end) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= end; i += 16) {
    for (unsigned bits = MaySpaceBits(line.data() + i); bits != 0; bits &= bits - 1) {
      const size_t at = i + static_cast<size_t>(__builtin_ctz(bits));
      if (kSpacedCharsAndQuote.Has(line[at])) return at;
    }
  }
#endif
  while (i < end && !kSpacedCharsAndQuote.Has(line[i])) ++i;
  return i;
}

char* CopyText(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

bool IsDataStatement(std::string_view line) {
  size_t start = 0;
  while (start < line.size() && IsBlankOrTab(line[start])) ++start;
  return EqualsFolded(line.substr(start, 4), "DATA");
}

std::string_view TrimTrailingBlanks(std::string_view s) {
  size_t end = s.size();
  while (end > 0 && s[end - 1] == ' ') --end;
  return s.substr(0, end);
}

}  // namespace

std::string ExpandOperators(std::string_view line) {
  std::string out;
  const std::string_view expanded = ExpandOperatorsView(line, &out);
  // The line that comes back as it is is copied; a text made in the room is the room.
  if (expanded.data() != out.data()) return std::string(expanded);
  out.resize(expanded.size());
  return out;
}

namespace {

// ExpandOperatorsView of a line whose first operator or quote stands at `first`. Kept
// out of line, so that a line that comes back as it is costs only the search.
[[gnu::noinline]] std::string_view ExpandFrom(std::string_view line, size_t first,
                                              std::string* room) {
  // A character becomes at most three: an operator and its two blanks.
  const size_t room_needed = 3 * line.size();
  if (room->size() < room_needed) room->resize(room_needed);
  char* const start = room->data();
  char* out = CopyText(start, line.substr(0, first));
  size_t from = first;    // where the code is taken up again in the line
  size_t search = first;  // where the literal that ends it may start
  char* segment = start;  // where the code segment starts in the room
  while (from < line.size()) {
    // The last character of the line is collected like a literal, so it is copied
    // unchanged.
    const size_t open = std::min(line.find('"', search), line.size() - 1);
    out = AppendCode(out, segment, line, from, open);
    const size_t close = open + 1 < line.size() ? line.find('"', open + 1) : std::string_view::npos;
    // A literal still open at the end of the line keeps the rest: it is text, not code.
    if (close == std::string_view::npos) {
      out = CopyText(out, line.substr(open));
      break;
    }
    out = CopyText(out, line.substr(open, close - open));
    // The closing quote begins the next code segment.
    from = close;
    search = close + 1;
    segment = out;
  }
  return std::string_view(start, static_cast<size_t>(out - start));
}

}  // namespace

std::string_view ExpandOperatorsView(std::string_view line, std::string* room) {
  // Nothing before the first operator or quote changes. Most lines have none before
  // their last character, and come back as they are, whatever statement they hold.
  if (line.size() < 2) return line;
  const size_t first = FirstSpacedOrQuote(line, line.size() - 1);
  if (first + 1 >= line.size() || StartsWith(line, "'") || IsDataStatement(line)) return line;
  return ExpandFrom(line, first, room);
}

LongLineCursor::LongLineCursor(std::string_view text) : text_(TrimBlanks(text)) {
  text_ += ' ';
}

void LongLineCursor::Advance(Tally& tally, size_t to) const {
  for (; tally.at < to; ++tally.at) {
    char c = text_[tally.at];
    if (c == '"') {
      ++tally.quotes;
    } else if (c == '(') {
      ++tally.balance[tally.quotes & 1];
    } else if (c == ')') {
      --tally.balance[tally.quotes & 1];
    }
  }
}

// Index of the first apostrophe at or after `start` that lies outside string literals
// when the literals are paired from `start` (quote parity `parity` before it); the end
// of the text when there is none. Each tally only moves forward.
size_t LongLineCursor::RemarkCut(size_t start, int parity) {
  Tally& cut = cut_tallies_[parity];
  if (cut.at < start) Advance(cut, start);
  while (cut.at < text_.size() && !(text_[cut.at] == '\'' && (cut.quotes & 1) == parity))
    Advance(cut, cut.at + 1);
  return cut.at;
}

// The position in the text from `start` on of the first blank at or after position
// `from` that its CodeMask leaves unmasked; 0 when there is none. The mask is not
// built: the tallies give its remark cut and the number of "(" it puts in front, and
// the walk stops at the blank found.
size_t LongLineCursor::FirstBlankInMask(size_t start, int from) {
  if (text_[start] == '\'') return 0;
  Advance(start_tally_, start);
  int parity = start_tally_.quotes & 1;
  size_t cut = RemarkCut(start, parity);
  int surplus = start_tally_.balance[parity] - cut_tallies_[parity].balance[parity];
  size_t front = surplus > 0 ? static_cast<size_t>(surplus) : 0;
  size_t closes_due = front;  // the ")" that close the group opened in front
  bool in_literal = false;
  bool in_group = false;
  int depth = 0;
  for (size_t i = start; i < cut; ++i) {
    char c = text_[i];
    bool masked = true;
    if (c == '"') {
      in_literal = !in_literal;
    } else if (in_literal) {
      // masked like its quotes
    } else if (closes_due > 0) {
      if (c == ')') --closes_due;
      if (c == '(') ++closes_due;
    } else if (in_group) {
      if (c == '(') ++depth;
      if (c == ')') {
        if (depth > 0) {
          --depth;
        } else {
          in_group = false;
        }
      }
    } else if (c == '(') {
      in_group = true;
      depth = 0;
    } else if (c != ')') {
      masked = false;
    }
    size_t position = (i - start) + 1;
    if (!masked && c == ' ' && position >= static_cast<size_t>(from)) return position;
  }
  return 0;
}

std::string LongLineCursor::Cut(size_t start, int length, int width) {
  std::string piece(TrimTrailingBlanks(std::string_view(text_).substr(start, length)));
  rest_ = std::min(start + length - 1, text_.size());
  // A rest of blanks only would be an empty last piece.
  size_t next = rest_;
  while (next < text_.size() && IsBlankOrTab(text_[next])) ++next;
  if (next == text_.size()) rest_ = next;
  return PadRight(piece, width);
}

std::string LongLineCursor::Next(int width) {
  size_t start = rest_;
  while (start < text_.size() && IsBlankOrTab(text_[start])) ++start;
  rest_ = text_.size();
  if (start == text_.size()) return width > 0 ? std::string(width, ' ') : " ";
  std::string_view text = std::string_view(text_).substr(start);
  if (width <= 0) return std::string(text);
  while (text.size() > static_cast<size_t>(width)) {
    std::string_view head = text.substr(0, width + 1);
    // Positions in the mask are made positions in the text again.
    long long blank = InstrRev(CodeMask(head), " ");
    if (blank > 0) blank -= CodeMaskShift(head);
    if (2 * blank < width) {
      // No good break within the width: take the first blank after it, in the mask of
      // the whole text.
      size_t found = FirstBlankInMask(start, width);
      if (found == 0) return PadRight(text, width);
      if (found > static_cast<size_t>(width)) {
        width = static_cast<int>(found);
        continue;
      }
      // The whole text shows a blank at the width that its first width + 1 characters
      // alone do not: trying the same width again would never end, so cut there.
      blank = static_cast<long long>(found);
    }
    return Cut(start, static_cast<int>(blank), width);
  }
  return PadRight(text, width);
}

std::string SplitLongLine(std::string& text, int width) {
  LongLineCursor cursor(text);
  std::string piece = cursor.Next(width);
  text = std::string(cursor.Rest());
  return piece;
}

}  // namespace quillo
