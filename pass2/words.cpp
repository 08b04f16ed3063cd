#include "pass2/words.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "lines/text.h"
#include "pass2/block_level.h"
#include "pass2/declarations.h"

namespace quillo {

namespace {

void MaskRange(std::string& m, size_t from, size_t to) {
  for (size_t k = from; k < to; ++k) m[k] = kMask;
}

void MaskGroups(std::string& m) {
  size_t start = std::string::npos;
  int depth = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    char c = m[i];
    if (start == std::string::npos) {
      if (c == '(') {
        start = i;
        depth = 0;
      } else if (c == ')') {
        m[i] = kMask;
      }
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    } else if (c == ')') {
      MaskRange(m, start, i + 1);
      start = std::string::npos;
    }
  }
  if (start != std::string::npos) MaskRange(m, start, m.size());
}

// What SignsOf asks of a character, told by one look-up. The first and last letters
// pass most words over before they are compared with any word.
enum CharSign : unsigned char {
  kNameSign = 1,        // a name character
  kDigitSign = 2,       // a digit
  kBlockFirst = 4,      // the first letter of a block word
  kDeclaringFirst = 8,  // the first letter of AS, TYPE or CONST
  kJumpLast = 16,       // the last letter of a jump keyword (GOTO, GOSUB, THEN, ELSE…)
};

constexpr std::array<unsigned char, 256> kCharSigns = [] {
  std::array<unsigned char, 256> signs{};
  auto mark = [&signs](std::string_view chars, unsigned char sign) {
    for (char c : chars) signs[static_cast<unsigned char>(c)] |= sign;
  };
  mark("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._", kNameSign);
  mark("0123456789", kDigitSign);
  for (char c : kBlockWordFirstLetters) {
    signs[static_cast<unsigned char>(c)] |= kBlockFirst;
    signs[static_cast<unsigned char>(c - 'A' + 'a')] |= kBlockFirst;
  }
  mark("ATCatc", kDeclaringFirst);
  mark("OBNEobne", kJumpLast);
  return signs;
}();

unsigned char SignOf(char c) {
  return kCharSigns[static_cast<unsigned char>(c)];
}

// A run of the text between " ", ":" and "," that is a block word is all letters, so
// it is a word of name characters with such a delimiter (or an end) on either side.
bool IsDelimitedRun(std::string_view text, size_t begin, size_t end) {
  static constexpr CharSet kDelimiters(" :,");
  return (begin == 0 || kDelimiters.Has(text[begin - 1])) &&
         (end == text.size() || kDelimiters.Has(text[end]));
}

// Folds `n` characters from `from` into `to`: eight at a time where none is from 128
// on, as then only a-z fold.
void FoldInto(const char* from, size_t n, char* to) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x80 * kOnes;
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    uint64_t x;
    std::memcpy(&x, from + k, 8);
    if ((x & kHigh) != 0) {
      for (size_t j = k; j < k + 8; ++j) to[j] = UpperChar(from[j]);
      continue;
    }
    // No byte is past 127, so no sum carries into the next: the high bit is set from a
    // on, and from the character after z on.
    const uint64_t from_a = x + (0x80 - 'a') * kOnes;
    const uint64_t past_z = x + (0x80 - 'z' - 1) * kOnes;
    x ^= (from_a & ~past_z & kHigh) >> 2;  // 0x20 off each a-z
    std::memcpy(to + k, &x, 8);
  }
  for (; k < n; ++k) to[k] = UpperChar(from[k]);
}

// The word, in any case, ends in `upper`: read from the end, where most words
// already differ.
bool EndsWithFolded(std::string_view word, std::string_view upper) {
  if (word.size() < upper.size()) return false;
  const size_t from = word.size() - upper.size();
  for (size_t k = upper.size(); k-- > 0;)
    if (UpperChar(word[from + k]) != upper[k]) return false;
  return true;
}

// EndsInJumpKeyword, with a word compared only with the keywords of its last letter:
// most words of a statement end in one of those letters and are none.
bool EndsInJumpWord(std::string_view word) {
  switch (UpperChar(word.back())) {
    case 'O':
      return EndsWithFolded(word, "GOTO");
    case 'B':
      return EndsWithFolded(word, "GOSUB");
    case 'N':
      return EndsWithFolded(word, "THEN") || EndsWithFolded(word, "RETURN");
    case 'E':
      return EndsWithFolded(word, "ELSE") || EndsWithFolded(word, "RESUME") ||
             EndsWithFolded(word, "RESTORE");
    default:
      return false;
  }
}

bool IsKeywordTail(std::string_view s) {
  return s == "THEN" || s == "ELSE" || s == "ELSEIF";
}

// What a run of name characters, the word from `begin` to `end`, shows. Inline: the
// walks ask it of every word.
[[gnu::always_inline]] inline void NoteWord(std::string_view text, size_t begin, size_t end,
                                            StatementSigns* signs) {
  StatementSigns& s = *signs;
  // Most words are passed over by their first and last letters.
  const unsigned char marks =
      (SignOf(text[begin]) & (kBlockFirst | kDeclaringFirst)) | (SignOf(text[end - 1]) & kJumpLast);
  if (marks == 0 || end - begin < 2) return;
  // Made by hand: substr would check bounds that the walk already keeps.
  const std::string_view word(text.data() + begin, end - begin);
  if ((marks & kBlockFirst) && !(s.closing_word && s.opening_word) &&
      IsDelimitedRun(text, begin, end)) {
    const BlockRun run = BlockRunOf(word);
    s.block_word = s.block_word || run.block_word;
    s.closing_word = s.closing_word || run.closes;
    s.opening_word = s.opening_word || run.opens;
  }
  if ((marks & kDeclaringFirst) && !s.declaring_word) s.declaring_word = IsDeclaringWord(word);
  if ((marks & kJumpLast) && !s.jump_word) s.jump_word = EndsInJumpWord(word);
}

