// The file system of the running program, through POSIX calls.
#pragma once

#include "platform/file_system.h"

namespace quillo {

class PosixFileSystem : public FileSystem {
 public:
  ~PosixFileSystem() override;
  Lookup FindFirst(std::string_view dos_name, std::string* path) override;
  bool IsDirectory(const std::string& path) override;
  std::unique_ptr<LineReader> OpenText(const std::string& path, std::string* error) override;
  bool ReadBytes(const std::string& path, std::string* bytes, std::string* error) override;
  std::unique_ptr<LineWriter> CreateText(const std::string& path, int mode, FileUse use,
                                         std::string* error) override;
  bool Remove(const std::string& path) override;
  std::string GetEnv(const char* name) override;
  bool LockWorkFiles(std::string* error) override;
  bool ReplaceSource(const Replacement& replacement, std::string* error) override;

 private:
  int lock_fd_ = -1;
};

// The error text of the last failed system call, with what was being done.
std::string SystemError(std::string_view what, std::string_view path);

}  // namespace quillo
