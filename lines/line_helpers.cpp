#include "lines/line_helpers.h"

#include <algorithm>
#include <cstdlib>

#include "lines/text.h"

namespace quillo {

namespace {

// Masks every parenthesised group of `t`, outermost groups whole. A ")" that no "("
// opens is masked alone, and a group that is never closed runs to the end of the text,
// so the walk always ends.
void MaskGroups(std::string& t) {
  size_t start = std::string::npos;
  int depth = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (start == std::string::npos) {
      if (c == '(') {
        start = i;
        depth = 0;
      } else if (c == ')') {
        t[i] = kMask;
      }
      continue;
    }
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth > 0) {
        --depth;
      } else {
        for (size_t k = start; k <= i; ++k) t[k] = kMask;
        start = std::string::npos;
      }
    }
  }
  if (start != std::string::npos)
    for (size_t k = start; k < t.size(); ++k) t[k] = kMask;
}

// String literals (quote to quote, both included) become mask characters; a literal
// that is never closed runs to the end of the text. memchr jumps from quote to quote.
// True when the last literal is left open.
bool MaskLiterals(std::string& t) {
  for (size_t open = t.find('"'); open != std::string::npos;) {
    size_t close = t.find('"', open + 1);
    size_t end = close == std::string::npos ? t.size() : close + 1;
    std::fill(t.begin() + static_cast<long>(open), t.begin() + static_cast<long>(end), kMask);
    if (close == std::string::npos) return true;
    open = t.find('"', end);
  }
  return false;
}

struct MaskMemory {
  std::string input;
  std::string result;
};

// The mask of the line, made in `t`, whose room is used again.
void MaskLine(std::string_view line, bool cut_remark, std::string& t) {
  t.assign(line);
  // The quote that closes an unterminated literal is appended, as the splitter does,
  // masked as the literal it closes: the literals need not be counted first.
  if (MaskLiterals(t)) t += kMask;
  if (cut_remark) {
    size_t apostrophe = t.find('\'');
    if (apostrophe != std::string::npos) t.resize(apostrophe);
  }
  int opens = CountOf(t, '(');
  int closes = CountOf(t, ')');
  if (opens > closes) {
    t.append(static_cast<size_t>(opens - closes), ')');
  } else if (closes > opens) {
    size_t missing = static_cast<size_t>(closes - opens);
    if (cut_remark) {
      t.insert(0, missing, '(');
    } else {
      // Inserting before the last ")" again and again puts every "(" in front of it.
      t.insert(t.rfind(')'), missing, '(');
    }
  }
  // A text without parentheses has no group.
  if (opens > 0 || closes > 0) MaskGroups(t);
}

// The last line split. A line without a remark is its own code, but for the blank a
// closing apostrophe gets: only a line with a remark keeps a copy of itself.
struct RemarkMemory {
  std::string input;  // the line, when it has a remark
  std::string code;
  bool has_remark = false;
  bool blank_added = false;
  Remark remark;

  bool Holds(std::string_view line) const {
    if (has_remark) return line == input;
    return line == std::string_view(code).substr(0, code.size() - (blank_added ? 1 : 0));
  }
};

