#include "pass2/declarations.h"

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

void CollectFromStatement(Run& run, bool* in_type_block, const Statement& s) {
  std::string_view body = s.mask.substr(s.begin, s.end - s.begin);
  WordSpan first, second;
  int seen = 0;
  size_t pending_as = kNone;  // an AS whose type word is still to come
  bool declaring = false;
  auto take_as = [&](size_t at, bool string_type) {
    std::string name = NameBefore(s, at);
    if (name.empty()) return;
    if (string_type) run.StringVarList.Add(name);
    if (declaring) run.DeclaredNames.AddIfNew(name);
  };
  ForEachWord(body, [&](WordSpan w) {
    w.begin += s.begin;
    w.end += s.begin;
    if (seen == 0) {
      first = w;
      std::string word(s.mask.substr(w.begin, w.size()));
      declaring = IsDeclaringStatement(word) || *in_type_block;
    } else if (seen == 1) {
      second = w;
    }
    ++seen;
    if (pending_as != kNone) {
      bool adjacent = true;
      for (size_t k = pending_as + 2; k < w.begin; ++k) adjacent = adjacent && IsBlank(s.mask[k]);
      take_as(pending_as, adjacent && WordIs(s.mask, w, "STRING"));
      pending_as = kNone;
    }
    if (WordIs(s.mask, w, "AS")) pending_as = w.begin;
  });
  if (pending_as != kNone) take_as(pending_as, false);
  if (seen == 0) return;
  if (WordIs(s.mask, first, "TYPE") && seen >= 2) {
    std::string name(s.mask.substr(second.begin, second.size()));
    if (IsName(name)) run.DeclaredNames.AddIfNew(name);
    *in_type_block = true;
  } else if (WordIs(s.mask, first, "END") && seen >= 2 && WordIs(s.mask, second, "TYPE")) {
    *in_type_block = false;
  } else if (WordIs(s.mask, first, "CONST")) {
    CollectConstNames(run, s, first.end);
  }
}

}  // namespace

void CollectDeclarations(Run& run, bool* in_type_block, std::string_view text) {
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
