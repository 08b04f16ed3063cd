// The statement scanner: one compressed BASIC line reduced to the names it mentions.
// Keywords, numbers, string literals, operators and the remark are dropped; labels the
// line defines or jumps to end with ":", arrays and functions keep "()". Pass 1 takes
// the entries with ":" as labels, pass 3 the others as variables, the cross reference
// all of them. The rules are heuristics on the text alone, and their misjudgements are
// relied on as they stand.
//
// The scanner remembers its last line and result: a repeated call on the same line
// returns the same list without scanning it again.
#pragma once

#include <string>
#include <string_view>

#include "lines/text.h"

namespace quillo {

// Characters that end a run of word characters in a scanned statement: the operators,
// which separate words ("(" is kept as the "()" of the word before it), the blank, the
// quote and the remark. Pass 1's quick reading of a line ends its words where the scan
// does.
inline constexpr CharSet kScanWordEnds("-=+\\/><*^(),;: \"'");

// The name list of the line: entries separated by single blanks, none at either end.
// The line is expected without its apostrophe remark and compressed («B=(C+D)*2»).
// The list is the scanner's memory: it holds until the next call.
const std::string& ScanStatement(std::string_view line);

}  // namespace quillo
