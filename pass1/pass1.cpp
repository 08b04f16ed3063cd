#include "pass1/pass1.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lines/keyword_list.h"
#include "lines/labels.h"
#include "lines/line_helpers.h"
#include "lines/name_list.h"
#include "lines/scan_statement.h"
#include "lines/source_line.h"
#include "lines/space_operators.h"
#include "lines/text.h"
#include "pass1/include_scan.h"
#include "platform/file_system.h"

namespace quillo {

namespace {

constexpr const char* kPassLabel = "1st";
constexpr const char* kComment = "Grabbing Labels and $INCUDEd Sub/Fn's            ";

// The words a line is tested against, in this order.
constexpr std::string_view kBranchWords[] = {"GOTO",   "GOSUB",  "THEN",   "ELSE",
                                             "RETURN", "RESUME", "RESTORE"};

struct Pass1 {
  Run& run;
  // Labels that stand alone on their lines: they stay labels even when a routine has
  // the same name.
  NameIndex lone_labels;
  std::string label_room;  // the label being added, folded; its room serves every one
};

constexpr CharSet kBlank(" ");

// The text from its first character that is no blank or TAB on; a plain walk, where
// find_first_not_of would search its set once for every character.
std::string_view TrimLeadingBlanksAndTabs(std::string_view s) {
  size_t start = 0;
  while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) ++start;
  return s.substr(start);
}

// The line starts with DECLARE, SUB or FUNCTION, in any case.
bool MayNameRoutine(std::string_view code) {
  std::string_view trimmed = TrimLeadingBlanksAndTabs(code);
  if (trimmed.empty()) return false;
  // Most lines start with none of the three letters.
  switch (UpperChar(trimmed[0])) {
    case 'D':
      return EqualsFolded(trimmed.substr(0, 8), "DECLARE ");
    case 'S':
      return EqualsFolded(trimmed.substr(0, 4), "SUB ");
    case 'F':
      return EqualsFolded(trimmed.substr(0, 9), "FUNCTION ");
    default:
      return false;
  }
}

// The routine a DECLARE, SUB or FUNCTION line of the source names, with "()" when the
// name is written directly before "("; empty for any other line.
std::string SourceRoutineName(std::string_view code) {
  if (!MayNameRoutine(code)) return "";
  std::string upper = UpperCase(TrimBlanks(code));
  if (StartsWith(upper, "DECLARE ")) upper = TrimBlanks(upper.substr(8));
  for (const char* word : {"SUB ", "FUNCTION "}) {
    if (!StartsWith(upper, word)) continue;
    std::string rest = TrimBlanks(upper.substr(std::string_view(word).size()));
    size_t end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '(') ++end;
    std::string name = rest.substr(0, end);
    if (name.empty()) return "";
    if (end < rest.size() && rest[end] == '(') name += "()";
    return name;
  }
  return "";
}

void AddRoutineName(Run& run, const std::string& name) {
  if (name.empty() || run.SubFnNames.Holds(name)) return;
  run.SubFnNames.Add(name);
  run.status.SubFnFound += 1;
}

// Makes the room hold `size` characters; out of line, as a label longer than all
// before it is rare.
[[gnu::noinline]] void GrowRoom(std::string& room, size_t size) {
  room.resize(size);
}

// The entry folded, without its colons, in the pass's label room.
std::string_view FoldedLabel(Pass1& pass, std::string_view entry) {
  std::string& room = pass.label_room;
  // The room only grows; the label is its first characters. A colon is written and
  // then written over, without a branch.
  if (room.size() < entry.size()) GrowRoom(room, entry.size());
  char* const start = room.data();
  char* out = start;
  for (char c : entry) {
    *out = UpperChar(c);
    out += c != ':' ? 1 : 0;
  }
  return std::string_view(start, static_cast<size_t>(out - start));
}

// `name` is folded already.
void AddFoldedLabel(Pass1& pass, std::string_view name, bool lone) {
  if (lone) pass.lone_labels.Insert(name);
  if (!pass.run.LabelNames.AddIfNew(name)) return;
  pass.run.status.LabelsFound += 1;
}

