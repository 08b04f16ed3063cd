// Runs the whole formatting and the cross reference in memory over any bytes, with
// settings taken from the first bytes: nothing may crash, hang or read out of bounds,
// and every string literal and every remark of the input is found unchanged in the
// formatted text. Each pass is held to it on its own input: pass 2 keeps them all,
// pass 3 those of every line it does not write cased as a whole (a metacommand, which
// pass 2 may only make of a line by joining it or taking its line number away).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/pipeline.h"
#include "driver/run.h"
#include "lines/line_helpers.h"
#include "lines/source_line.h"
#include "lines/text.h"
#include "platform/memory_file_system.h"

namespace {

using namespace quillo;

void Check(bool ok) {
  if (!ok) std::abort();
}

void ChooseSettings(uint8_t a, uint8_t b, Run* run) {
  static const char* kCases[] = {"U", "L", "C", "N"};
  static const char* kSuffixes[] = {"%", "&", "!", "#", "&&", ""};
  Settings& s = run->settings;
  s.KeywordCase = kCases[a & 3];
  s.LabelCase = kCases[(a >> 2) & 3];
  s.VariableCase = kCases[(a >> 4) & 3];
  s.ExpandMode = (a >> 6) & 1;
  s.ContinueLongLines = (a >> 7) & 1;
  s.UntypedSuffix = kSuffixes[b % 6];
  s.SuffixEnabled = s.UntypedSuffix.empty() ? 0 : 1;
  s.IndentWidth = (b >> 3) & 7;
  s.RemarkMode = (b >> 6) & 1;  // remarks are kept, so they can be looked for
  s.IndentElseCase = (b >> 7) & 1;
  run->state.flags.XrefMode = 1 + (b & 1);
}

// A line that pass 3 writes cased as a whole: a metacommand, bare or as a remark.
bool CasedWhole(const std::string& line) {
  std::string trimmed = TrimBlanks(line);
  if (StartsWith(trimmed, "$")) return true;
  return StartsWith(trimmed, "'") && StartsWith(TrimBlanks(trimmed.substr(1)), "$");
}

// The literals and remarks of a line as they must come out: a closed literal whole,
// an open one and a remark without trailing blanks, TABs outside literals expanded as
// the passes expand them.
void CollectKeptTexts(const std::string& raw, int tab_width, std::vector<std::string>* kept) {
  std::string line = ExpandTabs(raw, tab_width);
  size_t remark = FindRemarkStart(line);
  std::string code = line.substr(0, remark == std::string::npos ? line.size() : remark);
  size_t open = std::string::npos;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] != '"') continue;
    if (open == std::string::npos) {
      open = i;
    } else {
      kept->push_back(code.substr(open, i - open + 1));
      open = std::string::npos;
    }
  }
  if (open != std::string::npos) kept->emplace_back(TrimRight(code.substr(open)));
  if (remark != std::string::npos) {
    size_t body = remark + (line[remark] == '\'' ? 1 : 3);
    std::string text(TrimRight(line.substr(body)));
    if (!text.empty()) kept->push_back(text);
  }
}

// Every literal and remark of the lines of `from` stands in `to`. The source is looked
// at in logical lines, joined as pass 2 joins them (the last one too when it waits for
// a continuation); in the work file, lines that pass 3 cases as a whole are left out.
void CheckKept(const std::string& from, const std::string& to, int tab_width, bool source) {
  std::vector<std::string> kept;
  auto lines = MemoryReader(from);
  LineJoiner joiner;
  std::string line;
  while (lines->ReadLine(&line)) {
    if (source) {
      line = ExpandTabs(line, tab_width);
      if (!joiner.Join(&line)) continue;
    } else if (CasedWhole(line)) {
      continue;
    }
    CollectKeptTexts(line, tab_width, &kept);
  }
  if (!joiner.waiting.empty()) CollectKeptTexts(joiner.waiting, tab_width, &kept);
  for (const std::string& text : kept) Check(to.find(text) != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  MemoryFileSystem includes;
  Run run;
  run.fs = &includes;
  ChooseSettings(data[0], data[1], &run);
  PrepareRun(run);
  std::string source(reinterpret_cast<const char*>(data + 2), size - 2);

  MemoryFileSystem chain;
  chain.files["source"] = source;
  Check(RunFormattingPasses(run, chain, {"source", "work", "formatted"}).end == PassEnd::kDone);
  const std::string& work = chain.files["work"];
  const std::string& formatted = chain.files["formatted"];
  std::string report;
  Check(CrossReferenceText(run, formatted, &report).end == PassEnd::kDone);

  CheckKept(source, work, run.settings.HardTabWidth, true);
  CheckKept(work, formatted, run.settings.HardTabWidth, false);
  return 0;
}
