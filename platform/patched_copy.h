// Changing a few bytes of a file that may be running, such as the program's own
// executable (Linux refuses to open a running binary for writing): the file itself is
// never written. A copy beside it is made and patched, flushed to disk, given the
// original's permission bits and renamed over it, so that whatever step fails, the
// original stays whole and the partial copy is removed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillo {

// All the bytes of a file.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error);

// Puts in place of `path` a copy of `bytes` (the file's content) with `patch` written
// at `offset`. On failure `error` says which step failed.
bool ReplaceWithPatchedCopy(const std::string& path, std::string_view bytes, size_t offset,
                            std::string_view patch, std::string* error);

}  // namespace quillo