// Takes the labels off a name list: the entries that end with ":". A "?" entry stops
// the collection; the rest then stands as the line. True when the line is done.
bool CollectLabels(Pass1& pass, std::string* line, bool lone) {
  TokenCursor entries(*line);
  while (!entries.Empty() && Contains(entries.Rest(), ':')) {
    std::string_view entry = entries.Next(kBlank);
    if (!EndsWith(entry, ":")) continue;
    std::string_view name = FoldedLabel(pass, entry);
    if (name == "?") {
      *line = std::string(entries.Rest());
      return false;
    }
    AddFoldedLabel(pass, name, lone);
  }
  return true;
}

// The second letter of the branch words, by their first letter in either case; 0 for
// any other character.
constexpr std::array<char, 256> kBranchSecondLetters = [] {
  std::array<char, 256> second{};
  for (std::string_view word : kBranchWords) {
    second[static_cast<unsigned char>(word[0])] = word[1];
    second[static_cast<unsigned char>(word[0] - 'A' + 'a')] = word[1];
  }
  return second;
}();

// The four characters at `at` as one number, each letter folded onto lower case by its
// bit 5, which makes no other character a letter.
uint32_t FoldedFour(const char* at) {
  uint32_t four = 0;
  std::memcpy(&four, at, sizeof four);
  return four | 0x20202020u;
}

// The first four letters of each branch word, as FoldedFour reads them.
const std::array<uint32_t, std::size(kBranchWords)> kBranchHeads = [] {
  std::array<uint32_t, std::size(kBranchWords)> heads{};
  for (size_t w = 0; w < heads.size(); ++w) heads[w] = FoldedFour(kBranchWords[w].data());
  return heads;
}();

// The index of the branch word that stands, folded, at `i`; -1 for none. The text holds
// four characters from `i` at least.
int BranchWordAt(std::string_view text, size_t i) {
  // No two branch words share their first four letters.
  const uint32_t head = FoldedFour(text.data() + i);
  for (size_t w = 0; w < kBranchHeads.size(); ++w) {
    if (head != kBranchHeads[w]) continue;
    std::string_view word = kBranchWords[w];
    return EqualsFolded(text.substr(i + 4, word.size() - 4), word.substr(4)) ? static_cast<int>(w)
                                                                             : -1;
  }
  return -1;
}

// A branch word may stand at `i`: its first two letters do. Most places fail on the
// first letter already, so the words are compared only at the rest.
inline bool MayStartBranchWord(std::string_view text, size_t i) {
  char second = kBranchSecondLetters[static_cast<unsigned char>(text[i])];
  return second != 0 && UpperChar(text[i + 1]) == second;
}

// The shortest branch word has four letters.
constexpr size_t kShortestBranchWord = 4;

#if defined(__SSE2__)
// Bit k is set when a branch word may start at the k-th of the sixteen characters from
// `at`, as MayStartBranchWord tells: GO, TH, EL or RE in either case. Setting bit 5
// folds those letters onto lower case and makes no other character one of them.
unsigned BranchStartsOfSixteen(const char* at) {
  const __m128i fold = _mm_set1_epi8(0x20);
  const __m128i first = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), fold);
  const __m128i second =
      _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1)), fold);
  const auto pair = [&](char a, char b) {
    return _mm_and_si128(_mm_cmpeq_epi8(first, _mm_set1_epi8(a)),
                         _mm_cmpeq_epi8(second, _mm_set1_epi8(b)));
  };
  const __m128i any = _mm_or_si128(_mm_or_si128(pair('g', 'o'), pair('t', 'h')),
                                   _mm_or_si128(pair('e', 'l'), pair('r', 'e')));
  return static_cast<unsigned>(_mm_movemask_epi8(any));
}
#endif

