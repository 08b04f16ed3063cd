// What counts as a label: a name (a letter, then letters, digits, periods or
// underscores) or a line number (digits, with one decimal point at most, as in "1.1"),
// directly followed by ":".
#pragma once

#include <string_view>

namespace quillo {

bool IsName(std::string_view s);
bool IsLineNumber(std::string_view s);
// A name or a line number.
bool IsLabelName(std::string_view s);
// The text is a label and its colon and nothing else («Start:», «100:»).
bool IsLabelDefinition(std::string_view s);

}  // namespace quillo
