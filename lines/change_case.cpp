#include "lines/change_case.h"

#include "lines/line_helpers.h"
#include "lines/text.h"

namespace quillo {

namespace {

bool HasAsciiLetter(std::string_view s) {
  for (char c : s)
    if (IsAsciiLetter(c)) return true;
  return false;
}

// Code-page letters such as Ä are no letters here, so «Ärger» gives «ÄRger»: they are
// folded along with the characters before the first letter A-Z.
std::string Capitalised(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && !IsLetter(text.substr(first, 1))) ++first;
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = i <= first ? UpperChar(out[i]) : LowerChar(out[i]);
  return out;
}

}  // namespace

std::string ChangeCase(std::string_view text, std::string_view case_letter) {
  if (!HasAsciiLetter(text) || case_letter.size() != 1) return std::string(text);
  switch (UpperChar(case_letter[0])) {
    case 'U':
      return UpperCase(text);
    case 'L':
      return LowerCase(text);
    case 'C':
      return Capitalised(text);
    default:
      return std::string(text);
  }
}

}  // namespace quillo