// Calls visit(i, w) for each branch word w that stands, folded, at place i, left to
// right, until visit returns false. Most characters start none: a long text is looked
// over sixteen places at a time, and only its places with two fitting letters are
// compared.
template <typename Visit>
void ForEachBranchWord(std::string_view text, Visit visit) {
  // The place has room for the shortest word, and holds none or one that visit takes.
  const auto goes_on = [&](size_t i) {
    if (i + kShortestBranchWord > text.size()) return false;
    const int w = BranchWordAt(text, i);
    return w < 0 || visit(i, w);
  };
#if defined(__SSE2__)
  // A block reads the character after its last place too. One that would run past the
  // text is read as its last seventeen characters, its bits moved down so that bit 0
  // stands for place i again.
  if (text.size() >= 17) {
    for (size_t i = 0; i + kShortestBranchWord <= text.size(); i += 16) {
      const size_t block = std::min(i, text.size() - 17);
      for (unsigned starts = BranchStartsOfSixteen(text.data() + block) >> (i - block); starts != 0;
           starts &= starts - 1)
        if (!goes_on(i + static_cast<size_t>(__builtin_ctz(starts)))) return;
    }
    return;
  }
#endif
  for (size_t i = 0; i + kShortestBranchWord <= text.size(); ++i)
    if (MayStartBranchWord(text, i) && !goes_on(i)) return;
}

// Bit w is set when the folded text holds branch word w.
unsigned BranchWordsIn(std::string_view text) {
  unsigned held = 0;
  ForEachBranchWord(text, [&](size_t, int w) {
    held |= 1u << w;
    return true;
  });
  return held;
}

// What the label search asks of the line it works on; taken again only when the line
// has changed.
struct SearchedLine {
  bool blank = false;
  bool lone = false;      // a label definition and nothing else
  bool numbered = false;  // starts with a number other than 0
  unsigned words = 0;     // the branch words the code mask holds (BranchWordsIn); asked
                          // only of a line that is neither lone nor numbered

  explicit SearchedLine(std::string_view line) {
    blank = TrimmedView(line).empty();
    if (blank) return;
    std::string_view mask = TrimmedView(CodeMask(line));
    lone = IsLabelDefinition(mask);
    numbered = LeadingValue(line) != 0;
    if (!lone && !numbered) words = BranchWordsIn(mask);
  }
};

// The label search of one logical line, compressed and without its remark.
void SearchLabels(Pass1& pass, std::string line, double own_number) {
  SearchedLine searched(line);
  for (size_t w = 0; w < std::size(kBranchWords); ++w) {
    if (searched.blank) return;
    bool lone = searched.lone;
    bool qualifies = lone || searched.numbered || (searched.words >> w & 1u) != 0;
    if (!qualifies) continue;
    line = ScanStatement(line);
    // A line's own number is never collected; the numbers it jumps to are.
    if (own_number != 0 && own_number == LeadingValue(line)) {
      size_t colon = line.find(':');
      line = colon == std::string::npos ? std::string() : TrimBlanks(line.substr(colon + 1));
    }
    if (!Contains(line, ':')) return;
    if (CollectLabels(pass, &line, lone)) return;
    searched = SearchedLine(line);
  }
}

// The name of a line that is one label definition and nothing else («Start:»): the
// search takes it as a lone label and finds nothing more. Empty for any other line,
// and for a name that ends in PRINT or INPUT, which the spacing parts from its ":".
std::string_view LoneLabelName(std::string_view code) {
  std::string_view trimmed = TrimmedView(code);
  if (trimmed.size() < 2 || trimmed.back() != ':') return {};
  std::string_view name = trimmed.substr(0, trimmed.size() - 1);
  if (!IsName(name)) return {};
  if (name.size() >= 5) {
    std::string_view tail = name.substr(name.size() - 5);
    if (EqualsFolded(tail, "PRINT") || EqualsFolded(tail, "INPUT")) return {};
  }
  return name;
}

// The line starts with a name that defines no label: no ":" follows it, and it is no
// REM, which would make the whole line the scan's result.
bool StartsWithPlainName(std::string_view code) {
  size_t i = 0;
  while (i < code.size() && code[i] == ' ') ++i;
  if (i == code.size() || !IsAsciiLetter(code[i])) return false;
  if (EqualsFolded(code.substr(i, 3), "REM")) return false;
  while (i < code.size() && IsNameChar(code[i])) ++i;
  while (i < code.size() && code[i] == ' ') ++i;
  return i == code.size() || code[i] != ':';
}

