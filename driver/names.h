// The names of a run's files: the source from the filespec, its backup and its
// cross-reference report beside it. The rules look at the file's own name only, never
// at the name of a directory on its path.
#pragma once

#include <string>
#include <string_view>

namespace quillo {

// The source name for a filespec: ".BAS" appended when the file's own name has no
// period.
std::string SourceNameFor(std::string_view file_spec);

// The backup name: with ".BAS" in the file's name its last character becomes "K"
// (PROG.BAS gives PROG.BAK, PROG.BASIC gives PROG.BASIK); otherwise the name up to its
// first period and "BAK". Letters inserted take the case of the name's extension.
std::string BackupNameFor(std::string_view source);

// The report name: the file's name up to its first period, then ".XRF".
std::string ReportNameFor(std::string_view source);

// Where the file's own name starts (after the last "/", "\" or drive colon).
size_t FileNameStart(std::string_view path);

}  // namespace quillo
