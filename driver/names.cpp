/*
 * Derives the source, backup and report names from one filespec by text alone, without looking at
 * the disk. FileNameStart splits off the directory or drive first, and the other functions apply
 * their period rules to the remainder and put the front part back unchanged.
 */
#include "driver/names.h"

#include "lines/text.h"
#include "platform/dos_names.h"

namespace quillo {

size_t FileNameStart(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  // Without a slash a drive prefix still counts as path: in C:PROG the name starts at 2.
  if (start == 0 && path.size() >= 2 && path[1] == ':') start = 2;
  return start;
}

std::string SourceNameFor(std::string_view file_spec) {
  std::string name(file_spec);
  if (!Contains(name.substr(FileNameStart(name)), '.')) name += ".BAS";
  return name;
}

std::string BackupNameFor(std::string_view source) {
  size_t start = FileNameStart(source);
  std::string_view file = source.substr(start);
  std::string dir(source.substr(0, start));
  size_t period = file.find('.');
  if (period == std::string_view::npos) return dir + std::string(file) + CaseLike(".BAK", "");
  std::string_view extension = file.substr(period + 1);
  // ".BAS" may stand anywhere in the name, so PROG.BAS.TXT becomes PROG.BAS.TXK.
  if (Contains(UpperCase(file), ".BAS")) {
    std::string name(file);
    name.back() = CaseLike("K", file.substr(file.size() - 1))[0];
    return dir + name;
  }
  return dir + std::string(file.substr(0, period + 1)) + CaseLike("BAK", extension);
}

std::string ReportNameFor(std::string_view source) {
  size_t start = FileNameStart(source);
  std::string_view file = source.substr(start);
  size_t period = file.find('.');
  std::string_view extension =
      period == std::string_view::npos ? std::string_view() : file.substr(period + 1);
  // Without a period substr(0, npos) takes the whole name.
  return std::string(source.substr(0, start)) + std::string(file.substr(0, period)) + "." +
         CaseLike("XRF", extension);
}

}  // namespace quillo