// Nothing but blanks follows `from`.
bool EndsLine(std::string_view code, size_t from) {
  while (from < code.size() && code[from] == ' ') ++from;
  return from == code.size();
}

// The characters that no label holds.
constexpr CharSet kTypeMarks("$%&!#");

// The THEN or ELSE that ends before `after` opens a statement, or ends the line, or is
// none, so that the scan never takes a word behind it for a jump target: nothing but
// blanks follows; or a character that goes on the scan's word, which then is no THEN
// or ELSE (ELSEIF); or a blank, then a name with "=" behind it, a name with a type
// mark, which no label has, or a keyword with a blank or nothing behind it.
bool OpensStatement(std::string_view code, size_t after) {
  if (EndsLine(code, after)) return true;
  size_t i = after;
  if (code[i] != ' ') return !kScanWordEnds.Has(code[i]);
  while (code[i] == ' ') ++i;
  const size_t start = i;
  if (!IsAsciiLetter(code[i])) return false;
  while (i < code.size() && (IsAsciiLetter(code[i]) || IsDigit(code[i]))) ++i;
  if (i < code.size() && kTypeMarks.Has(code[i])) return true;
  if ((i == code.size() || code[i] == ' ') &&
      Keywords().HoldsAnyForm(code.substr(start, i - start)))
    return true;
  while (i < code.size() && code[i] == ' ') ++i;
  return i < code.size() && code[i] == '=';
}

// THEN and ELSE among the branch words, as bits by their place in kBranchWords: the
// word behind them is a target only where it ends its clause.
constexpr unsigned kClauseWords = 1u << 2 | 1u << 3;
// RETURN, RESUME and RESTORE: the word behind them is their target.
constexpr unsigned kReturnWords = 1u << 4 | 1u << 5 | 1u << 6;

// The branch words of a line's code, as one walk finds them.
struct BranchWalk {
  // A word that jumps wherever it stands is there (GOTO, GOSUB, or RETURN, RESUME,
  // RESTORE with more behind them), or more THENs and ELSEs than are noted; the walk
  // stops at it.
  bool may_jump = false;
  bool returns_at_end = false;          // a RETURN, RESUME or RESTORE ends the line
  size_t clauses = 0;                   // the THENs and ELSEs
  std::array<size_t, 8> clause_ends{};  // where each of them ends

  bool Any() const { return may_jump || returns_at_end || clauses > 0; }
};

BranchWalk WalkBranchWords(std::string_view code) {
  BranchWalk walk;
  ForEachBranchWord(code, [&](size_t i, int w) {
    const size_t end = i + kBranchWords[static_cast<size_t>(w)].size();
    // At the end of the line, a RETURN has no word behind it to take for its target.
    if ((kReturnWords >> w & 1u) != 0 && EndsLine(code, end)) {
      walk.returns_at_end = true;
      return true;
    }
    if ((kClauseWords >> w & 1u) == 0 || walk.clauses == walk.clause_ends.size()) {
      walk.may_jump = true;
      return false;
    }
    walk.clause_ends[walk.clauses++] = end;
    return true;
  });
  return walk;
}

// The label search takes up a line only when it starts with a number, holds a ":" or
// holds a branch word (`branches`). Compression adds none of these and joins no
// letters, so a code without them is passed over before it is compressed.
bool MayHoldLabels(std::string_view code, const BranchWalk& branches) {
  // Past the characters LeadingValue skips, in a plain walk.
  size_t first = 0;
  while (first < code.size() && (code[first] == ' ' || code[first] == '\t' || code[first] == '\n'))
    ++first;
  if (first < code.size() && Contains("0123456789.+-&", code[first])) return true;
  return branches.Any() || Contains(code, ':');
}

// Nothing in the line is collected: it starts with its own number or a plain name,
// and its only branch words are THENs and ELSEs that open statements and RETURNs that
// end the line. Told from the code as it stands, since spacing adds no branch word
// and keeps words apart.
bool JumpsNowhere(std::string_view code, bool own_number, const BranchWalk& branches) {
  if (branches.may_jump) return false;
  if (!own_number && !StartsWithPlainName(code)) return false;
  for (size_t k = 0; k < branches.clauses; ++k)
    if (!OpensStatement(code, branches.clause_ends[k])) return false;
  return true;
}

