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
  const char mode = case_letter.size() == 1 ? UpperChar(case_letter[0]) : 'N';
  const bool changes = mode == 'U' || mode == 'L' || mode == 'C';
  const size_t first = changes ? FirstAsciiLetter(text) : std::string_view::npos;
  if (first == std::string_view::npos) {
    out->assign(text);
    return;
  }
  // Upper case before `lower_from`, lower case from there, written in one walk.
  const size_t size = text.size();
  const size_t lower_from = mode == 'U' ? size : mode == 'L' ? 0 : first + 1;
  out->resize(size);
  char* const c = out->data();
  for (size_t i = 0; i < size; ++i) c[i] = i < lower_from ? UpperChar(text[i]) : LowerChar(text[i]);
}

}  // namespace quillo
