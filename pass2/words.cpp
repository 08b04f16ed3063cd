#include "pass2/words.h"

#include <algorithm>

#include "lines/text.h"

namespace quillo {

namespace {

// The characters IsNameChar accepts, as a table: one look-up a character.
constexpr CharSet kNameChars("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._");

void MaskRange(std::string& m, size_t from, size_t to) {
  for (size_t k = from; k < to; ++k) m[k] = kMask;
}

void MaskGroups(std::string& m) {
  size_t start = std::string::npos;
  int depth = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    char c = m[i];
    if (start == std::string::npos) {
      if (c == '(') {
        start = i;
        depth = 0;
      } else if (c == ')') {
        m[i] = kMask;
      }
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    } else if (c == ')') {
      MaskRange(m, start, i + 1);
      start = std::string::npos;
    }
  }
  if (start != std::string::npos) MaskRange(m, start, m.size());
}

bool IsKeywordTail(std::string_view s) {
  return s == "THEN" || s == "ELSE" || s == "ELSEIF";
}

}  // namespace

std::string UpperMask(std::string_view text, bool mask_groups) {
  std::string m;
  UpperMask(text, mask_groups, &m);
  return m;
}

void UpperMask(std::string_view text, bool mask_groups, std::string* mask) {
  std::string& m = *mask;
  m.assign(text.size(), kMask);
  // From one literal to the next: the text between is folded, the literals, quotes
  // and all, stay masked, and a literal never closed masks the rest.
  size_t i = 0;
  while (i < text.size()) {
    size_t quote = std::min(text.find('"', i), text.size());
    for (; i < quote; ++i) m[i] = UpperChar(text[i]);
    if (quote == text.size()) break;
    i = std::min(text.find('"', quote + 1), text.size() - 1) + 1;
  }
  // Only a text with parentheses has groups to mask.
  if (mask_groups && (Contains(m, '(') || Contains(m, ')'))) MaskGroups(m);
}

WordSpan NextWord(std::string_view mask, size_t from) {
  size_t i = from;
  while (i < mask.size() && !kNameChars.Has(mask[i])) ++i;
  size_t begin = i;
  while (i < mask.size() && kNameChars.Has(mask[i])) ++i;
  if (begin < i && IsDigit(mask[begin])) {
    size_t digits = begin;
    while (digits < i && (IsDigit(mask[digits]) || mask[digits] == '.')) ++digits;
    // The keyword is the next word: read from `digits`, it has no number before it.
    if (digits < i && IsKeywordTail(mask.substr(digits, i - digits))) return {begin, digits};
  }
  return {begin, i};
}

std::string_view FirstWord(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  size_t begin = i;
  while (i < text.size() && kNameChars.Has(text[i])) ++i;
  return text.substr(begin, i - begin);
}

}  // namespace quillo
