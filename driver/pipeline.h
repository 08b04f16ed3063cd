// The passes in their order over a chain of files: passes 1 to 3 from the source to
// the formatted text through the work file, and the cross reference. The files live in
// any FileSystem, so the same chain runs on disk and in memory (for the modes that
// write nothing, and for tests); include files are always looked for through run.fs.
#pragma once

#include <string>
#include <string_view>

#include "driver/run.h"

namespace quillo {

class FileSystem;

struct PassFiles {
  std::string source;
  std::string work;       // written by pass 2, read by pass 3
  std::string formatted;  // written by pass 3
};

// What the run needs before its first pass: FAST mode's settings, the empty lists.
void PrepareRun(Run& run);

PassResult RunFormattingPasses(Run& run, FileSystem& store, const PassFiles& files);
PassResult RunCrossReferencePass(Run& run, FileSystem& store, const std::string& source,
                                 const std::string& report);

// The whole formatting of a text held in memory.
PassResult FormatText(Run& run, std::string_view source, std::string* formatted);
// The cross-reference report of a text held in memory (after FormatText, of its result).
PassResult CrossReferenceText(Run& run, std::string_view source, std::string* report);

}  // namespace quillo
