#include "pass3/type_suffix.h"

#include "lines/line_helpers.h"
#include "lines/text.h"
#include "pass3/word_loop.h"

namespace quillo {

namespace {

constexpr CharSet kTypeMarks("$#@%!&?:");
// The characters that end a word in pass 3's word loop.
constexpr CharSet kWordEnds(" +-*\\():;,<>=^/");

bool IsWordEnd(char c) {
  return kWordEnds.Has(c);
}

size_t SkipBlanksFrom(std::string_view s, size_t at) {
  while (at < s.size() && s[at] == ' ') ++at;
  return at;
}

// The word at `at` is AS (in any case) and ends there.
bool AsAt(std::string_view s, size_t at) {
  if (at + 2 > s.size() || UpperChar(s[at]) != 'A' || UpperChar(s[at + 1]) != 'S') return false;
  return at + 2 == s.size() || IsWordEnd(s[at + 2]);
}

bool IsWord(std::string_view word, std::string_view upper) {
  return EqualsFolded(word, upper);
}

// The letters are A-Z in order, some struck out: a letter that none before it was
// stands at its own place, as it does in most programs, and is told without a search.
bool HoldsLetter(std::string_view letters, char c) {
  const size_t place = static_cast<size_t>(static_cast<unsigned char>(c) - 'A');
  return (place < letters.size() && letters[place] == c) || Contains(letters, c);
}

std::string_view FirstWordOf(std::string_view line, size_t* end) {
  size_t start = SkipBlanksFrom(line, 0);
  size_t stop = start;
  while (stop < line.size() && !IsWordEnd(line[stop])) ++stop;
  *end = stop;
  return line.substr(start, stop - start);
}

bool SuffixDue(const SuffixRules& rules, std::string_view name, std::string_view upper) {
  if (rules.settings.SuffixEnabled == 0 || name.empty()) return false;
  if (kTypeMarks.Has(name.front()) || kTypeMarks.Has(name.back())) return false;
  // No number starts with a letter, and most names do.
  if (!IsAsciiLetter(name.front()) && LeadingValue(name) != 0) return false;
  if ((rules.typed_shapes == nullptr || rules.typed_shapes->MayHold(upper)) &&
      (rules.string_vars.Holds(upper) || rules.declared_names.Holds(upper)))
    return false;
  // A period makes a record field of it, or a name BASIC reads as one. Names are
  // short: a walk costs less than a library search.
  for (char c : name)
    if (c == '.') return false;
  // The name starts with no type mark, so its first character is the one a DEF-type
  // statement may have claimed.
  return !upper.empty() && HoldsLetter(rules.untyped_letters, upper.front());
}

}  // namespace

std::string TypeSuffix(const SuffixRules& rules, std::string_view name) {
  return TypeSuffix(rules, name, UpperCase(name));
}

std::string TypeSuffix(const SuffixRules& rules, std::string_view name, std::string_view upper) {
  if (!SuffixDue(rules, name, upper)) return {};
  return rules.settings.UntypedSuffix;
}

void AppendTypeSuffix(const SuffixRules& rules, std::string_view name, std::string_view upper,
                      std::string* out) {
  if (!SuffixDue(rules, name, upper)) return;
  // Most suffixes are one character, which goes in without a copy of a text.
  const std::string& suffix = rules.settings.UntypedSuffix;
  if (suffix.size() == 1)
    out->push_back(suffix[0]);
  else
    *out += suffix;
}

LinePlaces::LinePlaces(std::string_view line) : line_(line) {
  size_t first_end = 0;
  std::string_view first_word = FirstWordOf(line, &first_end);
  ReadFirstWord(first_word, first_end);
}

LinePlaces::LinePlaces(std::string_view line, std::string_view first_word) : line_(line) {
  ReadFirstWord(first_word,
                static_cast<size_t>(first_word.data() - line.data()) + first_word.size());
}

void LinePlaces::ReadFirstWord(std::string_view first_word, size_t first_end) {
  if (IsWord(first_word, "LINE")) FindBoxOption(first_end);
  if (IsWord(first_word, "CONST")) statement_ = Statement::kConst;
  if (IsWord(first_word, "TYPE")) statement_ = Statement::kType;
  // After AS in OPEN, NAME and FIELD stands a variable, not a type.
  if (IsWord(first_word, "OPEN") || IsWord(first_word, "NAME") || IsWord(first_word, "FIELD"))
    statement_ = Statement::kVariableAfterAs;
}

void LinePlaces::FindClosings() {
  closings_found_ = true;
  std::string_view line = line_;
  closing_.assign(line.size(), line.npos);
  std::vector<size_t> open;
  bool in_literal = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      in_literal = !in_literal;
    } else if (in_literal) {
      continue;
    } else if (c == '(') {
      open.push_back(i);
    } else if (c == ')' && !open.empty()) {
      closing_[open.back()] = i;
      open.pop_back();
    }
  }
}

// The box option B or BF is the third item of LINE outside its coordinates:
// «LINE (0, 0)-(9, 9), 4, BF».
void LinePlaces::FindBoxOption(size_t after_line) {
  size_t second_end = 0;
  if (IsWord(FirstWordOf(line_.substr(after_line), &second_end), "INPUT")) return;
  size_t commas[2] = {line_.npos, line_.size()};
  int count = 0;
  int depth = 0;
  bool in_literal = false;
  for (size_t i = 0; i < line_.size() && count < 3; ++i) {
    char c = line_[i];
    if (c == '"') in_literal = !in_literal;
    if (in_literal) continue;
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (c == ',' && depth == 0 && ++count >= 2) commas[count - 2] = i;
  }
  if (count < 2) return;
  size_t start = SkipBlanksFrom(line_, commas[0] + 1);
  size_t end = commas[1];
  while (end > start && line_[end - 1] == ' ') --end;
  std::string item = UpperCase(line_.substr(start, end - start));
  if (item != "B" && item != "BF") return;
  box_start_ = start;
  box_end_ = end;
}

bool LinePlaces::DeclaredAs(size_t end) {
  size_t at = SkipBlanksFrom(line_, end);
  if (at < line_.size() && line_[at] == '(') {
    if (!closings_found_) FindClosings();
    if (closing_[at] != line_.npos) at = SkipBlanksFrom(line_, closing_[at] + 1);
  }
  return AsAt(line_, at);
}

bool LinePlaces::Typed(size_t start, size_t size, std::string_view previous) {
  // A constant takes its type from its value, and the names of its expression are
  // constants too.
  if (statement_ == Statement::kConst) return true;
  if (box_start_ != line_.npos && start >= box_start_ && start + size <= box_end_) return true;
  if (statement_ == Statement::kVariableAfterAs) return false;
  if (statement_ == Statement::kType && IsWord(previous, "TYPE")) return true;
  return IsWord(previous, "AS") || DeclaredAs(start + size);
}

}  // namespace quillo