// The name characters among sixteen, bit k for p[k], and whether a digit is among them.
struct BlockMarks {
  unsigned names;
  bool digit;
};

BlockMarks MarksOfSixteen(const char* p) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i names = WordCharBytes(bytes);
  const __m128i digits = BytesInRange(bytes, '0', 10);
  return {static_cast<unsigned>(_mm_movemask_epi8(names)), _mm_movemask_epi8(digits) != 0};
#else
  BlockMarks marks{0, false};
  for (unsigned k = 0; k < 16; ++k) {
    if (SignOf(p[k]) & kNameSign) marks.names |= 1u << k;
    if (SignOf(p[k]) & kDigitSign) marks.digit = true;
  }
  return marks;
#endif
}

// The name characters of a text shorter than 64, bit k for text[k], and whether a digit
// is among them.
struct ShortMarks {
  uint64_t names = 0;
  bool digit = false;
};

ShortMarks MarksOfShort(std::string_view text) {
  const size_t n = text.size();
  ShortMarks marks;
  if (n < 16) {
    // Read from a copy that is clear past the text: never past the text's end.
    char padded[16] = {};
    // Two pieces that meet or overlap, and no call for a few characters.
    if (n >= 8) {
      std::memcpy(padded, text.data(), 8);
      std::memcpy(padded + n - 8, text.data() + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(padded, text.data(), 4);
      std::memcpy(padded + n - 4, text.data() + n - 4, 4);
    } else if (n > 0) {
      padded[0] = text[0];
      padded[n / 2] = text[n / 2];
      padded[n - 1] = text[n - 1];
    }
    const BlockMarks block = MarksOfSixteen(padded);
    return {block.names, block.digit};
  }
  size_t at = 0;
  for (; at + 16 <= n; at += 16) {
    const BlockMarks block = MarksOfSixteen(text.data() + at);
    marks.names |= static_cast<uint64_t>(block.names) << at;
    marks.digit = marks.digit || block.digit;
  }
  if (at < n) {
    // The last sixteen characters, of which those from `at` on are new.
    const BlockMarks block = MarksOfSixteen(text.data() + n - 16);
    marks.names |= static_cast<uint64_t>(block.names >> (at + 16 - n)) << at;
    marks.digit = marks.digit || block.digit;
  }
  return marks;
}

}  // namespace

std::string UpperMask(std::string_view text, bool mask_groups) {
  std::string m;
  UpperMask(text, mask_groups, &m);
  return m;
}

void UpperMask(std::string_view text, bool mask_groups, std::string* mask) {
  std::string& m = *mask;
  m.assign(text.size(), kMask);
  // From one literal to the next: the text between is folded, the literals, quotes
  // and all, stay masked, and a literal never closed masks the rest.
  size_t i = 0;
  while (i < text.size()) {
    size_t quote = std::min(text.find('"', i), text.size());
    FoldInto(text.data() + i, quote - i, m.data() + i);
    i = quote;
    if (quote == text.size()) break;
    i = std::min(text.find('"', quote + 1), text.size() - 1) + 1;
  }
  // Only a text with parentheses has groups to mask.
  if (mask_groups && (Contains(m, '(') || Contains(m, ')'))) MaskGroups(m);
}

size_t NumberEnd(std::string_view mask, size_t begin, size_t end) {
  size_t digits = begin;
  while (digits < end && (IsDigit(mask[digits]) || mask[digits] == '.')) ++digits;
  // The keyword is the next word: read from `digits`, it has no number before it.
  if (digits < end && IsKeywordTail(mask.substr(digits, end - digits))) return digits;
  return end;
}

std::string_view FirstWord(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  size_t begin = i;
  while (i < text.size() && kWordChars.Has(text[i])) ++i;
  return text.substr(begin, i - begin);
}

StatementSigns SignsOf(std::string_view text) {
  StatementSigns signs;
  bool digit = false;
  if (text.size() < 64) {
    const ShortMarks marks = MarksOfShort(text);
    digit = marks.digit;
    for (uint64_t rest = marks.names; rest != 0;) {
      const size_t begin = static_cast<size_t>(__builtin_ctzll(rest));
      // The text is shorter than 64: a run of name characters ends at a clear bit.
      const size_t end = begin + static_cast<size_t>(__builtin_ctzll(~(rest >> begin)));
      rest &= ~uint64_t{0} << end;
      NoteWord(text, begin, end, &signs);
    }
  } else {
    unsigned char seen = 0;  // the signs of every name character
    const size_t n = text.size();
    for (size_t i = 0;;) {
      while (i < n && !(SignOf(text[i]) & kNameSign)) ++i;
      if (i == n) break;
      const size_t begin = i;
      for (; i < n && (SignOf(text[i]) & kNameSign); ++i) seen |= SignOf(text[i]);
      NoteWord(text, begin, i, &signs);
    }
    digit = (seen & kDigitSign) != 0;
  }
  signs.jump_word = signs.jump_word && digit;
  return signs;
}

}  // namespace quillo
