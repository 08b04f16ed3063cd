// The word loop of pass 3: every word of a statement line is cased for what it is,
// in its own place in the line. Labels and routine names take the label case,
// keywords the keyword case, and the names of the line's name list (its variables)
// the variable case and the type suffix they are due; string literals and numbers
// stay as they are. The variables met are collected in VariableList for the cross
// reference.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "driver/run.h"
#include "lines/name_list.h"
#include "lines/text.h"

namespace quillo {

// The lengths and the first and last characters of a set of upper-case names. A word
// that no name matches in all three is none of them, which is told with two look-ups
// instead of a hash: most words of a line (keywords, variables, numbers) are told so
// against the labels and the routine names.
class NameShapes {
 public:
  NameShapes() = default;
  // The names of a list that NameList::SetText indexes: its blank-separated words.
  explicit NameShapes(std::string_view list);
  void Add(std::string_view name);
  // False when `upper` is none of the names; true when it may be one.
  bool MayHold(std::string_view upper) const {
    const size_t size = upper.size();
    if (size >= firsts_.size()) return size > kLongest && holds_long_;
    return size > 0 && firsts_[size].Has(upper.front()) && lasts_[size].Has(upper.back());
  }

 private:
  // Longer names are not told apart by their characters.
  static constexpr size_t kLongest = 40;
  std::vector<CharSet> firsts_;  // by length
  std::vector<CharSet> lasts_;
  bool holds_long_ = false;
};

// The routine names of SubFnNames (upper case), for lookups by word. A name matches
// with or without its type characters and "()": the FUNCTION «RGB%&» is called as
// «RGB(…)».
class RoutineNames {
 public:
  explicit RoutineNames(std::string_view list);
  bool Holds(std::string_view word) const;
  // The same for a word already folded to upper case. Inline, as it is asked of
  // every word of a line.
  bool HoldsUpper(std::string_view upper) const {
    std::string_view bare = WithoutTypeChars(upper);
    return shapes_.MayHold(bare) && names_.Holds(bare);
  }

 private:
  // The characters of IsTypeChar, told with one look-up.
  static constexpr CharSet kTypeChars{"$%&!#@"};

  // The name without the type characters at its end.
  static std::string_view WithoutTypeChars(std::string_view name) {
    size_t end = name.size();
    while (end > 0 && kTypeChars.Has(name[end - 1])) --end;
    return name.substr(0, end);
  }

  NameIndex names_;
  NameShapes shapes_;
};

// What the word loop reads besides the run: lists that stay the same for the pass.
struct WordLoopLists {
  const RoutineNames& routines;
  const std::string& untyped_letters;  // letters no DEF-type statement has claimed
  // The shapes of run.LabelNames, made once for the pass; without them every word is
  // looked up.
  const NameShapes* label_shapes = nullptr;
  // The shapes of run.StringVarList and run.DeclaredNames together, likewise.
  const NameShapes* typed_shapes = nullptr;
};

// The line with its words cased and suffixed. `scan_text` is the line's name list
// (ScanStatement); its entries without ":" are the variables. Adds every variable
// not yet recorded, as written in the result, to run.VariableList, and counts
// keywords and variables in the status values.
std::string WordLoop(Run& run, const WordLoopLists& lists, std::string_view line,
                     std::string_view scan_text);
// The same, written into `result` (whose room is used again); `line` must not be a
// part of it.
void WordLoop(Run& run, const WordLoopLists& lists, std::string_view line,
              std::string_view scan_text, std::string* result);
// The same with the name list of ScanStatement(line), which is made only when a word
// is no label, routine or keyword.
void WordLoop(Run& run, const WordLoopLists& lists, std::string_view line, std::string* result);

}  // namespace quillo
