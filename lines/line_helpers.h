// The questions every pass asks of a single BASIC line: where the code ends and the
// remark begins, which characters lie inside string literals or parentheses, what the
// next word is. Other units rely on the exact results, quirks included.
//
// CodeMask, ParenMask and SplitRemark remember their last input and every output of
// that call, so a repeated call on the same line costs one comparison. The texts they
// return are that memory: each holds until the next call of the same function.
#pragma once

#include <string>
#include <string_view>

#include "lines/text.h"

namespace quillo {

// A remark split off a line: the text from its apostrophe on, and the number of
// characters that stood before it.
struct Remark {
  std::string text;
  int column = 0;
};

// The text without leading and trailing blanks and TABs.
std::string TrimBlanks(std::string_view s);
// The same part of the text, as a view into it.
inline std::string_view TrimmedView(std::string_view s) {
  size_t end = s.size();
  while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
  size_t start = 0;
  while (start < end && (s[start] == ' ' || s[start] == '\t')) ++start;
  return s.substr(start, end - start);
}
// TrimBlanks on the text itself.
void TrimBlanksInPlace(std::string* s);
// 1-based position of the last occurrence of `pattern` in `s`; 0 when there is none.
int InstrRev(std::string_view s, std::string_view pattern);
// True for A-Z and a-z (the first character of `s`, folded); false for an empty text.
bool IsLetter(std::string_view s);

// Cuts the next token off the front of `text`, delimited by any character of
// `delimiters` outside string literals; `text` keeps the rest, starting with the
// delimiter that ended the token. A text that starts with "DATA" is one token.
std::string NextToken(std::string& text, std::string_view delimiters);

// The same splitting for loops over a long text: each call costs only the length of
// the token it returns, so splitting a whole line is linear in its length. The cursor
// reads the text in place unless it must close an open literal, so the text has to
// outlive it.
// The text with a closing quote added when it leaves a string literal open (an odd
// number of quotes), made in `room`; otherwise the text itself. Views of the result
// last as long as the text and the room.
std::string_view ClosedText(std::string_view text, std::string& room);

class TokenCursor {
 public:
  explicit TokenCursor(std::string_view text);
  std::string_view Next(std::string_view delimiters);
  // The same with the delimiters as a set, for loops that split with one set often.
  std::string_view Next(const CharSet& delimiters);
  // What NextToken would have left in its text argument.
  std::string_view Rest() const { return text_.substr(pos_); }
  bool Empty() const { return pos_ >= text_.size(); }

 private:
  std::string balanced_;  // the text with its closing quote, when it lacks one
  std::string_view text_;
  bool quoted_ = false;  // the text holds a quote, so literals must be passed over whole
  size_t pos_ = 0;
};

// The list with its first blank-separated word moved to the end («U L C N» gives
// « L C N U»).
std::string RotateWords(std::string_view list);

// The line with string literals and parenthesised groups replaced by mask characters
// and the apostrophe remark cut off. A whole-line remark gives the empty text.
const std::string& CodeMask(std::string_view line);
// How many "(" CodeMask puts in front of the line (one per surplus ")"): a position in
// the mask, less this shift, is the position of the same character in the line.
int CodeMaskShift(std::string_view line);
// CodeMask without the remark cut: apostrophes outside strings and parentheses stay.
const std::string& ParenMask(std::string_view line);

// The code part of the line, without trailing blanks when a remark was cut off. A
// remark found is stored in `remark`; without one, its text is emptied and its column
// left as it was.
const std::string& SplitRemark(std::string_view line, Remark* remark);
// The same for a caller that only reads the code while `line` lasts: a line without
// an apostrophe, as most are, is its own code and is given back without a copy.
std::string_view SplitRemarkView(std::string_view line, Remark* remark);

// The value of the number at the start of the text (decimal, or &H, &O, &Q, &B and
// & radix forms); 0 when the text does not begin with a number.
double LeadingValue(std::string_view s);

}  // namespace quillo
