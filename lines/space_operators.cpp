#include "lines/space_operators.h"

#include <algorithm>
#include <array>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lines/keyword_list.h"
#include "lines/line_helpers.h"
#include "lines/text.h"

namespace quillo {

namespace {

using Spellings = std::span<const std::string_view>;

constexpr std::string_view kRemSpellings[] = {"REM ", "Rem ", "rem "};
constexpr std::string_view kPrintFileSpellings[] = {"PRINT#", "Print#", "print#"};
constexpr std::string_view kInputFileSpellings[] = {"INPUT#", "Input#", "input#"};
constexpr std::string_view kPrintSpellings[] = {"PRINT", "Print", "print"};
constexpr std::string_view kInputSpellings[] = {"INPUT", "Input", "input"};

bool IsOneOf(char c, std::string_view set) {
  return set.find(c) != std::string_view::npos;
}

// A name runs on through letters, digits, ".", "_" and type characters. Asked of
// nearly every character of a line, so it is one look-up in a set.
constexpr CharSet kNameGoesOn(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._$%&!#@");

bool ContinuesName(char c) {
  return kNameGoesOn.Has(c);
}

// A segment starts after a quote or at the start of the line, where no name stands.
bool NameBefore(std::string_view s, size_t i) {
  return i > 0 && ContinuesName(s[i - 1]);
}

// The character at `i`, or `end` (what follows the text) past the end.
char CharAt(std::string_view s, size_t i, char end) {
  return i < s.size() ? s[i] : end;
}

bool FoldedAt(std::string_view s, size_t i, std::string_view word) {
  if (i > s.size() || s.size() - i < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (UpperChar(s[i + k]) != word[k]) return false;
  return true;
}

// The length of the spelling that stands at `i`; 0 when none does.
size_t SpellingAt(std::string_view s, size_t i, Spellings spellings) {
  for (std::string_view spelling : spellings)
    if (s[i] == spelling[0] && s.substr(i, spelling.size()) == spelling) return spelling.size();
  return 0;
}

// What a segment holds that may need replacing, found in one walk over it.
struct Spotted {
  bool question = false;
  bool rem = false;
  bool print_file = false;
  bool input_file = false;
};

// Some spelling of the list stands in `s`. Each of them ends in `tail`: only where a
// tail stands is a spelling looked for, so that most segments are not walked at all.
bool HoldsSpelling(std::string_view s, std::string_view tail, Spellings spellings) {
  const size_t lead = spellings[0].size() - tail.size();
  for (size_t at = s.find(tail, lead); at != std::string_view::npos; at = s.find(tail, at + 1))
    if (SpellingAt(s, at - lead, spellings) > 0) return true;
  return false;
}

// A REM spelling ends in the "M " whose M stands at `k`.
bool RemEndsAt(std::string_view s, size_t k) {
  return k >= 2 && SpellingAt(s, k - 2, kRemSpellings) > 0;
}

// The "?" and "#" a segment holds and the places of its M's and m's followed by a
// blank, each as a bit, for the sixteen characters from `at`. Bit 15 stands for an M
// whose next character lies past the block: it is checked by hand.
#if defined(__SSE2__)
struct BlockBits {
  unsigned marks;
  unsigned rem_ends;
};

BlockBits BitsOfSixteen(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  // Setting bit 5 folds M onto m, and nothing else that is not m already.
  const __m128i folded = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
  const auto bits = [](__m128i eq) { return static_cast<unsigned>(_mm_movemask_epi8(eq)); };
  const unsigned marks = bits(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('?')),
                                           _mm_cmpeq_epi8(bytes, _mm_set1_epi8('#'))));
  const unsigned ms = bits(_mm_cmpeq_epi8(folded, _mm_set1_epi8('m')));
  const unsigned blanks = bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')));
  return {marks, ms & ((blanks >> 1) | 0x8000u)};
}

// SpotSpellings for a segment of sixteen characters or more. Most segments hold no
// "?", "#" or REM: one walk of sixteen-character blocks tells, instead of a search for
// each of them and one for every "M " and "m ".
bool MayNeedReplacingBySixteen(std::string_view s) {
  for (size_t i = 0; i < s.size(); i += 16) {
    // A block that would run past the segment is read as its last sixteen characters,
    // and its bits are moved down so that bit 0 stands for place i again.
    const size_t at = std::min(i, s.size() - 16);
    BlockBits block = BitsOfSixteen(s.data() + at);
    if ((block.marks >> (i - at)) != 0) return true;
    for (unsigned ends = block.rem_ends >> (i - at); ends != 0; ends &= ends - 1) {
      const size_t k = i + static_cast<size_t>(__builtin_ctz(ends));
      if (k + 1 < s.size() && s[k + 1] == ' ' && RemEndsAt(s, k)) return true;
    }
  }
  return false;
}
#endif

// The same for a short segment, a character at a time: a search per character sought
// costs more there than the walk.
bool MayNeedReplacingByChar(std::string_view s) {
  static constexpr CharSet kSought("?#Mm");
  for (size_t k = 0; k < s.size(); ++k) {
    if (!kSought.Has(s[k])) continue;
    if (s[k] == '?' || s[k] == '#') return true;
    if (k + 1 < s.size() && s[k + 1] == ' ' && RemEndsAt(s, k)) return true;
  }
  return false;
}

bool MayNeedReplacing(std::string_view s) {
#if defined(__SSE2__)
  if (s.size() >= 16) return MayNeedReplacingBySixteen(s);
#endif
  return MayNeedReplacingByChar(s);
}

Spotted SpotSpellings(std::string_view s) {
  Spotted spotted;
  if (!MayNeedReplacing(s)) return spotted;
  spotted.question = Contains(s, '?');
  spotted.rem = HoldsSpelling(s, "M ", kRemSpellings) || HoldsSpelling(s, "m ", kRemSpellings);
  // Most segments hold no "#": one search tells for both file forms.
  if (!Contains(s, '#')) return spotted;
  spotted.print_file = HoldsSpelling(s, "#", kPrintFileSpellings);
  spotted.input_file = HoldsSpelling(s, "#", kInputFileSpellings);
  return spotted;
}

// One pass over `s`: wherever `match_length` finds a match, it is replaced by `to`.
template <typename Match>
std::string ReplaceWhere(std::string_view s, std::string_view to, Match match_length) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t n = match_length(i);
    if (n > 0) {
      out += to;
      i += n;
    } else {
      out += s[i++];
    }
  }
  return out;
}

