// The layout of the lines pass 3 writes: operators spaced out again ("Expanded" lines),
// and long statements cut into pieces for continuation lines ending in "_". The
// cross reference cuts its long name lists with the same splitter.
//
// Pass 3 splits first and expands each piece afterwards. To cut a whole text piece by
// piece, use LongLineCursor: each piece then costs about its own length, whereas every
// SplitLongLine call copies the text that is left.
#pragma once

#include <string>
#include <string_view>

namespace quillo {

// The line with blanks around comparison and arithmetic operators and a blank after
// colons, semicolons and commas, outside string literals. Remark lines and DATA
// statements come back unchanged, and so does the last character of the line.
std::string ExpandOperators(std::string_view line);
// The same as a view: the line itself when it comes back as it is, else the text made
// in `room`, whose size only grows so that it serves from one line to the next. The
// view holds until the room is used again; `line` must not be a part of it.
std::string_view ExpandOperatorsView(std::string_view line, std::string* room);

// Cuts a text into pieces of at most a given width, breaking at a blank outside string
// literals and parentheses. A piece comes back filled with blanks to the width, or to
// the larger width needed when no good break lies within it.
class LongLineCursor {
 public:
  explicit LongLineCursor(std::string_view text);

  // The next piece. A width of 0 or less takes all that is left as one piece.
  std::string Next(int width);
  // What SplitLongLine would have left in its text argument: starting with the blank
  // at which the last piece was cut and ending in one blank; before the first piece,
  // the whole text trimmed and followed by one blank.
  std::string_view Rest() const { return std::string_view(text_).substr(rest_); }
  bool Empty() const { return rest_ >= text_.size(); }

 private:
  // Quote count and parenthesis balance of the text before `at`. Characters fall into
  // two classes by the parity of the quotes before them: seen from a start of the same
  // class, a character lies outside string literals.
  struct Tally {
    size_t at = 0;
    int quotes = 0;
    int balance[2] = {0, 0};
  };

  void Advance(Tally& tally, size_t to) const;
  size_t RemarkCut(size_t start, int parity);
  size_t FirstBlankInMask(size_t start, int from);
  std::string Cut(size_t start, int length, int width);

  std::string text_;
  size_t rest_ = 0;
  Tally start_tally_;
  Tally cut_tallies_[2];
};

// The next piece of `text`, which keeps what is left (empty after the last piece).
std::string SplitLongLine(std::string& text, int width);

}  // namespace quillo
