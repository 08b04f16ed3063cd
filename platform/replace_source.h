// Putting the formatted text in place of the source on a POSIX file system so that
// the user's text is never lost: the new text is flushed beside the source, the old
// text takes the backup name through a hard link (a flushed copy where links are
// impossible), and one atomic rename gives the new text the source name.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace quillo {

bool ReplaceSourceFile(const Replacement& replacement, std::string* error);

}  // namespace quillo
