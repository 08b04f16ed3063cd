// Files as the passes and the driver see them: text read line by line, text written
// line by line with CR LF, DOS names resolved to real ones, work files removed. The
// program uses the POSIX file system; tests and the in-memory pipeline use memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quillo {

// Reads text lines: a line ends at CR LF, LF or a lone CR; byte 26 ends the text
// outside a string literal; a last line without a line end is a line.
class LineReader {
 public:
  virtual ~LineReader() = default;
  // The next line without its line end; false at the end of the text or after a
  // read error (then Error() says what failed).
  virtual bool ReadLine(std::string* line) = 0;
  // ReadLine that also says whether the line may hold a TAB: false only where it surely
  // holds none, so that a caller that expands TABs need not search every line itself.
  virtual bool ReadLineNotingTabs(std::string* line, bool* may_hold_tab) {
    *may_hold_tab = true;
    return ReadLine(line);
  }
  // ReadLine into a view: of the reader's own bytes where it can, which last until the
  // next read, else of `room`. Spares the copy for a caller that only reads the line.
  virtual bool ReadLineView(std::string_view* line, std::string* room) {
    if (!ReadLine(room)) return false;
    *line = *room;
    return true;
  }
  virtual const std::string& Error() const = 0;
  // The length of the text in bytes.
  virtual uint64_t Size() const = 0;
};

// Writes text lines, each followed by CR LF. After a failed write every further write
// is refused and Error() says what failed.
class LineWriter {
 public:
  virtual ~LineWriter() = default;
  virtual bool WriteLine(std::string_view line) = 0;
  // Everything written is handed on (to the disk, flushed); false on failure.
  virtual bool Finish() = 0;
  virtual const std::string& Error() const = 0;
  bool Ok() const { return Error().empty(); }
};

enum class Lookup { kFound, kNotFound, kAmbiguous };

// The formatted text taking the place of the source file.
struct Replacement {
  std::string source;     // as the user named it; a symbolic link is followed
  std::string formatted;  // the finished formatted text
  std::string backup;     // where the old text goes; empty: no backup is kept
};

inline constexpr int kOwnerOnly = 0600;
inline constexpr int kUserFile = 0666;  // narrowed by the umask

// What a written file is for. A scratch file is read back by the same run and removed
// before it ends, so it is closed without waiting for the disk; a kept one is flushed.
enum class FileUse { kKept, kScratch };

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The real name of the first directory entry that matches a DOS name or wildcard
  // pattern; directories count.
  virtual Lookup FindFirst(std::string_view dos_name, std::string* path) = 0;
  virtual bool IsDirectory(const std::string& path) = 0;
  virtual std::unique_ptr<LineReader> OpenText(const std::string& path, std::string* error) = 0;
  // The whole file as it is stored.
  virtual bool ReadBytes(const std::string& path, std::string* bytes, std::string* error) = 0;
  // A new file in place of any old one, never through a symbolic link, with the
  // permission bits `mode` (kOwnerOnly for work files).
  virtual std::unique_ptr<LineWriter> CreateText(const std::string& path, int mode, FileUse use,
                                                 std::string* error) = 0;
  virtual bool Remove(const std::string& path) = 0;
  virtual std::string GetEnv(const char* name) = 0;

  // Keeps other runs away from the work files of the current directory while this
  // one lives; false, with the reason, when another run holds them.
  virtual bool LockWorkFiles(std::string* error) = 0;
  // Puts the formatted text in place of the source, the old text under the backup
  // name, so that the source name always holds the whole old or the whole new text.
  // On failure nothing under the source name has changed.
  virtual bool ReplaceSource(const Replacement& replacement, std::string* error) = 0;
};

}  // namespace quillo
