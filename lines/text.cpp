#include "lines/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillo {

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperChar(c);
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerChar(c);
  return out;
}

namespace {

// The first `c` in [from, end); `end` when there is none.
const char* NextOf(const char* from, const char* end, char c) {
  const void* hit = std::memchr(from, c, static_cast<size_t>(end - from));
  return hit != nullptr ? static_cast<const char*>(hit) : end;
}

bool IsUpperAscii(char c) {
  return c >= 'A' && c <= 'Z';
}

#if defined(__SSE2__)
// FindFolded for a word that starts with a letter A-Z, in a text of sixteen characters
// or more: setting bit 5 folds the letter and its lower-case form, and nothing else,
// onto the lower-case form, so the places that may start the word are found sixteen
// characters at a time in one walk, instead of in two memchr walks.
size_t FindFoldedLetterBySixteen(std::string_view s, std::string_view upper) {
  const size_t last_start = s.size() - upper.size();
  const __m128i fold = _mm_set1_epi8(0x20);
  const __m128i sought = _mm_set1_epi8(static_cast<char>(upper[0] | 0x20));
  for (size_t i = 0; i <= last_start; i += 16) {
    // A block that would run past the text is read as its last sixteen characters, and
    // its bits are moved down so that bit 0 stands for place i again.
    const size_t at = std::min(i, s.size() - 16);
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + at));
    unsigned starts =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(bytes, fold), sought)));
    for (starts >>= i - at; starts != 0; starts &= starts - 1) {
      const size_t k = i + static_cast<size_t>(__builtin_ctz(starts));
      if (k > last_start) return std::string_view::npos;
      if (EqualsFolded(s.substr(k, upper.size()), upper)) return k;
    }
  }
  return std::string_view::npos;
}
#endif

}  // namespace

// At most two characters fold onto the first one sought, itself and its lower-case
// form: memchr jumps from one place that holds either of them to the next.
size_t FindFolded(std::string_view s, std::string_view upper) {
  if (upper.empty()) return 0;
  if (upper.size() > s.size()) return std::string_view::npos;
  const char first = upper[0];
  if (IsUpperAscii(first)) {
#if defined(__SSE2__)
    if (s.size() >= 16) return FindFoldedLetterBySixteen(s, upper);
#endif
    // A shorter text is walked once, setting bit 5 folding the letter and its
    // lower-case form, and nothing else, onto the lower-case form: two memchr searches
    // cost more there.
    const char sought = static_cast<char>(first | 0x20);
    for (size_t i = 0; i + upper.size() <= s.size(); ++i)
      if ((s[i] | 0x20) == sought && EqualsFolded(s.substr(i, upper.size()), upper)) return i;
    return std::string_view::npos;
  }
  const char lower = LowerChar(first);
  const bool upper_folds = UpperChar(first) == first;
  const bool lower_folds = lower != first && UpperChar(lower) == first;
  const char* begin = s.data();
  // Where a match can no longer start.
  const char* last = begin + (s.size() - upper.size()) + 1;
  const char* up = upper_folds ? NextOf(begin, last, first) : last;
  const char* low = lower_folds ? NextOf(begin, last, lower) : last;
  while (up < last || low < last) {
    const char* hit = std::min(up, low);
    if (EqualsFolded(std::string_view(hit, upper.size()), upper))
      return static_cast<size_t>(hit - begin);
    if (hit == up)
      up = NextOf(hit + 1, last, first);
    else
      low = NextOf(hit + 1, last, lower);
  }
  return std::string_view::npos;
}

// The characters counted (quotes, parentheses) are few in a line: memchr jumps from one
// to the next.
int CountOf(std::string_view s, char c) {
  int n = 0;
  const char* p = s.data();
  const char* end = p + s.size();
  while (p < end) {
    p = static_cast<const char*>(std::memchr(p, c, static_cast<size_t>(end - p)));
    if (p == nullptr) break;
    ++n;
    ++p;
  }
  return n;
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  while (true) {
    size_t hit = s.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(s, pos, hit - pos);
    out.append(to);
    pos = hit + from.size();
  }
  out.append(s, pos, std::string_view::npos);
  return out;
}

std::string RemoveChars(std::string_view s, std::string_view set) {
  if (set.size() == 1) {
    // Most calls remove one character, which needs no table.
    std::string out(s);
    std::erase(out, set[0]);
    return out;
  }
  const CharSet removed(set);
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (!removed.Has(c)) out += c;
  return out;
}

std::string CollapseBlanks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
  return out;
}

std::string_view TrimLeadingBlanks(std::string_view s) {
  size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  return s.substr(start);
}

std::string_view Left(std::string_view s, size_t n) {
  return s.substr(0, n);
}

std::string PadRight(std::string_view s, size_t width) {
  std::string out(s);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string NumberText(double value) {
  char buf[64];
  // A whole number of at most 15 digits is written as "%.15G" writes it: its digits.
  // Negative zero, fractions and larger numbers are left to printf.
  bool small_whole =
      value == std::trunc(value) && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value));
  int n = 0;
  if (small_whole) {
    n = static_cast<int>(std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value)).ptr -
                         buf);
  } else {
    n = std::snprintf(buf, sizeof buf, "%.15G", value);
  }
  std::string digits(buf, static_cast<size_t>(n));
  return value < 0 ? digits : " " + digits;
}

std::string IntText(long long value) {
  return std::to_string(value);
}

int RoundToInt16(double value) {
  if (!(value == value)) return 0;  // not a number
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace quillo
