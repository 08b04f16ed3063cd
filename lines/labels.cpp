#include "lines/labels.h"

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

}  // namespace quillo
