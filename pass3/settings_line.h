// The commands a program carries for the formatter: a remark line beginning
// "'QUILLO " changes the case or type-suffix settings for the lines after it
// («'QUILLO KEYCASE L», «'QUILLO VARTYPE &&»), or brings back the installed defaults
// with the value D. Pass 3 obeys such a line and writes it unchanged.
#pragma once

#include <string_view>

#include "driver/settings.h"

namespace quillo {

// The trimmed line begins with "'QUILLO " in any letter case.
bool IsSettingsLine(std::string_view line);

// Applies the commands of a settings line. KEYCASE, LABCASE and VARCASE take the first
// character after them and end the line; VARTYPE takes the whole rest of the line as
// the suffix (N: no suffix) and reading goes on after it. The value D resets every
// setting from `default_record`. Other words are ignored.
void ApplySettingsLine(std::string_view line, std::string_view default_record, Settings* settings);

}  // namespace quillo