// Index of the apostrophe that opens the remark: the first one outside string literals
// and outside parentheses. npos when the line has no remark.
size_t RemarkStartIndex(std::string_view line) {
  // Most lines hold no apostrophe at all, and the walk can stop at nothing else.
  if (!Contains(line, '\'')) return std::string_view::npos;
  bool in_literal = false;
  int depth = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      in_literal = !in_literal;
    } else if (in_literal) {
      continue;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth > 0) --depth;
    } else if (c == '\'' && depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::string TrimBlanks(std::string_view s) {
  return std::string(TrimmedView(s));
}

void TrimBlanksInPlace(std::string* s) {
  std::string_view kept = TrimmedView(*s);
  size_t start = static_cast<size_t>(kept.data() - s->data());
  // Each cut is made only where there is something to cut.
  if (start + kept.size() < s->size()) s->resize(start + kept.size());
  if (start > 0) s->erase(0, start);
}

int InstrRev(std::string_view s, std::string_view pattern) {
  if (pattern.empty() || pattern.size() > s.size()) return 0;
  size_t pos = s.rfind(pattern);
  return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

bool IsLetter(std::string_view s) {
  if (s.empty()) return false;
  char c = UpperChar(s[0]);
  return c >= 'A' && c <= 'Z';
}

namespace {

// The text and the quote that closes its literal, made in `room`. It is kept out of
// ClosedText so that the common path there saves fewer registers.
[[gnu::noinline]] std::string_view WithClosingQuote(std::string_view text, std::string& room) {
  room.reserve(text.size() + 1);
  room.assign(text);
  room += '"';
  return room;
}

// ClosedText for a text whose first quote stands at `first` (npos when it has none):
// most texts hold no quote, and that search settles them.
std::string_view ClosedFrom(std::string_view text, size_t first, std::string& room) {
  if (first == std::string_view::npos || CountOf(text.substr(first), '"') % 2 == 0) return text;
  return WithClosingQuote(text, room);
}

}  // namespace

std::string_view ClosedText(std::string_view text, std::string& room) {
  return ClosedFrom(text, text.find('"'), room);
}

TokenCursor::TokenCursor(std::string_view text) {
  const size_t first_quote = text.find('"');
  quoted_ = first_quote != std::string_view::npos;
  text_ = ClosedFrom(text, first_quote, balanced_);
  size_t end = text_.size();
  while (end > 0 && text_[end - 1] == ' ') --end;
  text_ = text_.substr(0, end);
}

std::string_view TokenCursor::Next(std::string_view delimiters) {
  return Next(CharSet(delimiters));
}

std::string_view TokenCursor::Next(const CharSet& delimiter) {
  std::string_view view = text_;
  while (pos_ < view.size() && delimiter.Has(view[pos_])) ++pos_;
  size_t start = pos_;
  if (start < view.size() && view[start] == 'D' && view.substr(start, 4) == "DATA") {
    pos_ = view.size();
    return view.substr(start);
  }
  size_t i = start;
  if (!quoted_) {
    // In a text without a literal only a delimiter ends the token.
    while (i < view.size() && !delimiter.Has(view[i])) ++i;
    pos_ = i;
    return view.substr(start, i - start);
  }
  while (i < view.size()) {
    char c = view[i];
    if (c == '"') {
      // A literal is passed over in one jump to its closing quote, which a delimiter
      // "\"" ends the token at.
      size_t close = view.find('"', i + 1);
      if (close == std::string_view::npos) {
        i = view.size();
        break;
      }
      i = close;
      if (delimiter.Has('"')) break;
    } else if (delimiter.Has(c)) {
      break;
    }
    ++i;
  }
  pos_ = i;
  return view.substr(start, i - start);
}

std::string NextToken(std::string& text, std::string_view delimiters) {
  TokenCursor cursor(text);
  std::string token(cursor.Next(delimiters));
  text = std::string(cursor.Rest());
  return token;
}

std::string RotateWords(std::string_view list) {
  std::string rest(list);
  std::string first = NextToken(rest, " ");
  return rest + " " + first;
}

const std::string& CodeMask(std::string_view line) {
  static MaskMemory memory;
  if (line == memory.input) return memory.result;
  memory.input.assign(line);
  std::string_view trimmed = TrimmedView(line);
  if (!trimmed.empty() && trimmed[0] == '\'') {
    memory.result.clear();
  } else {
    MaskLine(line, true, memory.result);
  }
  return memory.result;
}

int CodeMaskShift(std::string_view line) {
  std::string_view trimmed = TrimmedView(line);
  if (!trimmed.empty() && trimmed[0] == '\'') return 0;
  bool in_literal = false;
  int opens = 0;
  int closes = 0;
  for (char c : line) {
    if (c == '"') in_literal = !in_literal;
    if (in_literal || c == '"') continue;
    if (c == '\'') break;
    opens += c == '(';
    closes += c == ')';
  }
  return closes > opens ? closes - opens : 0;
}

const std::string& ParenMask(std::string_view line) {
  static MaskMemory memory;
  if (line == memory.input) return memory.result;
  memory.input.assign(line);
  std::string_view trimmed = TrimmedView(line);
  if (!trimmed.empty() && trimmed[0] == '\'') {
    memory.result.assign(line);
  } else {
    MaskLine(line, false, memory.result);
  }
  return memory.result;
}

const std::string& SplitRemark(std::string_view line, Remark* remark) {
  static RemarkMemory memory;
  if (!memory.Holds(line)) {
    // A line that ends in an apostrophe is read with a blank behind it; the blank cannot
    // move where the remark starts.
    const bool apostrophe_at_end = !line.empty() && line.back() == '\'';
    size_t start = RemarkStartIndex(line);
    memory.has_remark = start != std::string::npos;
    memory.blank_added = !memory.has_remark && apostrophe_at_end;
    if (memory.has_remark) {
      memory.input.assign(line);
      memory.remark.text.assign(line.substr(start));
      if (apostrophe_at_end) memory.remark.text += ' ';
      memory.remark.column = static_cast<int>(start);
      memory.code.assign(TrimRight(line.substr(0, start)));
    } else {
      memory.remark.text.clear();
      memory.remark.column = 0;
      memory.code.assign(line);
      if (apostrophe_at_end) memory.code += ' ';
    }
  }
  if (memory.has_remark) {
    *remark = memory.remark;
  } else {
    remark->text.clear();
  }
  return memory.code;
}

std::string_view SplitRemarkView(std::string_view line, Remark* remark) {
  // Without an apostrophe there is no remark and no closing one to give a blank.
  if (Contains(line, '\'')) return SplitRemark(line, remark);
  remark->text.clear();
  return line;
}

namespace {

// A digit, a decimal point or an exponent letter stands at `i`: the number before it
// may go on.
bool GoesOnNumber(std::string_view s, size_t i) {
  if (i == s.size()) return false;
  char c = s[i];
  return IsDigit(c) || c == '.' || c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// The value of the &H, &O, &Q, &B or & number whose "&" stands at `i`. This and the
// next are kept out of LeadingValue so that its common path saves fewer registers.
[[gnu::noinline]] double RadixValue(std::string_view s, size_t i) {
  ++i;
  int base = 8;
  if (i < s.size()) {
    char r = UpperChar(s[i]);
    if (r == 'H')
      base = 16, ++i;
    else if (r == 'O' || r == 'Q')
      base = 8, ++i;
    else if (r == 'B')
      base = 2, ++i;
    else if (!IsDigit(r))
      return 0;
  }
  double value = 0;
  for (; i < s.size(); ++i) {
    char c = UpperChar(s[i]);
    int digit = IsDigit(c) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
    if (digit >= base) break;
    value = value * base + digit;
  }
  return value;
}

// The value of the decimal number that starts at `i`, in any of its forms.
[[gnu::noinline]] double DecimalValue(std::string_view s, size_t i) {
  // The number is read in place; only a number that is not a small whole one is
  // copied, as strtod reads it, into a buffer.
  const size_t first = i;
  const bool negative = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool digits = false;
  // The whole part is summed on the way: up to 15 digits a double holds it exactly, and
  // it is what strtod gives for them.
  const size_t whole_start = i;
  long long whole = 0;
  while (i < s.size() && IsDigit(s[i])) {
    if (i - whole_start < 15) whole = whole * 10 + (s[i] - '0');
    ++i, digits = true;
  }
  const size_t whole_end = i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, digits = true;
  }
  if (!digits) return 0;
  const size_t mantissa_end = i;
  size_t exponent_start = i;
  size_t exponent_end = i;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      exponent_start = i + 1;
      while (j < s.size() && IsDigit(s[j])) ++j;
      exponent_end = j;
    }
  }
  if (whole_end == mantissa_end && exponent_start == exponent_end &&
      whole_end - whole_start <= 15) {
    double value = static_cast<double>(whole);
    return negative ? -value : value;
  }
  std::string number(s.substr(first, mantissa_end - first));
  if (exponent_end > exponent_start) {
    number += 'E';
    number.append(s.substr(exponent_start, exponent_end - exponent_start));
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace

double LeadingValue(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
  // Most texts asked about are words: no number starts with a letter.
  if (i == s.size() || IsAsciiLetter(s[i])) return 0;
  if (s[i] == '&') return RadixValue(s, i);
  // Line numbers and most other numbers asked about are a few digits with nothing
  // after them that could go on a number: their value is summed in one short loop.
  // One bound for both limits, and one test that tells a digit, keep the loop short.
  const size_t digit_limit = std::min(s.size(), i + 9);
  size_t digit_end = i;
  long long small = 0;
  for (; digit_end < digit_limit; ++digit_end) {
    const unsigned digit = static_cast<unsigned char>(s[digit_end]) - unsigned{'0'};
    if (digit > 9) break;
    small = small * 10 + digit;
  }
  if (digit_end > i && !GoesOnNumber(s, digit_end)) return static_cast<double>(small);
  return DecimalValue(s, i);
}

}  // namespace quillo
