#include "lines/change_case.h"

#include "lines/text.h"

namespace quillo {

namespace {

// Where the first letter A-Z stands; npos for a text without one. Code-page letters
// such as Ä are no letters here, so «Ärger» gives «ÄRger»: they are folded along with
// the characters before the first letter A-Z.
size_t FirstAsciiLetter(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (IsAsciiLetter(s[i])) return i;
  return std::string_view::npos;
}

}  // namespace

std::string ChangeCase(std::string_view text, std::string_view case_letter) {
  std::string out;
  ChangeCase(text, case_letter, &out);
  return out;
}

void ChangeCase(std::string_view text, std::string_view case_letter, std::string* out) {
  out->assign(text);
  const char mode = case_letter.size() == 1 ? UpperChar(case_letter[0]) : 'N';
  if (mode != 'U' && mode != 'L' && mode != 'C') return;
  const size_t first = FirstAsciiLetter(text);
  if (first == std::string_view::npos) return;
  char* const c = out->data();
  const size_t size = out->size();
  if (mode == 'U') {
    for (size_t i = 0; i < size; ++i) c[i] = UpperChar(c[i]);
  } else if (mode == 'L') {
    for (size_t i = 0; i < size; ++i) c[i] = LowerChar(c[i]);
  } else {
    for (size_t i = 0; i <= first; ++i) c[i] = UpperChar(c[i]);
    for (size_t i = first + 1; i < size; ++i) c[i] = LowerChar(c[i]);
  }
}

}  // namespace quillo
