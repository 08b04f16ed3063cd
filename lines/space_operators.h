// Operator and keyword spacing: brings the code of one line into the compressed form
// the rest of the formatter works on. Blanks around operators and separators go, "?"
// and REM become PRINT and "'", PRINT and INPUT get their blank, "PRINT#" becomes
// "PRINT #", and a string literal that touches another PRINT item without a separator
// gets a ";". String literals are copied unchanged. Passes 1 and 2 and the cross
// reference call it on every line, usually after the remark has been split off.
#pragma once

#include <string>
#include <string_view>

namespace quillo {

// The line in compressed form («X = Y + 1» gives «X=Y+1»). A line that starts with an
// apostrophe or whose trimmed text starts with DATA comes back unchanged, and so does
// the line's last character, always. Keeps no state.
std::string SpaceOperators(std::string_view line);
// The same, written over `room` and returned: a caller that spaces line after line
// keeps one room and allocates only for a line longer than any before. `line` must
// not be a view into `room`.
std::string& SpaceOperatorsInto(std::string_view line, std::string& room);

}  // namespace quillo
