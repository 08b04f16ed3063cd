#include "platform/text_lines.h"

#include <algorithm>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillo {

namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr char kEndOfText = 26;

// The bytes that end a line, end the text or open and close a literal.
constexpr bool IsSpecialByte(char c) {
  return c == '\n' || c == '\r' || c == '"' || c == kEndOfText;
}

struct SpecialBytes {
  bool special[256] = {};
  constexpr SpecialBytes() {
    for (int c = 0; c < 256; ++c) special[c] = IsSpecialByte(static_cast<char>(c));
  }
  bool Has(char c) const { return special[static_cast<unsigned char>(c)]; }
};

constexpr SpecialBytes kSpecial;

// The special byte at `at` ends the line or the text: it is a line end, or a Ctrl-Z
// outside a literal. A quote passed over opens or closes a literal.
bool EndsLineAt(const char* data, size_t at, bool& in_literal) {
  const char c = data[at];
  if (c == '"') {
    in_literal = !in_literal;
    return false;
  }
  return c != kEndOfText || !in_literal;
}

// Index of the first byte in data[from, end) that ends the line or the text, or `end`;
// `in_literal` says whether a literal is open at `from` and follows the quotes passed
// over. Lines are mostly plain bytes: where the machine allows, sixteen of them are
// tested at once, and the special ones among them are taken from the block's bits.
size_t LineEnd(const char* data, size_t from, size_t end, bool& in_literal) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i eot = _mm_set1_epi8(kEndOfText);
  for (; from + 16 <= end; from += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, lf), _mm_cmpeq_epi8(b, cr)),
                     _mm_or_si128(_mm_cmpeq_epi8(b, quote), _mm_cmpeq_epi8(b, eot)));
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0;
         mask &= mask - 1) {
      const size_t at = from + static_cast<size_t>(__builtin_ctz(mask));
      if (EndsLineAt(data, at, in_literal)) return at;
    }
  }
#endif
  for (; from < end; ++from)
    if (kSpecial.Has(data[from]) && EndsLineAt(data, from, in_literal)) return from;
  return end;
}

// Index of the first LF, CR or Ctrl-Z in data[from, end), or `end`. A line that ends
// there with CR LF or LF is all the bytes before it, whatever literals it holds: only a
// Ctrl-Z needs to know whether it stands in one, so quotes need no look. With
// `kNoteTabs`, `tab` is set when a TAB stands before that index; the same blocks tell it.
template <bool kNoteTabs>
size_t FirstBreakByte(const char* data, size_t from, size_t end, bool& tab) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i eot = _mm_set1_epi8(kEndOfText);
  const __m128i ht = _mm_set1_epi8('\t');
  for (; from + 16 <= end; from += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, lf), _mm_cmpeq_epi8(b, cr)),
                                     _mm_cmpeq_epi8(b, eot));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if constexpr (kNoteTabs) {
      unsigned tabs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, ht)));
      // Only the TABs before the break belong to the line.
      if (mask != 0) tabs &= mask - 1;
      if (tabs != 0) tab = true;
    }
    if (mask != 0) return from + static_cast<size_t>(__builtin_ctz(mask));
  }
#endif
  for (; from < end; ++from) {
    if (data[from] == '\n' || data[from] == '\r' || data[from] == kEndOfText) return from;
    if (kNoteTabs && data[from] == '\t') tab = true;
  }
  return end;
}

}  // namespace

TextLineReader::TextLineReader(std::unique_ptr<ByteSource> source, uint64_t size)
    : source_(std::move(source)),
      size_(size),
      // Every byte of the buffer is read into before it is looked at: it needs no zeros.
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

int TextLineReader::NextByte() {
  // Nearly every byte is taken straight from the buffer; only the rest needs a call.
  if (pending_ == -2 && pos_ < end_) return static_cast<unsigned char>(buffer_[pos_++]);
  return RefillOrPending();
}

int TextLineReader::RefillOrPending() {
  if (pending_ != -2) {
    int b = pending_;
    pending_ = -2;
    return b;
  }
  if (pos_ == end_) {
    if (!error_.empty()) return -1;
    long n = source_->Read(buffer_.get(), kBufferSize, &error_);
    if (n <= 0) {
      if (n < 0 && error_.empty()) error_ = "read error";
      return -1;
    }
    pos_ = 0;
    end_ = static_cast<size_t>(n);
  }
  return static_cast<unsigned char>(buffer_[pos_++]);
}

// Most lines end in the buffer with CR LF or LF before any Ctrl-Z: they are taken in
// one piece, and the rest is left to the walk that reads on, which looks at such a
// line once more.
template <bool kNoteTabs>
bool TextLineReader::TakeWholeLine(std::string_view* line, bool& tab) {
  if (pending_ != -2 || finished_) return false;
  const size_t stop = FirstBreakByte<kNoteTabs>(buffer_.get(), pos_, end_, tab);
  const size_t after = stop + 1 < end_ && buffer_[stop] == '\r' ? stop + 1 : stop;
  if (after >= end_ || buffer_[after] != '\n') return false;
  *line = std::string_view(buffer_.get() + pos_, stop - pos_);
  pos_ = after + 1;
  return true;
}

