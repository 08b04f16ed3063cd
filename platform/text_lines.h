// Splitting bytes into text lines, shared by every line reader: CR LF, LF and lone CR
// end a line; byte 26 ends the text unless it stands inside a string literal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace quillo {

// Where a reader's bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `n` bytes into `buffer`; 0 at the end; -1 on an error, described in `error`.
  virtual long Read(char* buffer, size_t n, std::string* error) = 0;
};

class TextLineReader : public LineReader {
 public:
  TextLineReader(std::unique_ptr<ByteSource> source, uint64_t size);
  bool ReadLine(std::string* line) override;
  bool ReadLineNotingTabs(std::string* line, bool* may_hold_tab) override;
  bool ReadLineView(std::string_view* line, std::string* room) override;
  const std::string& Error() const override { return error_; }
  uint64_t Size() const override { return size_; }

 private:
  // The next byte, or -1 at the end of the bytes.
  int NextByte();
  // NextByte where the byte read ahead is pending or the buffer is used up.
  int RefillOrPending();
  // ReadLine, and whether the line may hold a TAB when `kNoteTabs`.
  template <bool kNoteTabs>
  bool ReadLineAndTabs(std::string* line, bool* may_hold_tab);
  // A line that ends in the buffer, as a view of it; false, with nothing read, for
  // another. `tab` is set when `kNoteTabs` and the line holds a TAB.
  template <bool kNoteTabs>
  bool TakeWholeLine(std::string_view* line, bool& tab);
  // ReadLine for a line that does not end in the buffer with CR LF or LF.
  [[gnu::noinline]] bool ReadLineOn(std::string* line);

  std::unique_ptr<ByteSource> source_;
  uint64_t size_;
  std::unique_ptr<char[]> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  int pending_ = -2;  // a byte read ahead after a CR; -2 for none
  bool finished_ = false;
  std::string error_;
};

// Where a writer's bytes go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool Write(const char* data, size_t n, std::string* error) = 0;
  virtual bool Finish(std::string* error) = 0;
};

class TextLineWriter : public LineWriter {
 public:
  explicit TextLineWriter(std::unique_ptr<ByteSink> sink);
  ~TextLineWriter() override;
  bool WriteLine(std::string_view line) override;
  bool Finish() override;
  const std::string& Error() const override { return error_; }

 private:
  // WriteLine for a line that needs more room or fills the room, or a writer that
  // failed or finished.
  [[gnu::noinline]] bool WriteLineAndFlush(std::string_view line);
  bool Flush();
  // Makes the room `size` bytes, keeping what it holds.
  void Grow(size_t size);
  // Sets room_end_ from the room, the flush size and the writer's state.
  void UpdateRoomEnd();

  std::unique_ptr<ByteSink> sink_;
  std::unique_ptr<char[]> buffer_;  // room for the bytes not yet written: the first used_ of it
  size_t room_size_ = 0;
  size_t used_ = 0;
  // The end up to which a line goes straight into the room: within the room and short
  // of a flush, and 0 once the writer finished or failed, so that one test tells them.
  size_t room_end_ = 0;
  bool finished_ = false;
  std::string error_;
};

}  // namespace quillo
