#include "pass3/line_layout.h"

#include <algorithm>
#include <string>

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

// Follows a line character by character and tells the sign of an exponent (the "-" of
// 1E-5, the "+" of 2.5D+3) from an operator: a sign right after the E or D of a number
// made of digits and at most one point, not inside a name such as X1E or &H1E.
class ExponentWatch {
 public:
  // True when `c`, the next character, is an exponent sign; `before` is the one
  // before it (NUL at the start of the line).
  bool Sees(char c, char before) {
    bool sign = state_ == kMark && (c == '+' || c == '-');
    if (IsDigit(c) || c == '.') {
      TakeMantissa(c, before);
    } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && state_ == kMantissa && digits_) {
      state_ = kMark;
    } else {
      state_ = kNone;
    }
    return sign;
  }

 private:
  enum State { kNone, kMantissa, kMark };

  void TakeMantissa(char c, char before) {
    if (state_ != kMantissa) {
      state_ = IsNameChar(before) ? kNone : kMantissa;
      digits_ = false;
      point_ = false;
      if (state_ == kNone) return;
    }
    if (c != '.') {
      digits_ = true;
    } else if (point_) {
      state_ = kNone;
    } else {
      point_ = true;
    }
  }

  State state_ = kNone;
  bool digits_ = false;
  bool point_ = false;
};

// The two-character comparisons in the order they are spaced out. A pair taken by an
// earlier one is gone for the later ones, so in «=<=» the "<=" wins over the "=<".
constexpr std::string_view kComparisons[] = {"<>", "><", ">=", "<=", "=>", "=<"};

// Blanks around every comparison pair of a finished code segment, in place, with the
// same outcome as replacing each pair everywhere, one pair after the other.
void SpaceComparisons(std::string* spaced) {
  // Every pair holds a "<" or a ">".
  if (!Contains(*spaced, '<') && !Contains(*spaced, '>')) return;
  const std::string segment = std::move(*spaced);
  constexpr char kFirst = 1, kSecond = 2;
  std::string taken(segment.size(), '\0');
  for (std::string_view pair : kComparisons) {
    for (size_t i = 0; i + 1 < segment.size();) {
      if (!taken[i] && !taken[i + 1] && segment[i] == pair[0] && segment[i + 1] == pair[1]) {
        taken[i] = kFirst;
        taken[i + 1] = kSecond;
        i += 2;
      } else {
        ++i;
      }
    }
  }
  std::string& out = *spaced;
  out.clear();
  out.reserve(segment.size());
  for (size_t i = 0; i < segment.size(); ++i) {
    if (taken[i] == kFirst) {
      out += ' ';
      out.append(segment, i, 2);
      out += ' ';
      ++i;
    } else {
      out += segment[i];
    }
  }
}

// The characters that AppendCode may put blanks around.
constexpr CharSet kSpacedChars("=<>-+\\/*^:;,");

// The walk over one line: `segment` collects the code since the last string literal,
// the literal being read is the part of the line from `literal_start`, `result` is
// what is finished.
struct Expansion {
  std::string_view line;
  std::string result;
  std::string segment;
  size_t literal_start = 0;
  char last_solid = '\0';  // last character of the segment that is no blank or TAB
  bool in_string = false;

  void OpenLiteral(size_t at) {
    in_string = true;
    literal_start = at;
    SpaceComparisons(&segment);
  }

  void CloseLiteral(size_t at) {
    result += segment;
    result += line.substr(literal_start, at - literal_start);
    segment.clear();
    last_solid = '\0';
    in_string = false;
  }

  void Append(std::string_view piece) {
    segment += piece;
    for (char c : piece)
      if (!IsBlankOrTab(c)) last_solid = c;
  }

  // The single-character operators are spaced as they come: "=", "<" and ">" only when
  // they are no part of a pair, "-" not after a comparison or assignment sign (X=-1).
  // Spacing "+" and the others here already gives what spacing them at the end of the
  // segment would, as they never touch a comparison pair.
  void AppendCode(char c, char next, bool exponent_sign) {
    // Most characters are no operator: they are taken as they are.
    if (!kSpacedChars.Has(c)) {
      segment += c;
      if (!IsBlankOrTab(c)) last_solid = c;
      return;
    }
    char last = segment.empty() ? '\0' : segment.back();
    const char around[] = {' ', c, ' '};
    std::string_view spaced;
    switch (c) {
      case '=':
        if (!IsOneOf(next, "<>") && !IsOneOf(last, "<>")) spaced = " = ";
        break;
      case '>':
        if (!IsOneOf(next, "<=") && !IsOneOf(last, "<=")) spaced = " > ";
        break;
      case '<':
        if (!IsOneOf(next, ">=") && !IsOneOf(last, ">=")) spaced = " < ";
        break;
      case '-':
        if (!exponent_sign && !IsOneOf(last_solid, "=<>")) spaced = " - ";
        break;
      case '+':
        if (!exponent_sign) spaced = " + ";
        break;
      case '\\':
      case '/':
      case '*':
      case '^':
        spaced = std::string_view(around, 3);
        break;
      case ':':
      case ';':
      case ',':
        spaced = std::string_view(around + 1, 2);
        break;
      default:
        break;
    }
    if (spaced.empty()) {
      Append(std::string_view(&c, 1));
    } else {
      Append(spaced);
    }
  }
};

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
  if (StartsWith(line, "'") || IsDataStatement(line)) return std::string(line);
  Expansion walk;
  walk.line = line;
  walk.result.reserve(line.size() + line.size() / 2);
  ExponentWatch exponent;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    bool sign = exponent.Sees(c, i > 0 ? line[i - 1] : '\0');
    bool last = i + 1 == line.size();
    // The last character of the line is collected like a literal, so it is copied
    // unchanged. A literal still open there keeps it: it is text, not code.
    if (c == '"' || last) {
      if (!walk.in_string) {
        walk.OpenLiteral(i);
      } else if (c == '"') {
        walk.CloseLiteral(i);
      }
    }
    if (walk.in_string) continue;
    // The closing quote of a literal comes here: it begins the next code segment.
    walk.AppendCode(c, last ? '\0' : line[i + 1], sign);
  }
  walk.result += walk.segment;
  if (walk.in_string) walk.result += line.substr(walk.literal_start);
  return std::move(walk.result);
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