// "?" is PRINT, but not where a name touches it: «?X» would become the name PRINTX.
// A "#" may follow («?#1,A»): the "PRINT#" this gives is written "PRINT #" next.
std::string ReplaceQuestionMarks(std::string_view s, char end) {
  return ReplaceWhere(s, "PRINT", [&](size_t i) -> size_t {
    if (s[i] != '?' || NameBefore(s, i)) return 0;
    char next = CharAt(s, i + 1, end);
    return next == '#' || !ContinuesName(next) ? 1 : 0;
  });
}

// For spellings that end in a blank or "#", where no name can go on, only the start
// needs checking: the REM in «THEOREM » stays.
std::string ReplaceWordStarts(std::string_view s, Spellings spellings, std::string_view to) {
  return ReplaceWhere(s, to, [&](size_t i) -> size_t {
    return NameBefore(s, i) ? 0 : SpellingAt(s, i, spellings);
  });
}

// PRINT or INPUT as a word of its own; an "L" that starts a word may stand before PRINT,
// since LPRINT is a keyword too.
struct Statement {
  std::string_view word;
  bool may_follow_l;
  Spellings spellings;
};

constexpr Statement kPrint = {"PRINT", true, kPrintSpellings};
constexpr Statement kInput = {"INPUT", false, kInputSpellings};

