// Letter-case conversion: applies one of the case settings (U upper, L lower,
// C capitalised, N not changed) to a text. Every pass that writes a keyword, a label or
// a variable in the user's chosen case goes through ChangeCase; it keeps no state.
#pragma once

#include <string>
#include <string_view>

namespace quillo {

// The text in the case that `case_letter` names, compared without regard to case:
// "U" folds it to upper case, "L" to lower case, and "C" upper-cases everything up to
// its first letter A-Z and lower-cases the rest («$INCLUDE» gives «$Include»). Any
// other case letter (N, the empty text, more than one character) and a text without a
// letter A-Z leave the text unchanged.
std::string ChangeCase(std::string_view text, std::string_view case_letter);
// The same, written into `out` (whose room is used again); `text` must not be a part of
// it.
void ChangeCase(std::string_view text, std::string_view case_letter, std::string* out);

}  // namespace quillo
