// Files kept in memory, for tests and for runs that must write nothing: a map from
// path to content, with directories and environment variables of their own.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace quillo {

class MemoryFileSystem : public FileSystem {
 public:
  Lookup FindFirst(std::string_view dos_name, std::string* path) override;
  bool IsDirectory(const std::string& path) override;
  std::unique_ptr<LineReader> OpenText(const std::string& path, std::string* error) override;
  bool ReadBytes(const std::string& path, std::string* bytes, std::string* error) override;
  std::unique_ptr<LineWriter> CreateText(const std::string& path, int mode, FileUse use,
                                         std::string* error) override;
  bool Remove(const std::string& path) override;
  std::string GetEnv(const char* name) override;
  bool LockWorkFiles(std::string*) override { return true; }
  bool ReplaceSource(const Replacement& replacement, std::string* error) override;

  std::map<std::string, std::string> files;
  std::set<std::string> directories;
  std::map<std::string, std::string> environment;
  int opened = 0;  // files opened for reading so far
};

// A reader over a text in memory, and a writer that collects its lines in a text.
std::unique_ptr<LineReader> MemoryReader(std::string text);
std::unique_ptr<LineWriter> MemoryWriter(std::string* text);

}  // namespace quillo