bool StartsWord(std::string_view s, size_t i, const Statement& statement) {
  if (!NameBefore(s, i)) return true;
  return statement.may_follow_l && UpperChar(s[i - 1]) == 'L' && !NameBefore(s, i - 1);
}

// The segment ends in the word, written directly against what follows it (a quote).
bool EndsWithWord(std::string_view s, char end, const Statement& statement) {
  if (s.size() < statement.word.size()) return false;
  size_t start = s.size() - statement.word.size();
  return FoldedAt(s, start, statement.word) && StartsWord(s, start, statement) &&
         !ContinuesName(end);
}

std::string GiveBlank(std::string_view s, char end, const Statement& statement) {
  std::string to = std::string(statement.word) + " ";
  return ReplaceWhere(s, to, [&](size_t i) -> size_t {
    size_t n = SpellingAt(s, i, statement.spellings);
    if (n == 0 || !StartsWord(s, i, statement) || ContinuesName(CharAt(s, i + n, end))) return 0;
    return n;
  });
}

// Blank runs become one blank, and that goes too where an operator or separator stands
// on either side, after "(" or before ")". This is what replacing " = ", "= ", " ="
// and their like for every operator comes to once no double blank is left. The result
// is appended to `out`; what `out` held before is not looked at.
void CompressInto(std::string_view s, std::string& out) {
  // Static, so that the table is not built anew on the stack at every call.
  static constexpr CharSet kOperators("=:;,+-\\/*^<>");
  // The result is never longer than `s`: it is written in place, and cut to its length.
  const size_t start = out.size();
  out.resize(start + s.size());
  char* const first = out.data() + start;
  char* d = first;
  for (size_t i = 0; i < s.size();) {
    if (s[i] != ' ') {
      *d++ = s[i++];
      continue;
    }
    size_t next = i;
    while (next < s.size() && s[next] == ' ') ++next;
    bool after_operator = d > first && (kOperators.Has(d[-1]) || d[-1] == '(');
    bool before_operator = next < s.size() && (kOperators.Has(s[next]) || s[next] == ')');
    if (!after_operator && !before_operator) *d++ = ' ';
    i = next;
  }
  out.resize(static_cast<size_t>(d - out.data()));
}

#if defined(__SSE2__)
// Blank runs go after these characters and before the next ones: the operators and
// separators, with "(" on one side and ")" on the other. A bit for each side, so that
// either side is told by one look-up.
struct BlankSides {
  static constexpr unsigned char kAfter = 1;
  static constexpr unsigned char kBefore = 2;
  std::array<unsigned char, 256> side{};

  constexpr BlankSides() {
    for (char c : std::string_view("=:;,+-\\/*^<>")) Mark(c, kAfter | kBefore);
    Mark('(', kAfter);
    Mark(')', kBefore);
  }
  constexpr void Mark(char c, unsigned char bits) { side[static_cast<unsigned char>(c)] |= bits; }
  bool GoesAfter(char c) const { return (side[static_cast<unsigned char>(c)] & kAfter) != 0; }
  bool GoesBefore(char c) const { return (side[static_cast<unsigned char>(c)] & kBefore) != 0; }
};

constexpr BlankSides kBlankSides;

// The sixteen characters from `p` on, all within the line whose last sixteen start at
// `last_block`. Past that, those last sixteen are set down in `spill` and read from
// where `p` stands among them; what lies beyond the line there is never used.
__m128i BlockAt(const char* p, const char* last_block, char* spill) {
  if (p <= last_block) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(spill),
                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(last_block)));
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(spill + (p - last_block)));
}

