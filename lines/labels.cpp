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

namespace {

// Where the line's own number ends, when StartsWithOwnNumber; 0 when it does not.
size_t OwnNumberEnd(std::string_view code) {
  size_t end = 0;
  while (end < code.size() && IsDigit(code[end])) ++end;
  if (end == 0 || (end < code.size() && code[end] != ' ')) return 0;
  return code.substr(0, end).find_first_not_of('0') == std::string_view::npos ? 0 : end;
}

// The name holds DATA in any case; most names hold no D at all.
bool HoldsData(std::string_view name) {
  for (size_t k = 0; k + 4 <= name.size(); ++k)
    if (UpperChar(name[k]) == 'D' && EqualsFolded(name.substr(k, 4), "DATA")) return true;
  return false;
}

}  // namespace

bool StartsWithOwnNumber(std::string_view code) {
  return OwnNumberEnd(code) > 0;
}

// A name with DATA in it is none: the scan cuts the line off there.
std::string_view LoneJumpTarget(std::string_view code) {
  size_t i = OwnNumberEnd(code);
  // Digits that are no own number (0, or digits run into what follows) start the
  // statement, and no GOTO.
  if (i == 0 && !code.empty() && IsDigit(code[0])) return {};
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
  if (!IsAsciiLetter(target[0]) || HoldsData(target)) return {};
  return target;
}

}  // namespace quillo
