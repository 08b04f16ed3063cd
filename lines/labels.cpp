#include "lines/labels.h"

#include <algorithm>

#include "lines/text.h"

namespace quillo {

bool IsName(std::string_view s) {
  if (s.empty() || !IsAsciiLetter(s[0])) return false;
  for (char c : s)
    if (!IsNameChar(c)) return false;
  return true;
}

bool IsLineNumber(std::string_view s) {
  int digits = 0;
  int points = 0;
  for (char c : s) {
    if (IsDigit(c)) {
      ++digits;
    } else if (c == '.' && ++points == 1) {
      continue;
    } else {
      return false;
    }
  }
  return digits > 0 && IsDigit(s[0]);
}

bool IsLabelName(std::string_view s) {
  return IsName(s) || IsLineNumber(s);
}

bool IsLabelDefinition(std::string_view s) {
  return s.size() >= 2 && s.back() == ':' && IsLabelName(s.substr(0, s.size() - 1));
}

bool StartsWithOwnNumber(std::string_view code) {
  size_t end = 0;
  bool nonzero = false;
  for (; end < code.size() && IsDigit(code[end]); ++end) nonzero = nonzero || code[end] != '0';
  return nonzero && (end == code.size() || code[end] == ' ');
}

// A name with DATA in it is none: the scan cuts the line off there.
std::string_view LoneJumpTarget(std::string_view code) {
  size_t i = 0;
  if (StartsWithOwnNumber(code))
    while (IsDigit(code[i])) ++i;
  while (i < code.size() && code[i] == ' ') ++i;
  std::string_view rest = code.substr(i);
  if (rest.empty() || UpperChar(rest[0]) != 'G') return {};  // most lines
  if (EqualsFolded(rest.substr(0, 5), "GOTO ")) {
    rest.remove_prefix(5);
  } else if (EqualsFolded(rest.substr(0, 6), "GOSUB ")) {
    rest.remove_prefix(6);
  } else {
    return {};
  }
  std::string_view target = rest.substr(std::min(rest.find_first_not_of(' '), rest.size()));
  if (target.empty()) return {};
  bool digits = true;
  bool nonzero = false;
  for (char c : target) {
    if (!IsAsciiLetter(c) && !IsDigit(c)) return {};
    digits = digits && IsDigit(c);
    nonzero = nonzero || (c != '0');
  }
  // A jump to line 0 jumps nowhere.
  if (digits) return nonzero ? target : std::string_view();
  if (!IsAsciiLetter(target[0]) || FindFolded(target, "DATA") != std::string_view::npos) return {};
  return target;
}

}  // namespace quillo
