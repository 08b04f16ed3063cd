// The SUB and FUNCTION names of the files a program pulls in with $INCLUDE: the file
// is looked for in the current directory, then along QUINC and INCLUDE, and read to
// its end, following its own $INCLUDE lines.
#pragma once

#include <string>
#include <string_view>

#include "driver/run.h"

namespace quillo {

// True when the line is an include metacommand: «$INCLUDE "X.BI"», «'$INCLUDE: 'X.BI'»
// or «REM $INCLUDE: 'X.BI'», in any letter case.
bool IsIncludeLine(std::string_view line);

// The names the included file declares or defines, each followed by one blank, in file
// order and in upper case; «BAZ() » for a name written directly before "(". `line` is
// the include line in upper case. Counts each name in SubFnFound.
std::string ScanIncludeFile(Run& run, std::string_view line);

}  // namespace quillo