constexpr CharSet kLettersAndDigits(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");

// The code of a line read word by word, for the shapes the quick label search knows.
// Spacing makes one blank of a blank run between two words and drops those beside an
// operator or separator: the reader takes any blank run there. Keywords are matched
// in any letter case, as the scan matches them.
struct ShapeReader {
  std::string_view s;
  size_t i = 0;
  // Where the PRINT text of the line stands, quotes and all; empty when it has none.
  size_t text_start = 0;
  size_t text_end = 0;

  bool Done() const { return i == s.size(); }
  char Next() const { return i < s.size() ? s[i] : '\0'; }
  // The keyword stands next, and is left there.
  bool At(std::string_view upper) const { return EqualsFolded(s.substr(i, upper.size()), upper); }
  bool Take(std::string_view upper) {
    if (!At(upper)) return false;
    i += upper.size();
    return true;
  }
  bool TakeChar(char c) {
    if (Next() != c) return false;
    ++i;
    return true;
  }
  // One blank or more between two words.
  bool Blank() {
    if (Next() != ' ') return false;
    Gap();
    return true;
  }
  // Blanks beside an operator or separator.
  void Gap() {
    while (i < s.size() && s[i] == ' ') ++i;
  }
  // A run of letters and digits; the grammar then wants a character that ends the
  // scan's words too (a blank, an operator or a separator).
  std::string_view Word() {
    const size_t start = i;
    while (i < s.size() && kLettersAndDigits.Has(s[i])) ++i;
    return s.substr(start, i - start);
  }
};

bool IsBranchWord(std::string_view word) {
  // No branch word begins another: the one that starts the word must be all of it.
  // Most words fail on their first two letters.
  if (word.size() < kShortestBranchWord || !MayStartBranchWord(word, 0)) return false;
  const int w = BranchWordAt(word, 0);
  return w >= 0 && kBranchWords[static_cast<size_t>(w)].size() == word.size();
}

bool IsDigits(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word)
    if (!IsDigit(c)) return false;
  return true;
}

// A name the scan reads as one word and that makes no jump position of the word
// behind it; nor is it a REM, which spacing turns into a remark. The scan parts
// "DATA" from a name and drops all after it.
bool IsPlainName(std::string_view word) {
  return !word.empty() && IsAsciiLetter(word[0]) && !IsBranchWord(word) &&
         !EqualsFolded(word, "REM") && !HoldsData(word);
}

// A line number short enough to be summed exactly; other numbers go to the scan.
bool IsShortNumber(std::string_view word) {
  return IsDigits(word) && word.size() <= 9;
}

bool IsZeroDigits(std::string_view digits) {
  return digits.find_first_not_of('0') == std::string_view::npos;
}

// How a word after a branch word is told a jump target.
enum class TargetRule {
  kJump,    // after GOTO or GOSUB: any word not computed with
  kClause,  // after THEN or ELSE, ending its clause: no keyword either
  kListed,  // an item of an ON list: any item but line 0
};

struct QuickTarget {
  std::string_view word;
  TargetRule rule;
};

struct QuickShape {
  std::array<QuickTarget, 8> targets{};
  size_t count = 0;
  bool Add(std::string_view word, TargetRule rule) {
    if (count == targets.size()) return false;
    targets[count++] = {word, rule};
    return true;
  }
};

bool ReadTarget(ShapeReader& r, TargetRule rule, QuickShape& shape) {
  std::string_view word = r.Word();
  if (!IsShortNumber(word) && !IsPlainName(word)) return false;
  return shape.Add(word, rule);
}

