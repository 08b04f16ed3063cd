// The type suffix of pass 3: which names get the suffix of the settings («Count»
// becomes «Count%»). Only a plain name without a type of its own gets one: no name
// with a type character, no number, no name declared AS anything or as a CONST, no
// record field, no name whose first letter a DEFINT-style statement has claimed.
//
// TypeSuffix decides for a name wherever it stands; LinePlaces adds what the line
// around a name says about it (the type name after AS, a CONST statement, the box
// option of LINE).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/settings.h"
#include "lines/name_list.h"

namespace quillo {

class NameShapes;

struct SuffixRules {
  const Settings& settings;
  // The upper-case letters that no DEF-type statement has claimed yet.
  const std::string& untyped_letters;
  // Names declared AS STRING, and names with a type of their own (AS, CONST, TYPE),
  // both upper case.
  const NameList& string_vars;
  const NameList& declared_names;
  // The shapes of both lists' names, made once for the pass; without them every name
  // is looked up in both.
  const NameShapes* typed_shapes = nullptr;
};

// The suffix due to a name of the line's name list, its parentheses and a leading "#"
// removed; empty when none is due.
std::string TypeSuffix(const SuffixRules& rules, std::string_view name);
// The same for a name whose upper-case form the caller has at hand.
std::string TypeSuffix(const SuffixRules& rules, std::string_view name, std::string_view upper);
// The same suffix, appended to `out`.
void AppendTypeSuffix(const SuffixRules& rules, std::string_view name, std::string_view upper,
                      std::string* out);

// The places of one statement line where the line itself gives a word its type.
class LinePlaces {
 public:
  explicit LinePlaces(std::string_view line);
  // The same for a caller that has the line's first word at hand: a part of `line`
  // after its leading blanks that runs up to a word end or the end of the line.
  LinePlaces(std::string_view line, std::string_view first_word);

  // The word at `start` (`size` characters) of the line, with `previous` the word
  // before it, takes its type from the line: it is the type name after AS, a name
  // declared AS a type, the name of a TYPE block, a name of a CONST statement or the
  // box option of LINE.
  bool Typed(size_t start, size_t size, std::string_view previous);

 private:
  // The first words of the line that decide for the words after them.
  enum class Statement { kOther, kConst, kType, kVariableAfterAs };

  // `first_end` is where the first word ends in the line.
  void ReadFirstWord(std::string_view first_word, size_t first_end);
  bool DeclaredAs(size_t end);
  void FindBoxOption(size_t after_line);
  void FindClosings();

  std::string_view line_;
  Statement statement_ = Statement::kOther;
  // For every "(" outside string literals, the index of its ")"; npos elsewhere. Made
  // when a ")" is first looked up: most lines never need it.
  std::vector<size_t> closing_;
  bool closings_found_ = false;
  size_t box_start_ = std::string_view::npos;
  size_t box_end_ = 0;
};

}  // namespace quillo
