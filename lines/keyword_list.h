// The vocabulary of BASIC reserved words and metacommands that tells a keyword from a
// name. It is one fixed text (entries framed by blanks, function forms with "()"),
// built once; lookups go through an index, never through the text.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "lines/name_list.h"

namespace quillo {

class KeywordList {
 public:
  KeywordList();

  // The whole list: " $COM $COM1 … XOR ".
  const std::string& Text() const { return text_; }
  int EntryCount() const { return entry_count_; }

  // The word, folded to upper case, is an entry: INPUT matches INPUT, not INPUT$; ABS
  // fails where only ABS() is listed.
  bool Holds(std::string_view word) const;
  // The same lookup in the copy of the list without "(", ")" and "#": ABS matches ABS().
  bool HoldsStripped(std::string_view word) const;
  // The word is listed in its plain form or in its function form.
  bool HoldsAnyForm(std::string_view word) const;

 private:
  // True when the folded word is in `set`; a word longer than every entry never is.
  bool HoldsFolded(const NameIndex& set, std::string_view word, std::string_view ending = {}) const;

  std::string text_;
  int entry_count_ = 0;
  size_t longest_ = 0;  // the length of the longest entry
  NameIndex entries_;
  NameIndex stripped_;
};

// The one keyword list of the program, built on first use.
const KeywordList& Keywords();

}  // namespace quillo