// «A op B» with op one of = < > <= >= <>, written without a blank inside.
bool ReadCondition(ShapeReader& r) {
  std::string_view left = r.Word();
  if (!IsDigits(left) && !IsPlainName(left)) return false;
  r.Gap();
  if (r.TakeChar('<')) {
    if (!r.TakeChar('>')) r.TakeChar('=');
  } else if (r.TakeChar('>')) {
    r.TakeChar('=');
  } else if (!r.TakeChar('=')) {
    return false;
  }
  r.Gap();
  std::string_view right = r.Word();
  return IsDigits(right) || IsPlainName(right);
}

bool ReadJump(ShapeReader& r, QuickShape& shape) {
  return (r.Take("GOTO") || r.Take("GOSUB")) && r.Blank() &&
         ReadTarget(r, TargetRule::kJump, shape);
}

// «PRINT "text"[;name]:GOTO target» after THEN. Spacing leaves it as it is but for
// its blanks: the text has its blank in front and a separator behind, and the name
// starts no ELSE that it would part from the ";".
bool ReadPrintClause(ShapeReader& r, QuickShape& shape) {
  if (!r.Take("PRINT") || !r.Blank() || r.Next() != '"') return false;
  const size_t close = r.s.find('"', r.i + 1);
  if (close == std::string_view::npos) return false;
  // A "," in the text would have the scan look for an ON list in it.
  if (r.s.substr(r.i, close - r.i).find(',') != std::string_view::npos) return false;
  r.text_start = r.i;
  r.text_end = close + 1;
  r.i = close + 1;
  r.Gap();
  if (r.TakeChar(';')) {
    r.Gap();
    std::string_view name = r.Word();
    if (!IsPlainName(name) || EqualsFolded(name.substr(0, 4), "ELSE")) return false;
    r.Gap();
  }
  if (!r.TakeChar(':')) return false;
  r.Gap();
  return ReadJump(r, shape);
}

// A clause after THEN or ELSE: a target, GOTO or GOSUB and a target, or (after THEN
// only) a PRINT clause, which must end the line: `last` is set then.
bool ReadClause(ShapeReader& r, QuickShape& shape, bool* last) {
  if (r.At("GOTO") || r.At("GOSUB")) return ReadJump(r, shape);
  if (r.At("PRINT")) {
    *last = true;
    return ReadPrintClause(r, shape);
  }
  return ReadTarget(r, TargetRule::kClause, shape);
}

// «ON name GOTO list» or «ON name GOSUB list»: targets parted by ",".
bool ReadOnList(ShapeReader& r, QuickShape& shape) {
  std::string_view selector = r.Word();
  if (!IsPlainName(selector) || !r.Blank() || (!r.Take("GOTO") && !r.Take("GOSUB")) || !r.Blank())
    return false;
  do {
    r.Gap();
    std::string_view word = r.Word();
    // The scan marks every word that equals an item, the selector and the keywords
    // too; a name item that could be one of them is left to it.
    if (!IsShortNumber(word) &&
        (!IsPlainName(word) || word == selector || EqualsFolded(word, "ON")))
      return false;
    if (!shape.Add(word, TargetRule::kListed)) return false;
    r.Gap();
  } while (r.TakeChar(','));
  // A single target has no list: the scan takes it as the word after GOTO.
  if (shape.count == 1) shape.targets[0].rule = TargetRule::kJump;
  return r.Done();
}

// Reads the code of a line of a shape the quick label search knows, after the line's
// own number (a short one other than 0) if it has one:
//   ON name GOTO|GOSUB target, target...
//   IF a op b THEN clause [ELSE clause]
//   ELSEIF a op b THEN
// The scan gives the compressed line no label but its own number and the targets
// `shape` holds, each by its rule. False for any other line.
bool ReadQuickShape(ShapeReader& r, QuickShape& shape) {
  std::string_view code = r.s;
  // In a long line the scan asks its operand question otherwise. Spacing keeps a last
  // character that is a letter or digit as it is, and so reads the shapes as their
  // blanks alone.
  if (code.size() > 500 || code.empty() || (!IsAsciiLetter(code.back()) && !IsDigit(code.back())))
    return false;
  if (IsDigit(code[0])) {
    std::string_view number = r.Word();
    if (!IsShortNumber(number) || IsZeroDigits(number) || !r.Blank()) return false;
  }
  if (r.Take("ON")) return r.Blank() && ReadOnList(r, shape);
  if (r.Take("ELSEIF"))
    return r.Blank() && ReadCondition(r) && r.Blank() && r.Take("THEN") && r.Done();
  if (!r.Take("IF") || !r.Blank() || !ReadCondition(r) || !r.Blank() || !r.Take("THEN") ||
      !r.Blank())
    return false;
  bool last = false;
  if (!ReadClause(r, shape, &last)) return false;
  if (!last && r.Blank() && (!r.Take("ELSE") || !r.Blank() || !ReadClause(r, shape, &last)))
    return false;
  return r.Done();
}

