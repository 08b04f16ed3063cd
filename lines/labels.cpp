#include "lines/labels.h"

#include <algorithm>

#include "lines/text.h"

namespace quillo {

namespace {

// The characters IsNameChar tells, for one look-up each.
constexpr CharSet kNameChars("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._");
constexpr CharSet kLettersAndDigits(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");

}  // namespace

bool IsName(std::string_view s) {
  if (s.empty() || !IsAsciiLetter(s[0])) return false;
  for (char c : s)
    if (!kNameChars.Has(c)) return false;
  return true;
}

bool IsLineNumber(std::string_view s) {
  // Most texts asked are names.
  if (s.empty() || !IsDigit(s[0])) return false;
  int points = 0;
  for (char c : s)
    if (!IsDigit(c) && (c != '.' || ++points > 1)) return false;
  return true;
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
  // Line 0 is no number of its own; most numbers start with another digit.
  size_t zeros = 0;
  while (zeros < end && code[zeros] == '0') ++zeros;
  return zeros == end ? 0 : end;
}

}  // namespace

// Most names hold no D at all.
bool HoldsData(std::string_view name) {
  for (size_t k = 0; k + 4 <= name.size(); ++k)
    if (UpperChar(name[k]) == 'D' && EqualsFolded(name.substr(k, 4), "DATA")) return true;
  return false;
}

bool StartsWithOwnNumber(std::string_view code) {
  return OwnNumberEnd(code) > 0;
}

std::string_view LoneJumpTarget(std::string_view code) {
  bool own_number = false;
  return LoneJumpTarget(code, &own_number);
}

std::string_view LoneJumpTarget(std::string_view code, bool* own_number) {
  size_t i = OwnNumberEnd(code);
  *own_number = i > 0;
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
  while (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
  std::string_view target = rest;
  if (target.empty()) return {};
  if (IsDigit(target[0])) {
    // A jump to line 0 jumps nowhere.
    bool nonzero = false;
    for (char c : target) {
      if (!IsDigit(c)) return {};
      nonzero = nonzero || c != '0';
    }
    return nonzero ? target : std::string_view();
  }
  if (!IsAsciiLetter(target[0])) return {};
  // A name with DATA in it is none: the scan cuts the line off there. Most names hold no D, and are
  // not looked over for DATA.
  bool d = false;
  for (char c : target) {
    if (!kLettersAndDigits.Has(c)) return {};
    d = d || c == 'D' || c == 'd';
  }
  return d && HoldsData(target) ? std::string_view() : target;
}

}  // namespace quillo
