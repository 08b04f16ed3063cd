// Small functions on texts of code page 437 characters: case folding, searching and
// replacing, blank runs, number formatting. Every function runs in time linear in the
// length of its input; none keeps state.
#pragma once

#include <string>
#include <string_view>

namespace quillo {

// The character that marks masked text (string literals, parenthesised groups).
inline constexpr char kMask = '\0';

// Upper-case folding: a-z and the seven code-page letters with a capital form.
char UpperChar(char c);
// The exact inverse of UpperChar.
char LowerChar(char c);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

// Characters that may continue a name: letters, digits, period and underscore.
bool IsNameChar(char c);
// The type characters a name may end with.
bool IsTypeChar(char c);
bool IsDigit(char c);
bool IsAsciiLetter(char c);

bool Contains(std::string_view s, std::string_view part);
bool Contains(std::string_view s, char c);
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
int CountOf(std::string_view s, char c);

// Every occurrence of `from`, left to right and without overlap, becomes `to`.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
// Every character that is in `set` is deleted.
std::string RemoveChars(std::string_view s, std::string_view set);
// Runs of blanks become single blanks (the same as replacing double blanks until none
// is left).
std::string CollapseBlanks(std::string_view s);
// Trailing blanks and TABs removed.
std::string_view TrimRight(std::string_view s);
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