// The characters behind a word that make it computed with or assigned to.
constexpr CharSet kOperandMarks("=+-\\*^");

// The word stands somewhere in the compressed line, in the PRINT text too, directly
// before one of kOperandMarks: the scan takes it for no jump target then. Spacing
// drops the blanks in front of a mark, but not in the text.
bool StandsBeforeOperandMark(const ShapeReader& r, std::string_view word) {
  std::string_view code = r.s;
  for (size_t at = code.find(word); at != std::string_view::npos; at = code.find(word, at + 1)) {
    size_t end = at + word.size();
    if (end <= r.text_start || end >= r.text_end)
      while (end < code.size() && code[end] == ' ') ++end;
    if (end < code.size() && kOperandMarks.Has(code[end])) return true;
  }
  return false;
}

bool IsQuickTarget(const ShapeReader& r, const QuickTarget& target) {
  std::string_view word = target.word;
  // A target is a short number or a name, told apart by its first character.
  const bool number = IsDigit(word[0]);
  if (number && IsZeroDigits(word)) return false;
  if (target.rule == TargetRule::kListed) return true;
  // No keyword is a number.
  if (target.rule == TargetRule::kClause && !number && Keywords().HoldsAnyForm(word)) return false;
  return !StandsBeforeOperandMark(r, word);
}

// The label search of a line of a shape ReadQuickShape knows, without spacing or
// scanning it: its targets are collected in their order. False, with nothing
// collected, for any other line.
bool SearchQuickShape(Pass1& pass, std::string_view code) {
  ShapeReader r{code};
  QuickShape shape;
  if (!ReadQuickShape(r, shape)) return false;
  for (size_t k = 0; k < shape.count; ++k)
    if (IsQuickTarget(r, shape.targets[k]))
      AddFoldedLabel(pass, FoldedLabel(pass, shape.targets[k].word), false);
  return true;
}

// The two characters that tell whether a line needs a closer look: a "$" for an
// include line, an apostrophe for a remark.
struct LineMarks {
  bool dollar = false;
  bool apostrophe = false;
};

// Both marks from one look over the line, sixteen characters at a time where it is
// long enough, instead of a search for each.
LineMarks MarksOf(std::string_view line) {
#if defined(__SSE2__)
  if (line.size() >= 16) {
    const __m128i dollar = _mm_set1_epi8('$');
    const __m128i apostrophe = _mm_set1_epi8('\'');
    unsigned dollars = 0;
    unsigned apostrophes = 0;
    // The last block is the line's last sixteen characters, read again in part.
    for (size_t i = 0; i < line.size(); i += 16) {
      const size_t at = std::min(i, line.size() - 16);
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at));
      dollars |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, dollar)));
      apostrophes |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, apostrophe)));
    }
    return {dollars != 0, apostrophes != 0};
  }
#endif
  return {Contains(line, '$'), Contains(line, '\'')};
}

// The line without its remark; most lines hold no apostrophe and are all code.
std::string_view CodeOf(const std::string& joined, const LineMarks& marks) {
  if (!marks.apostrophe) return joined;
  Remark remark;
  return SplitRemark(joined, &remark);
}

// The line is its own number, blanks and a remark («100 ' note»): its code, the number
// alone, holds no label, so its remark need not be split off to tell so.
bool IsNumberAndRemark(std::string_view line) {
  if (!StartsWithOwnNumber(line)) return false;
  size_t i = 0;
  while (i < line.size() && IsDigit(line[i])) ++i;
  while (i < line.size() && line[i] == ' ') ++i;
  return i < line.size() && line[i] == '\'';
}