// CompressInto for a segment with nothing to replace, told in the same walk: most
// segments hold no "?", "#" or REM. The segment is read sixteen characters at a time,
// and each block is written out whole; only a blank that goes makes the walk read on
// from the place after it. `line` is the line the segment is part of, of sixteen
// characters or more, all of which may be read; `d` has room for the segment and a
// block more. The end of what was written, or null when the segment holds one of them.
char* CompressBlocks(std::string_view s, std::string_view line, char* d) {
  char spill[32] = {};
  const char* const last_block = line.data() + line.size() - 16;
  const char* const begin = s.data();
  const char* const end = begin + s.size();
  const auto bits = [](__m128i eq) { return static_cast<unsigned>(_mm_movemask_epi8(eq)); };
  for (const char* p = begin; p < end;) {
    const __m128i bytes = BlockAt(p, last_block, spill);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), bytes);
    const size_t size = std::min<size_t>(16, static_cast<size_t>(end - p));
    const unsigned in_segment = (1u << size) - 1;
    const unsigned marks = bits(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('?')),
                                             _mm_cmpeq_epi8(bytes, _mm_set1_epi8('#'))));
    if ((marks & in_segment) != 0) return nullptr;
    // Where the walk goes on: past the block, or past the first blank that goes.
    const char* next_p = p + size;
    size_t written = size;
    for (unsigned blanks = bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))) & in_segment;
         blanks != 0; blanks &= blanks - 1) {
      const size_t j = static_cast<size_t>(__builtin_ctz(blanks));
      const char* blank = p + j;
      const char* after = blank + 1;
      while (after < end && *after == ' ') ++after;
      const bool first = blank == begin;
      if (!first && (blank[-1] | 0x20) == 'm' &&
          RemEndsAt(s, static_cast<size_t>(blank - begin) - 1))
        return nullptr;
      const bool goes = (!first && kBlankSides.GoesAfter(blank[-1])) ||
                        (after < end && kBlankSides.GoesBefore(*after));
      // A single blank that stays is written with its block already.
      if (!goes && after == blank + 1) continue;
      written = j + (goes ? 0 : 1);
      // " = " and the like: the blanks after an operator that takes them off both sides
      // go as well, so the operator is written here rather than from a block of its own.
      if (goes && after + 1 < end && after[1] == ' ' && kBlankSides.GoesAfter(*after)) {
        d[written++] = *after;
        after += 2;
        while (after < end && *after == ' ') ++after;
      }
      next_p = after;
      break;
    }
    p = next_p;
    d += written;
  }
  return d;
}

// The same, appended to `out`; false, with `out` as it was, when the segment holds
// something to replace. A line shorter than a block is read from a copy of it with
// room behind, and written into room of its own: `out` needs no room to spare.
bool CompressPlainInto(std::string_view s, std::string_view line, std::string& out) {
  if (line.size() < 16) {
    // Two blocks, so that every block of the copy is read where it stands.
    char padded[32] = {};
    char result[32];
    std::copy(line.begin(), line.end(), padded);
    const size_t at = static_cast<size_t>(s.data() - line.data());
    const char* written = CompressBlocks(std::string_view(padded + at, s.size()),
                                         std::string_view(padded, 32), result);
    if (written == nullptr) return false;
    out.append(result, static_cast<size_t>(written - result));
    return true;
  }
  const size_t start = out.size();
  out.resize(start + s.size() + 16);
  const char* written = CompressBlocks(s, line, out.data() + start);
  out.resize(written == nullptr ? start : static_cast<size_t>(written - out.data()));
  return written != nullptr;
}
#endif

std::string Compress(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  CompressInto(s, out);
  return out;
}

// A literal that is a PRINT item and is followed by another item needs a ";", unless a
// separator, an operator or a keyword (THEN, ELSE…) comes next.
bool NeedsSeparatorAfterLiteral(std::string_view segment, char end) {
  if (!segment.empty() && segment[0] == ';') return false;
  if (IsOneOf(end, ":;,)")) return false;
  // The word is read as the compressed line will show it, up to a blank or the ";" a
  // separator may add: a second run then sees the same word and adds nothing.
  std::string t = TrimBlanks(Compress(segment));
  if (t.empty() || IsOneOf(t[0], "=,;:+)")) return false;
  std::string word = t.substr(0, t.find_first_of(" ;"));
  // The line's last character never reaches a segment; the word it ends is read whole:
  // «IF A THEN PRINT "a" ELSE» ends in the keyword ELSE, not in a name ELS.
  if (word.size() == t.size() && ContinuesName(segment.back()) && ContinuesName(end)) word += end;
  return !Keywords().Holds(word);
}

