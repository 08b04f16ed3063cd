// DOS file names on a POSIX file system: "\" separates directories, a leading drive
// "X:" is dropped ("X:\" is the root), and each part of the name is matched against
// its directory without regard to letter case, an exact-case match first. "*" and "?"
// match as wildcards where a first match is looked for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace quillo {

// The DOS name with "\" turned into "/" and a leading drive dropped.
std::string DosToPosixPath(std::string_view dos_name);

// True when `name` matches the DOS pattern (with "*" and "?") without regard to case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Chooses the entry of `entries` (sorted) that a name part means: the exact name when
// present, else the one entry that matches without regard to case (or, for a pattern,
// the first that matches). Two case-only matches of a plain name are ambiguous.
Lookup MatchEntry(std::string_view part, const std::vector<std::string>& entries,
                  std::string* chosen);

// For a file name made by a rule (".BAK", ".XRF"): the inserted letters take the case
// of the letters of `model` at the same places, the last one beyond its end.
std::string CaseLike(std::string_view letters, std::string_view model);

}  // namespace quillo