void ScanLogicalLine(Pass1& pass, const std::string& joined) {
  Run& run = pass.run;
  const LineMarks marks = MarksOf(joined);
  // IsIncludeLine asks for a "$" first: a line without one is told here.
  if (marks.dollar && IsIncludeLine(joined)) {
    std::string names = ScanIncludeFile(run, UpperCase(joined));
    TokenCursor words(names);
    while (!words.Empty()) run.SubFnNames.Add(words.Next(" "));
  }
  if (marks.apostrophe && IsNumberAndRemark(joined)) return;
  std::string_view code = CodeOf(joined, marks);
  // Asked first here, so that most lines make no empty name.
  if (MayNameRoutine(code)) AddRoutineName(run, SourceRoutineName(code));
  std::string_view lone_label = LoneLabelName(code);
  if (!lone_label.empty()) {
    AddFoldedLabel(pass, FoldedLabel(pass, lone_label), true);
    return;
  }
  bool own_number = false;  // StartsWithOwnNumber(code)
  std::string_view jump_target = LoneJumpTarget(code, &own_number);
  if (!jump_target.empty()) {
    AddFoldedLabel(pass, FoldedLabel(pass, jump_target), false);
    return;
  }
  const BranchWalk branches = WalkBranchWords(code);
  if (!MayHoldLabels(code, branches) || JumpsNowhere(code, own_number, branches)) return;
  if (SearchQuickShape(pass, code)) return;
  std::string line = SpaceOperators(code);
  std::string_view trimmed = TrimmedView(line);
  if (trimmed.empty() || trimmed[0] == '\'') return;
  SearchLabels(pass, std::move(line), LeadingValue(joined));
}

// The walk of DropRoutineNames would give the label list back as it is: its entries
// are parted by one blank each, none is empty or holds a quote, which the walk reads
// otherwise, and no routine is among them but as a lone label. Most programs' lists
// are so, and are then not walked.
bool KeepsAllLabels(const Pass1& pass, const NameSet& routines) {
  const NameList& labels = pass.run.LabelNames;
  std::string_view text = labels.Text();
  if ((!text.empty() && text[0] == ' ') || Contains(text, "  ") || Contains(text, '"'))
    return false;
  for (const std::string& routine : routines)
    if (labels.Holds(routine) && !pass.lone_labels.Holds(routine)) return false;
  return true;
}

// A name that a routine of the program has is a call where it stands after THEN or
// ELSE, not a label, unless it also stands alone on a line as a label.
void DropRoutineNames(Pass1& pass) {
  Run& run = pass.run;
  NameSet routines;
  TokenCursor names(run.SubFnNames.Text());
  while (!names.Empty()) routines.insert(RemoveChars(names.Next(kBlank), "()$%&!#@"));
  if (KeepsAllLabels(pass, routines)) return;
  std::string kept;
  kept.reserve(run.LabelNames.Text().size());
  TokenCursor labels(run.LabelNames.Text());
  while (!labels.Empty()) {
    std::string_view label = labels.Next(kBlank);
    if (label.empty()) continue;
    if (!routines.empty() && routines.contains(label) && !pass.lone_labels.Holds(label)) continue;
    kept += label;
    kept += ' ';
  }
  // Most programs drop no label: the list is then the same text, and its index holds.
  if (kept != run.LabelNames.Text()) run.LabelNames.SetText(std::move(kept));
}

}  // namespace

PassResult RunPass1(Run& run, LineReader& source) {
  Pass1 pass{run, {}, {}};
  BeginPass(run, kPassLabel, kComment, static_cast<long long>(source.Size()));
  LineJoiner joiner;
  PassResult result =
      ReadLogicalLines(run, source, EscPoll::kBeforeCounting, joiner, [&](std::string& line) {
        ScanLogicalLine(pass, line);
        return true;
      });
  if (result.end != PassEnd::kDone) return result;
  DropRoutineNames(pass);
  EndPass(run);
  run.LabelNames.PrependBlank();
  return PassResult::Done();
}

}  // namespace quillo