bool TextLineReader::ReadLine(std::string* line) {
  return ReadLineAndTabs<false>(line, nullptr);
}

bool TextLineReader::ReadLineNotingTabs(std::string* line, bool* may_hold_tab) {
  return ReadLineAndTabs<true>(line, may_hold_tab);
}

template <bool kNoteTabs>
bool TextLineReader::ReadLineAndTabs(std::string* line, bool* may_hold_tab) {
  std::string_view whole;
  bool tab = false;
  if (TakeWholeLine<kNoteTabs>(&whole, tab)) {
    line->assign(whole);
    if constexpr (kNoteTabs) *may_hold_tab = tab;
    return true;
  }
  if constexpr (kNoteTabs) *may_hold_tab = true;
  return ReadLineOn(line);
}

bool TextLineReader::ReadLineView(std::string_view* line, std::string* room) {
  // The same lines as ReadLine takes in one piece are left where they stand.
  bool tab = false;
  if (TakeWholeLine<false>(line, tab)) return true;
  if (!ReadLineOn(room)) return false;
  *line = *room;
  return true;
}

bool TextLineReader::ReadLineOn(std::string* line) {
  line->clear();
  if (finished_) return false;
  bool in_literal = false;
  while (true) {
    // The bytes up to the line end, or the buffer's, are taken in one piece: quotes, and
    // Ctrl-Z inside a literal, are passed over on the way.
    if (pending_ == -2) {
      size_t run = LineEnd(buffer_.get(), pos_, end_, in_literal);
      line->append(buffer_.get() + pos_, run - pos_);
      pos_ = run;
    }
    int b = NextByte();
    if (b < 0 || (b == kEndOfText && !in_literal)) {
      finished_ = true;
      // A last line without a line end is a line; a read error loses nothing silently.
      return error_.empty() && !line->empty();
    }
    if (b == '\n') return true;
    if (b == '\r') {
      // Most lines end in CR LF, both in the buffer.
      if (pos_ < end_ && buffer_[pos_] == '\n') {
        ++pos_;
        return true;
      }
      int next = NextByte();
      if (next != '\n' && next >= 0) pending_ = next;
      return true;
    }
    if (b == '"') in_literal = !in_literal;
    *line += static_cast<char>(b);
  }
}

TextLineWriter::TextLineWriter(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)) {}

TextLineWriter::~TextLineWriter() = default;

bool TextLineWriter::WriteLine(std::string_view line) {
  // Most lines go into room that is there, and leave the room short of a flush: they are
  // copied with nothing else to do, and the other cases are kept out of line.
  const size_t end = used_ + line.size() + 2;
  if (end > room_end_) return WriteLineAndFlush(line);
  char* out = buffer_.get() + used_;
  std::memcpy(out, line.data(), line.size());
  out[line.size()] = '\r';
  out[line.size() + 1] = '\n';
  used_ = end;
  return true;
}

bool TextLineWriter::WriteLineAndFlush(std::string_view line) {
  if (!error_.empty() || finished_) {
    if (error_.empty()) error_ = "write after the end of the file";
    UpdateRoomEnd();
    return false;
  }
  // The room only grows.
  const size_t end = used_ + line.size() + 2;
  if (end > room_size_) Grow(std::max(end, 2 * room_size_));
  std::copy(line.begin(), line.end(), buffer_.get() + used_);
  buffer_[end - 2] = '\r';
  buffer_[end - 1] = '\n';
  used_ = end;
  const bool ok = used_ < kBufferSize || Flush();
  UpdateRoomEnd();
  return ok;
}

void TextLineWriter::UpdateRoomEnd() {
  room_end_ = finished_ || !error_.empty() ? 0 : std::min(room_size_, kBufferSize - 1);
}

// The room is taken anew and what it holds copied over; the bytes past them are
// written before they are sent, so they need no zeros.
void TextLineWriter::Grow(size_t size) {
  std::unique_ptr<char[]> room = std::make_unique_for_overwrite<char[]>(size);
  std::copy(buffer_.get(), buffer_.get() + used_, room.get());
  buffer_ = std::move(room);
  room_size_ = size;
}

bool TextLineWriter::Flush() {
  if (used_ == 0) return error_.empty();
  bool ok = sink_->Write(buffer_.get(), used_, &error_);
  used_ = 0;
  if (!ok && error_.empty()) error_ = "write error";
  return ok;
}

bool TextLineWriter::Finish() {
  if (finished_) return error_.empty();
  finished_ = true;
  room_end_ = 0;
  if (!error_.empty() || !Flush()) return false;
  if (!sink_->Finish(&error_)) {
    if (error_.empty()) error_ = "write error";
    return false;
  }
  return true;
}

}  // namespace quillo