// Likewise before a literal, unless a separator, an operator or the word that takes
// the literal (PRINT, INPUT, USING, AS ANY) stands before it.
bool NeedsSeparatorBeforeLiteral(std::string_view segment) {
  if (!segment.empty() && segment.back() == ';') return false;
  std::string_view t = TrimmedView(segment);
  if (t.empty() || IsOneOf(t.back(), "+;:,(=")) return false;
  for (std::string_view word : {"PRINT", "INPUT", "USING", "ANY"})
    if (t.size() >= word.size() && FoldedAt(t, t.size() - word.size(), word)) return false;
  return true;
}

bool MayPrint(std::string_view code) {
  return Contains(code, '?') || FindFolded(code, "PRINT") != std::string_view::npos;
}

// Whether a PRINT (or "?") stands in the line's code outside literals, groups and the
// remark, so that a literal can be a PRINT item at all. The code mask that tells is
// made only once a separator would be added: most PRINT lines get none.
class PrintInCode {
 public:
  explicit PrintInCode(std::string_view line) : line_(line) {}
  bool Holds() {
    if (!known_) holds_ = MayPrint(CodeMask(line_));
    known_ = true;
    return holds_;
  }

 private:
  std::string_view line_;
  bool known_ = false;
  bool holds_ = false;
};

// Which separators a segment may get: after the literal before it, before the literal
// its ending character opens; either only when `print_in_code` holds.
struct Separators {
  bool after_literal = false;
  bool before_literal = false;
  PrintInCode* print_in_code = nullptr;
};

// The segment, changed where it needs it and compressed, is appended to `out`. Kept
// out of line, so that the common path in TransformSegment saves fewer registers.
[[gnu::noinline]] void ChangeSegment(std::string_view code, char end, Separators separators,
                                     std::string& out) {
  // `s` holds the segment once it has been changed.
  std::string s;
  std::string_view view = code;
  auto keep = [&](std::string changed) {
    s = std::move(changed);
    view = s;
  };
  Spotted spotted = SpotSpellings(code);
  if (spotted.question) {
    keep(ReplaceQuestionMarks(code, end));
    spotted = SpotSpellings(view);
  }
  if (spotted.rem) {
    keep(ReplaceWordStarts(view, kRemSpellings, "' "));
    spotted = SpotSpellings(view);
  }
  if (spotted.print_file) {
    keep(ReplaceWordStarts(view, kPrintFileSpellings, "PRINT #"));
    spotted = SpotSpellings(view);
  }
  if (spotted.input_file) keep(ReplaceWordStarts(view, kInputFileSpellings, "INPUT #"));
  if (EndsWithWord(view, end, kPrint)) keep(GiveBlank(view, end, kPrint));
  if (EndsWithWord(view, end, kInput)) keep(GiveBlank(view, end, kInput));
  if (separators.after_literal && NeedsSeparatorAfterLiteral(view, end) &&
      separators.print_in_code->Holds())
    keep(";" + std::string(view));
  if (separators.before_literal && NeedsSeparatorBeforeLiteral(view) &&
      separators.print_in_code->Holds())
    keep(std::string(view) + ";");
  CompressInto(view, out);
}

