// The view of a statement that pass 2 searches for its markers and jump keywords: the
// text in upper case with string literals (and, where asked, parenthesised groups)
// blanked out, every other character at its own place, and the words of that view.
#pragma once

#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lines/text.h"

namespace quillo {

// The text folded to upper case, every string literal (its quotes included; a literal
// that is never closed runs to the end) replaced by mask characters. With
// `mask_groups`, parenthesised groups are masked too, outermost groups whole; a ")"
// that no "(" opens is masked alone, and a "(" that is never closed masks the rest.
// Nothing is added, cut or moved: position i of the result is position i of the text.
std::string UpperMask(std::string_view text, bool mask_groups);
// The same into `mask`, whose room a caller may keep from one text to the next.
void UpperMask(std::string_view text, bool mask_groups, std::string* mask);

// A word of a mask: the characters from `begin` up to, not including, `end`.
struct WordSpan {
  size_t begin = 0;
  size_t end = 0;
  size_t size() const { return end - begin; }
};

// The characters of a name, as a table: one look-up a character.
inline constexpr CharSet kWordChars(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._");

#if defined(__SSE2__)
// Each of the sixteen bytes from `first` up to `first` + `size`, all bits set. Moved so
// that the range starts at -128, a byte is in it when it stands below -128 + `size`.
inline __m128i BytesInRange(__m128i bytes, char first, char size) {
  const __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(-128 - first)));
  return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + size)));
}

// Each of the sixteen bytes that kWordChars holds, all bits set. Setting bit 5 folds
// A-Z, and nothing else, onto a-z.
inline __m128i WordCharBytes(__m128i bytes) {
  const __m128i letters = BytesInRange(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 26);
  const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')),
                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_')));
  return _mm_or_si128(_mm_or_si128(letters, BytesInRange(bytes, '0', 10)), marks);
}
#endif

// Where the THEN, ELSE or ELSEIF of the run of name characters from `begin` to `end`
// begins when the run is a number written against one («1THEN»); `end` when it is not.
size_t NumberEnd(std::string_view mask, size_t begin, size_t end);

// The first word of a mask at or after `from`: a run of name characters. A number
// written directly against THEN or ELSE («1THEN», «100ELSE») gives two words, since no
// name begins with a digit. An empty span at the end of the mask when no word is left.
// Inline: a walk over a statement's words asks for each.
inline WordSpan NextWord(std::string_view mask, size_t from) {
  size_t i = from;
  while (i < mask.size() && !kWordChars.Has(mask[i])) ++i;
  const size_t begin = i;
  while (i < mask.size() && kWordChars.Has(mask[i])) ++i;
  // THEN, ELSE and ELSEIF end in N, E and F: most numbers are passed over by their
  // last character.
  if (begin < i && IsDigit(mask[begin])) {
    const char last = mask[i - 1];
    if (last == 'N' || last == 'E' || last == 'F') return {begin, NumberEnd(mask, begin, i)};
  }
  return {begin, i};
}

// Visits every word of a mask, left to right. A template, so that the visit of each
// word is a plain call.
template <typename Visit>
void ForEachWord(std::string_view mask, Visit&& visit) {
  for (WordSpan w = NextWord(mask, 0); w.size() > 0; w = NextWord(mask, w.end)) visit(w);
}

// The word of the mask at `span` equals `word`. Inline: the words of a walk are
// compared with several keywords each.
inline bool WordIs(std::string_view mask, WordSpan span, std::string_view word) {
  return mask.substr(span.begin, span.size()) == word;
}

// The first word of the text (its leading name characters, after blanks), as written.
std::string_view FirstWord(std::string_view text);

// What the words of a statement show to the steps that write it. Most statements hold
// no block word, declare nothing and jump nowhere; one walk tells all three, where each
// step would otherwise walk the statement for its own.
struct StatementSigns {
  bool block_word = false;      // HoldsBlockWord
  bool closing_word = false;    // a block word IndentBefore may act on (BlockRun::closes)
  bool opening_word = false;    // a block word IndentAfter may act on (BlockRun::opens)
  bool declaring_word = false;  // a word AS, TYPE or CONST, in any case
  // A digit, and a word that ends in a jump keyword («GOTO», «100THEN»): a statement
  // without both has no line number to rewrite.
  bool jump_word = false;
};

// The signs of the text, from its runs of name characters.
StatementSigns SignsOf(std::string_view text);

}  // namespace quillo
