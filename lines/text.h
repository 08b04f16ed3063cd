// Small functions on texts of code page 437 characters: case folding, searching and
// replacing, blank runs, number formatting. Every function runs in time linear in the
// length of its input; none keeps state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillo {

// A set of characters for the loops that test every character of a line: one table
// look-up instead of a search through the set's text.
// It is a byte for each character, so that a test is a single load.
class CharSet {
 public:
  constexpr explicit CharSet(std::string_view chars) {
    for (char c : chars) Add(c);
  }
  constexpr void Add(char c) { in_[static_cast<unsigned char>(c)] = true; }
  constexpr bool Has(char c) const { return in_[static_cast<unsigned char>(c)]; }

 private:
  std::array<bool, 256> in_{};
};

// The character that marks masked text (string literals, parenthesised groups).
inline constexpr char kMask = '\0';

// Every character's folded form, so that folding costs one look-up a character: a-z
// and the seven code-page letters ä ö ü é ñ å ç with a capital form.
struct FoldTables {
  std::array<char, 256> upper{};
  std::array<char, 256> lower{};

  constexpr FoldTables() {
    constexpr unsigned char kPairs[][2] = {
        {132, 142}, {148, 153}, {129, 154}, {130, 144}, {164, 165}, {134, 143}, {135, 128},
    };
    for (int i = 0; i < 256; ++i) {
      upper[i] = static_cast<char>(i);
      lower[i] = static_cast<char>(i);
    }
    for (int c = 'a'; c <= 'z'; ++c) {
      upper[c] = static_cast<char>(c - 'a' + 'A');
      lower[c - 'a' + 'A'] = static_cast<char>(c);
    }
    for (const auto& pair : kPairs) {
      upper[pair[0]] = static_cast<char>(pair[1]);
      lower[pair[1]] = static_cast<char>(pair[0]);
    }
  }
};

inline constexpr FoldTables kFold;

// Upper-case folding: a-z and the seven code-page letters with a capital form.
inline char UpperChar(char c) {
  return kFold.upper[static_cast<unsigned char>(c)];
}
// The exact inverse of UpperChar.
inline char LowerChar(char c) {
  return kFold.lower[static_cast<unsigned char>(c)];
}
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

inline bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// Characters that may continue a name: letters, digits, period and underscore.
inline bool IsNameChar(char c) {
  return IsAsciiLetter(c) || IsDigit(c) || c == '.' || c == '_';
}
// The type characters a name may end with.
inline bool IsTypeChar(char c) {
  return c == '$' || c == '%' || c == '&' || c == '!' || c == '#' || c == '@';
}

// The text equals `upper`, an upper-case word, once folded («Goto» equals GOTO).
// It and the tests below are asked of every word, so they are inline.
inline bool EqualsFolded(std::string_view s, std::string_view upper) {
  if (s.size() != upper.size()) return false;
  for (size_t k = 0; k < s.size(); ++k)
    if (UpperChar(s[k]) != upper[k]) return false;
  return true;
}
// Index of the first place where the folded text holds `upper`; npos when none does.
// The same as UpperCase(s).find(upper), without the copy.
size_t FindFolded(std::string_view s, std::string_view upper);

// The folded text holds one of the upper-case `words` somewhere. `firsts` holds their
// first letters in both cases, so that most characters are passed over with one look-up.
template <typename Words>
bool HoldsAnyFolded(std::string_view s, const CharSet& firsts, const Words& words) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (!firsts.Has(s[i])) continue;
    char c = UpperChar(s[i]);
    for (std::string_view word : words)
      if (word[0] == c && EqualsFolded(s.substr(i, word.size()), word)) return true;
  }
  return false;
}

inline bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}
inline bool Contains(std::string_view s, char c) {
  return s.find(c) != std::string_view::npos;
}
inline bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}
inline bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
int CountOf(std::string_view s, char c);

// Every occurrence of `from`, left to right and without overlap, becomes `to`.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
// Every character that is in `set` is deleted.
std::string RemoveChars(std::string_view s, std::string_view set);
// Runs of blanks become single blanks (the same as replacing double blanks until none
// is left).
std::string CollapseBlanks(std::string_view s);
// Trailing blanks and TABs removed. Inline: every pass asks it of nearly every line,
// and most lines end in neither.
inline std::string_view TrimRight(std::string_view s) {
  size_t end = s.size();
  while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
  return s.substr(0, end);
}
// Leading blanks removed (TABs stay).
std::string_view TrimLeadingBlanks(std::string_view s);
// The first `n` characters (all of them when there are fewer).
std::string_view Left(std::string_view s, size_t n);
// The text padded on the right with blanks to at least `width` characters.
std::string PadRight(std::string_view s, size_t width);

// A number the way BASIC's STR$ writes it: a leading blank when it is not negative,
// up to 15 significant digits.
std::string NumberText(double value);
// A whole number in decimal without blanks.
std::string IntText(long long value);
// A number rounded to the nearest integer, halves to even, kept within 16 bits.
int RoundToInt16(double value);

}  // namespace quillo