// The segment, changed where it needs it and compressed, is appended to `out`. The
// segment is part of `line`.
void TransformSegment(std::string_view code, std::string_view line, char end, Separators separators,
                      std::string& out) {
#if defined(__SSE2__)
  // Most segments need no separator, end in no PRINT or INPUT and hold nothing to
  // replace: they are compressed in the walk that tells the last. What is told here of
  // the segment as it stands holds for it as it is changed when nothing is replaced.
  const bool may_change = EndsWithWord(code, end, kPrint) || EndsWithWord(code, end, kInput) ||
                          (separators.after_literal && NeedsSeparatorAfterLiteral(code, end)) ||
                          (separators.before_literal && NeedsSeparatorBeforeLiteral(code));
  if (!may_change && CompressPlainInto(code, line, out)) return;
#else
  (void)line;
#endif
  ChangeSegment(code, end, separators, out);
}

// Follows the statements of the line's code, one character at a time, to tell whether
// the statement at hand is a PRINT statement and its PRINT has been passed: a PRINT or
// LPRINT word (or a "?" that stands for PRINT) outside parentheses since the last ":"
// outside parentheses. Nothing after the remark's apostrophe (or a REM) counts.
struct StatementTracker {
  int depth = 0;
  bool in_remark = false;
  bool past_print = false;
};

bool PrintWordAt(std::string_view line, size_t i) {
  // Asked of nearly every character: most start neither word nor a "?".
  const char first = UpperChar(line[i]);
  if (first != 'P' && first != 'L' && first != '?') return false;
  if (NameBefore(line, i)) return false;
  // A "?" that becomes PRINT counts as one: the separators are decided on the first
  // run already, not only once the "?" reads PRINT.
  if (line[i] == '?') {
    char next = CharAt(line, i + 1, ' ');
    return next == '#' || !ContinuesName(next);
  }
  constexpr std::string_view kPrintWords[] = {"PRINT", "LPRINT"};
  for (std::string_view word : kPrintWords) {
    if (!FoldedAt(line, i, word)) continue;
    // PRINT#1 is the file form of the statement.
    char next = CharAt(line, i + word.size(), ' ');
    return next == '#' || !ContinuesName(next);
  }
  return false;
}

// Only these characters can change what the tracker knows.
constexpr std::string_view kTrackedChars = "'():RrPpLl?";
constexpr CharSet kTracked(kTrackedChars);

void Follow(StatementTracker& t, std::string_view line, size_t i) {
  if (t.in_remark || !kTracked.Has(line[i])) return;
  char c = line[i];
  if (c == '\'') {
    t.in_remark = true;
  } else if (c == '(') {
    ++t.depth;
  } else if (c == ')') {
    if (t.depth > 0) --t.depth;
  } else if (t.depth == 0 && c == ':') {
    t.past_print = false;
  } else if (NameBefore(line, i)) {
    // Inside a name neither a REM nor a PRINT can start.
  } else if ((c == 'R' || c == 'r') && SpellingAt(line, i, kRemSpellings) > 0) {
    // Every spelling of REM starts with R or r; the test spares the search elsewhere.
    t.in_remark = true;
  } else if (t.depth == 0 && PrintWordAt(line, i)) {
    t.past_print = true;
  }
}

// «PRINT X;ELSE»: the E was the line's last character and never reached a segment.
// The result is written over `s`, which holds a ";" at `semicolon`. Kept out of line:
// most lines hold no ";" and never come here.
[[gnu::noinline]] void SpaceBeforeElseFrom(std::string& s, size_t semicolon) {
  if (!Contains(std::string_view(s).substr(semicolon), ";ELSE")) return;
  std::string out;
  out.reserve(s.size());
  bool in_literal = false;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '"') in_literal = !in_literal;
    if (!in_literal && s[i] == ';' && std::string_view(s).substr(i, 5) == ";ELSE") {
      out += "; ELSE";
      i += 5;
    } else {
      out += s[i++];
    }
  }
  s = std::move(out);
}

void SpaceBeforeElse(std::string& s) {
  // Most lines hold no ";" at all: one search tells.
  const size_t semicolon = s.find(';');
  if (semicolon != std::string::npos) SpaceBeforeElseFrom(s, semicolon);
}

