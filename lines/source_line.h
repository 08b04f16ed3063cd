// The rules for physical source lines that passes 1 and 2 and the cross reference
// share: TAB expansion, where a remark starts, and the joining of lines continued
// with "_".
#pragma once

#include <string>
#include <string_view>

namespace quillo {

// Every TAB outside string literals becomes `width` blanks (a width of 0 removes it);
// TABs inside a literal are what the program prints and stay.
std::string ExpandTabs(std::string_view line, int width);

// Index of the first character of the line's remark: an apostrophe outside string
// literals and parentheses, or a REM that starts a statement (at the start of the line,
// after a line number or a label, after ":", THEN or ELSE) and that no name character
// follows.
// npos when the line has no remark.
size_t FindRemarkStart(std::string_view line);

// A metacommand line: «$DYNAMIC», «'$INCLUDE: 'lib.bi'», or «' $INCLUDE» as a REM
// metacommand comes out of pass 2. `trimmed` has no leading blanks.
bool IsMetacommandLine(std::string_view trimmed);

// A remark line that stays when remarks are removed: a settings line («'QUILLO
// KEYCASE L»), a metacommand, or the end of a pass-through («'QUILLO-»). `trimmed` has
// no leading or trailing blanks.
bool IsKeptRemarkLine(std::string_view trimmed);

// Joins lines continued with a "_" at the end of their code (outside string literals
// and remarks) into one logical line.
struct LineJoiner {
  std::string waiting;  // the pieces that wait for their next line

  // True when `line` completes a logical line, which is then left in `line`; false
  // when it continues on the next line and was taken into `waiting`.
  bool Join(std::string* line);
};

}  // namespace quillo
