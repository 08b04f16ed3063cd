/*
 * Runs the passes over named files in a FileSystem and stops at the first one that does not end
 * with kDone. Pass 1 only reads the source, pass 2 reads it again and writes the work file, and
 * pass 3 turns that into the formatted text; what the passes learn travels in the shared Run.
 * FormatText and CrossReferenceText run the same code over a MemoryFileSystem that lives for one
 * call. PrepareRun must come before the first pass.
 */
#include "driver/pipeline.h"

#include <memory>

#include "pass1/pass1.h"
#include "pass2/pass2.h"
#include "pass3/pass3.h"
#include "platform/file_system.h"
#include "platform/memory_file_system.h"
#include "xref/xref.h"

namespace quillo {

namespace {

constexpr const char* kMemorySource = "source";
constexpr const char* kMemoryWork = "work";
constexpr const char* kMemoryFormatted = "formatted";
constexpr const char* kMemoryReport = "report";

struct Opened {
  std::unique_ptr<LineReader> reader;
  std::unique_ptr<LineWriter> writer;
  std::string error;
};

// How a pass's output file is made.
struct Output {
  const std::string& path;
  int mode;
  FileUse use;
};

Opened Open(FileSystem& store, const std::string& in, const Output* out) {
  Opened files;
  files.reader = store.OpenText(in, &files.error);
  // The output is created only once the input is open, so a missing source leaves no new file
  // behind. A null out opens the input alone, as pass 1 needs.
  if (files.reader && out != nullptr)
    files.writer = store.CreateText(out->path, out->mode, out->use, &files.error);
  return files;
}

// Runs one pass that reads `in` and writes `out`; the writer is finished when the pass
// is done, so a failed write is reported as the pass's failure.
template <typename PassFunction>
PassResult ReadWritePass(FileSystem& store, const std::string& in, const Output& out,
                         PassFunction pass) {
  Opened files = Open(store, in, &out);
  if (!files.reader || !files.writer) return PassResult::Failed(files.error);
  PassResult result = pass(*files.reader, *files.writer);
  // A pass that was stopped or failed returns before Finish, so its output is not completed.
  if (result.end != PassEnd::kDone) return result;
  // Write errors may show only when the file is finished, so a pass that ended well can still fail
  // here.
  if (!files.writer->Finish()) return PassResult::Failed(files.writer->Error());
  return result;
}

}  // namespace

void PrepareRun(Run& run) {
  // FAST mode overrides the case and suffix settings whatever the switches chose, so this must run
  // after the command line has been processed.
  if (run.state.flags.FastMode != 0) {
    run.settings.KeywordCase = "N";
    run.settings.LabelCase = "N";
    run.settings.VariableCase = "N";
    run.settings.UntypedSuffix.clear();
  }
  run.StringVarList.SetText(" ");
}

PassResult RunFormattingPasses(Run& run, FileSystem& store, const PassFiles& files) {
  {
    // The inner block closes this reader before pass 2 opens the same source again from its start.
    Opened source = Open(store, files.source, nullptr);
    if (!source.reader) return PassResult::Failed(source.error);
    PassResult result = RunPass1(run, *source.reader);
    if (result.end != PassEnd::kDone) return result;
  }
  // kScratch marks the work file as a mere step between passes 2 and 3, while the formatted text
  // is made with kKept.
  PassResult result =
      ReadWritePass(store, files.source, {files.work, kOwnerOnly, FileUse::kScratch},
                    [&](LineReader& in, LineWriter& out) { return RunPass2(run, in, out); });
  if (result.end != PassEnd::kDone) return result;
  return ReadWritePass(store, files.work, {files.formatted, kOwnerOnly, FileUse::kKept},
                       [&](LineReader& in, LineWriter& out) { return RunPass3(run, in, out); });
}

PassResult RunCrossReferencePass(Run& run, FileSystem& store, const std::string& source,
                                 const std::string& report) {
  return ReadWritePass(
      store, source, {report, kUserFile, FileUse::kKept},
      [&](LineReader& in, LineWriter& out) { return RunCrossReference(run, in, out); });
}

PassResult FormatText(Run& run, std::string_view source, std::string* formatted) {
  MemoryFileSystem store;
  store.files[kMemorySource] = std::string(source);
  PassResult result =
      RunFormattingPasses(run, store, {kMemorySource, kMemoryWork, kMemoryFormatted});
  // Only a finished run hands its text over; after a stop or a failure *formatted keeps what it
  // held.
  if (result.end == PassEnd::kDone) *formatted = std::move(store.files[kMemoryFormatted]);
  return result;
}

PassResult CrossReferenceText(Run& run, std::string_view source, std::string* report) {
  MemoryFileSystem store;
  store.files[kMemorySource] = std::string(source);
  PassResult result = RunCrossReferencePass(run, store, kMemorySource, kMemoryReport);
  // As in FormatText, the caller's report is replaced only when the pass is done.
  if (result.end == PassEnd::kDone) *report = std::move(store.files[kMemoryReport]);
  return result;
}

}  // namespace quillo
