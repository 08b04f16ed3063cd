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

// The text holds DATA in any case.
bool HoldsData(std::string_view s);
// The line starts with its own number (not 0) and a blank, or is that number alone.
bool StartsWithOwnNumber(std::string_view code);
// The target of a line that is one jump and nothing else, «GOTO target» or «GOSUB
// target», perhaps after the line's own number: a line number other than 0 or a name
// of letters and digits without DATA in it, which ends the line. The statement scan
// gives such a line that target as its one label and no variable. Empty for any other
// line.
std::string_view LoneJumpTarget(std::string_view code);
// LoneJumpTarget, which tells StartsWithOwnNumber(code) on the way: pass 1 asks both of
// a line, and the number is walked once.
std::string_view LoneJumpTarget(std::string_view code, bool* own_number);

}  // namespace quillo
