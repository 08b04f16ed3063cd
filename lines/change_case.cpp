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
void Capitalise(std::string& text) {
  size_t first = 0;
  while (first < text.size() && !IsLetter(std::string_view(text).substr(first, 1))) ++first;
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = i <= first ? UpperChar(text[i]) : LowerChar(text[i]);
}

}  // namespace

std::string ChangeCase(std::string_view text, std::string_view case_letter) {
  std::string out;
  ChangeCase(text, case_letter, &out);
  return out;
}

void ChangeCase(std::string_view text, std::string_view case_letter, std::string* out) {
  out->assign(text);
  if (!HasAsciiLetter(text) || case_letter.size() != 1) return;
  switch (UpperChar(case_letter[0])) {
    case 'U':
      for (char& c : *out) c = UpperChar(c);
      break;
    case 'L':
      for (char& c : *out) c = LowerChar(c);
      break;
    case 'C':
      Capitalise(*out);
      break;
    default:
      break;
  }
}

}  // namespace quillo
