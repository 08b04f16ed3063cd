#include "pass1/include_scan.h"

#include <algorithm>
#include <vector>

#include "lines/line_helpers.h"
#include "lines/source_line.h"
#include "lines/text.h"
#include "platform/file_system.h"

namespace quillo {

namespace {

// Includes nest no deeper than this; a file already open in the chain is skipped, so
// files that include each other end.
constexpr int kMaxDepth = 32;

struct IncludeScan {
  Run& run;
  std::vector<std::string> chain;  // the files open, outermost first
};

// The file name of an include line: what follows the last quote or apostrophe once
// the closing one is dropped.
std::string IncludeFileName(std::string_view line) {
  std::string text = TrimBlanks(line);
  if (!text.empty()) text.pop_back();
  size_t cut = text.find_last_of("\"'");
  return TrimBlanks(cut == std::string::npos ? text : text.substr(cut + 1));
}

bool Exists(FileSystem& fs, const std::string& name, std::string* path) {
  return fs.FindFirst(name, path) == Lookup::kFound;
}

// The current directory first; then, for a name without drive or directory, the
// directories of QUINC and INCLUDE in turn, an empty entry standing for the root.
bool Locate(FileSystem& fs, const std::string& name, std::string* path) {
  if (Exists(fs, name, path)) return true;
  if (name.find_first_of(":\\/") != std::string::npos) return false;
  std::string search = fs.GetEnv("QUINC") + ";" + fs.GetEnv("INCLUDE");
  if (search == ";") search.clear();
  do {
    std::string dir = NextToken(search, ";");
    if (dir.empty() || (dir.back() != '\\' && dir.back() != '/')) dir += '\\';
    if (Exists(fs, dir + name, path)) return true;
  } while (!search.empty());
  return false;
}

// Removes the three spellings of DECLARE that are taken off a line.
std::string WithoutDeclare(std::string_view line) {
  std::string text = ReplaceAll(line, "DECLARE ", "");
  text = ReplaceAll(text, "declare ", "");
  return ReplaceAll(text, "Declare ", "");
}

// The routine a SUB or FUNCTION line names; `line` keeps the text after its first blank.
std::string RoutineName(std::string& line) {
  size_t blank = line.find(' ');
  if (blank != std::string::npos) line = line.substr(blank + 1);
  std::string rest = line;
  std::string name = NextToken(rest, " (");
  if (StartsWith(rest, "(")) name += "()";
  return name;
}

std::string ScanFile(IncludeScan& scan, std::string_view include_line, int depth) {
  FileSystem* fs = scan.run.fs;
  std::string path;
  if (fs == nullptr || depth >= kMaxDepth || !Locate(*fs, IncludeFileName(include_line), &path))
    return "";
  if (std::find(scan.chain.begin(), scan.chain.end(), path) != scan.chain.end()) return "";
  std::string error;
  std::unique_ptr<LineReader> reader = fs->OpenText(path, &error);
  if (!reader) return "";
  scan.chain.push_back(path);
  std::string names;
  std::string line;
  while (reader->ReadLine(&line)) {
    line = WithoutDeclare(line);
    std::string trimmed = TrimBlanks(line);
    if (StartsWith(trimmed, "SUB") || StartsWith(trimmed, "FUNCTION")) {
      names += RoutineName(line) + " ";
      scan.run.status.SubFnFound += 1;
      scan.run.ShowStatus();
    }
    if (Contains(TrimBlanks(line), "$INCLUDE")) names += ScanFile(scan, line, depth + 1);
  }
  scan.chain.pop_back();
  return UpperCase(names);
}

}  // namespace

bool IsIncludeLine(std::string_view line) {
  if (!Contains(line, '$')) return false;  // no $INCLUDE in any form
  // Most lines with a "$" hold it after a name, and no $INCLUDE at all.
  if (FindFolded(line, "$INCLUDE") == std::string_view::npos) return false;
  std::string upper = UpperCase(TrimBlanks(line));
  if (StartsWith(upper, "$INCLUDE")) return true;
  size_t remark = FindRemarkStart(upper);
  if (remark == std::string::npos) return false;
  std::string_view text = std::string_view(upper).substr(remark);
  text.remove_prefix(text[0] == '\'' ? 1 : 3);
  return StartsWith(TrimBlanks(text), "$INCLUDE");
}

std::string ScanIncludeFile(Run& run, std::string_view line) {
  IncludeScan scan{run, {}};
  return ScanFile(scan, line, 0);
}

}  // namespace quillo
