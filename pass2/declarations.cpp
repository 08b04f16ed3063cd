#include "pass2/declarations.h"

#include <utility>
#include <vector>

#include "lines/keyword_list.h"
#include "lines/labels.h"
#include "lines/text.h"
#include "pass2/words.h"

namespace quillo {

namespace {

constexpr size_t kNone = std::string::npos;

// One statement of the text: its place in the mask, which shows parentheses but not
// the contents of string literals.
struct Statement {
  std::string_view mask;              // the whole text's mask
  const std::vector<size_t>& opener;  // for every ")", where its "(" stands
  size_t begin;
  size_t end;
};

// For every ")" of the mask the position of the "(" it closes; kNone elsewhere.
std::vector<size_t> MatchParentheses(std::string_view mask) {
  std::vector<size_t> opener(mask.size(), kNone);
  std::vector<size_t> open;
  for (size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == '(') {
      open.push_back(i);
    } else if (mask[i] == ')' && !open.empty()) {
      opener[i] = open.back();
      open.pop_back();
    }
  }
  return opener;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A name with at most one type character after it; a keyword is none («DIM AS LONG»).
bool IsTypedName(std::string_view s) {
  if (!s.empty() && IsTypeChar(s.back())) s.remove_suffix(1);
  return IsName(s) && !Keywords().HoldsAnyForm(s);
}

// The name that stands before an AS at `at`: blanks and the bounds of an array are
// passed over, so «A(1 TO 5) AS» and «(Msg AS» both give the bare name.
std::string NameBefore(const Statement& s, size_t at) {
  size_t j = at;
  while (j > s.begin && IsBlank(s.mask[j - 1])) --j;
  if (j > s.begin && s.mask[j - 1] == ')') {
    size_t open = s.opener[j - 1];
    if (open == kNone || open < s.begin) return "";
    j = open;
    while (j > s.begin && IsBlank(s.mask[j - 1])) --j;
  }
  size_t end = j;
  if (j > s.begin && IsTypeChar(s.mask[j - 1])) --j;
  while (j > s.begin && IsNameChar(s.mask[j - 1])) --j;
  std::string name(s.mask.substr(j, end - j));
  return IsTypedName(name) ? name : "";
}

// «CONST A = 1, B = "x"»: the name in front of each "=" of the list.
void CollectConstNames(Run& run, const Statement& s, size_t from) {
  size_t i = from;
  while (i < s.end) {
    while (i < s.end && (IsBlank(s.mask[i]) || s.mask[i] == ',')) ++i;
    size_t begin = i;
    while (i < s.end && (IsNameChar(s.mask[i]) || IsTypeChar(s.mask[i]))) ++i;
    std::string name(s.mask.substr(begin, i - begin));
    while (i < s.end && IsBlank(s.mask[i])) ++i;
    if (i < s.end && s.mask[i] == '=' && IsTypedName(name)) run.DeclaredNames.AddIfNew(name);
    // On to the next item of the list: its value may hold parentheses of its own.
    int depth = 0;
    while (i < s.end && !(depth == 0 && s.mask[i] == ',')) {
      if (s.mask[i] == '(') ++depth;
      if (s.mask[i] == ')' && depth > 0) --depth;
      ++i;
    }
  }
}

bool IsDeclaringStatement(std::string_view first) {
  for (std::string_view word :
       {"DIM", "REDIM", "COMMON", "SHARED", "STATIC", "SUB", "FUNCTION", "DEF", "DECLARE"})
    if (first == word) return true;
  return false;
}

// What a statement shows of itself: its first two words, and every AS in it with
// whether the word STRING follows.
struct StatementWords {
  WordSpan first;
  WordSpan second;
  int count = 0;
  std::vector<std::pair<size_t, bool>> as_words;
};

bool StringFollows(const Statement& s, size_t as_begin, WordSpan next) {
  for (size_t k = as_begin + 2; k < next.begin; ++k)
    if (!IsBlank(s.mask[k])) return false;
  return WordIs(s.mask, next, "STRING");
}

StatementWords WordsOf(const Statement& s) {
  StatementWords words;
  size_t pending_as = kNone;
  ForEachWord(s.mask.substr(s.begin, s.end - s.begin), [&](WordSpan w) {
    w.begin += s.begin;
    w.end += s.begin;
    if (words.count == 0) words.first = w;
    if (words.count == 1) words.second = w;
    ++words.count;
    if (pending_as != kNone)
      words.as_words.emplace_back(pending_as, StringFollows(s, pending_as, w));
    pending_as = WordIs(s.mask, w, "AS") ? w.begin : kNone;
  });
  if (pending_as != kNone) words.as_words.emplace_back(pending_as, false);
  return words;
}

void CollectFromStatement(Run& run, bool* in_type_block, const Statement& s) {
  StatementWords words = WordsOf(s);
  if (words.count == 0) return;
  std::string first(s.mask.substr(words.first.begin, words.first.size()));
  std::string second =
      words.count > 1 ? std::string(s.mask.substr(words.second.begin, words.second.size())) : "";
  const bool declaring = IsDeclaringStatement(first) || *in_type_block;
  for (const auto& [at, string_type] : words.as_words) {
    std::string name = NameBefore(s, at);
    if (name.empty()) continue;
    if (string_type) run.StringVarList.Add(name);
    if (declaring) run.DeclaredNames.AddIfNew(name);
  }
  if (first == "TYPE" && IsName(second)) {
    run.DeclaredNames.AddIfNew(second);
    *in_type_block = true;
  } else if (first == "END" && second == "TYPE") {
    *in_type_block = false;
  } else if (first == "CONST") {
    CollectConstNames(run, s, words.first.end);
  }
}

// A run of name characters of the text is AS, TYPE or CONST, in any case. Every word
// of the mask is such a run of the text, so a text without one declares nothing.
bool HoldsDeclaringWord(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !kWordChars.Has(text[i])) ++i;
    size_t begin = i;
    while (i < text.size() && kWordChars.Has(text[i])) ++i;
    if (IsDeclaringWord(text.substr(begin, i - begin))) return true;
  }
  return false;
}

// Outside a TYPE block only the words AS, TYPE and CONST declare anything. A quick
// look for the three anywhere in the text passes most statements over; the words are
// then looked for, so that «CASE 1» or «Last = 0» is passed over without a mask.
bool MayDeclare(std::string_view text) {
  static constexpr CharSet kFirstLetters("ATCatc");
  static constexpr std::string_view kWords[] = {"AS", "TYPE", "CONST"};
  return HoldsAnyFolded(text, kFirstLetters, kWords) && HoldsDeclaringWord(text);
}

}  // namespace

void CollectDeclarations(Run& run, bool* in_type_block, std::string_view text) {
  CollectDeclarations(run, in_type_block, text, MayDeclare(text));
}

void CollectFromText(Run& run, bool* in_type_block, std::string_view text) {
  const std::string mask = UpperMask(text, false);
  const std::vector<size_t> opener = MatchParentheses(mask);
  size_t begin = 0;
  int depth = 0;
  for (size_t i = 0; i <= mask.size(); ++i) {
    if (i < mask.size()) {
      char c = mask[i];
      if (c == '(') ++depth;
      if (c == ')' && depth > 0) --depth;
      if (c != ':' || depth > 0) continue;
    }
    CollectFromStatement(run, in_type_block, Statement{mask, opener, begin, i});
    begin = i + 1;
  }
}

}  // namespace quillo