// The first character from `i` on that ends a segment or that the statement tracker
// looks at; the last character when none does.
size_t NextStop(std::string_view line, size_t i) {
  // The tracked characters and the quote, told by one look-up.
  static constexpr CharSet kStops = [] {
    CharSet stops(kTrackedChars);
    stops.Add('"');
    return stops;
  }();
  while (i + 1 < line.size() && !kStops.Has(line[i])) ++i;
  return i;
}

bool IsLeftAlone(std::string_view line) {
  if (!line.empty() && line[0] == '\'') return true;
  return FoldedAt(TrimmedView(line), 0, "DATA");
}

// Where the walk over a line stands. The segment is the code since the last literal;
// it is transformed and written out when the next literal starts. Segment and literal
// are parts of the line, known by where they start.
struct Walk {
  explicit Walk(std::string& room) : out(room) {}

  std::string& out;
  size_t segment_start = 0;
  size_t literal_start = 0;
  bool in_literal = false;
  StatementTracker statement;
  // The literal that ends `out` stands in a PRINT statement, after its PRINT.
  bool literal_in_print = false;
};

// The room a line's result starts with: a plain segment of a long line is compressed
// with a block of room behind it.
size_t RoomFor(std::string_view line) {
  return line.size() < 16 ? line.size() : line.size() + 16;
}

// SpaceOperators for a line without a quote, which is one segment and the last
// character, as most lines are. `out` is empty.
void SpaceWithoutLiterals(std::string_view line, std::string& out) {
  out.reserve(RoomFor(line));
  TransformSegment(line.substr(0, line.size() - 1), line, line.back(), Separators(), out);
  out += line.back();
  SpaceBeforeElse(out);
}

}  // namespace

std::string SpaceOperators(std::string_view line) {
  std::string out;
  SpaceOperatorsInto(line, out);
  return out;
}

std::string& SpaceOperatorsInto(std::string_view line, std::string& room) {
  room.clear();
  if (IsLeftAlone(line)) return room.assign(line);
  const size_t first_quote = line.find('"');
  if (first_quote == std::string_view::npos) {
    if (!line.empty()) SpaceWithoutLiterals(line, room);
    return room;
  }
  // Without PRINT anywhere in the line no literal can be a PRINT item, and no statement
  // is followed. Whether a PRINT stands in the code itself is asked only of a line that
  // would get a separator.
  const bool may_print = MayPrint(line);
  PrintInCode print_in_code(line);
  Walk w(room);
  w.out.reserve(RoomFor(line));
  for (size_t i = 0; i < line.size(); ++i) {
    // Where no statement is followed, only a quote or the last character changes the
    // walk; where one is, a character the tracker looks at too.
    if (w.in_literal || !may_print || w.statement.in_remark) {
      i = std::min(line.find('"', i), line.size() - 1);
    } else {
      i = NextStop(line, i);
    }
    char c = line[i];
    bool ends_segment = c == '"' || i + 1 == line.size();
    if (ends_segment && w.in_literal) {
      w.out += line.substr(w.literal_start, i - w.literal_start);
      w.out += c;
      w.in_literal = false;
      w.segment_start = i + 1;
    } else if (ends_segment) {
      // The line's last character opens a "literal" too, so it is copied unchanged.
      Separators separators;
      separators.print_in_code = &print_in_code;
      separators.after_literal =
          may_print && w.literal_in_print && !w.out.empty() && w.out.back() == '"';
      separators.before_literal = may_print && c == '"' && w.statement.past_print;
      TransformSegment(line.substr(w.segment_start, i - w.segment_start), line, c, separators,
                       w.out);
      w.literal_in_print = w.statement.past_print;
      w.literal_start = i;
      w.in_literal = true;
    } else if (!w.in_literal && may_print) {
      // Only the separators of PRINT items need to know where the statement stands.
      Follow(w.statement, line, i);
    }
  }
  if (w.in_literal) w.out += line.substr(w.literal_start);
  SpaceBeforeElse(w.out);
  return room;
}

}  // namespace quillo
