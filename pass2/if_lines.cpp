#include "pass2/if_lines.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lines/line_helpers.h"
#include "lines/text.h"
#include "pass2/words.h"

namespace quillo {

namespace {

constexpr size_t kNone = std::string::npos;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool OnlyBlanks(std::string_view s, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (!IsBlank(s[i])) return false;
  return true;
}

size_t SkipBlanks(std::string_view s, size_t i) {
  while (i < s.size() && IsBlank(s[i])) ++i;
  return i;
}

// Past the blanks after THEN or ELSE, and past a ":" there: «THEN : PSET» would open a
// block that nothing closes.
size_t SkipColon(const IfText& t, size_t i) {
  i = SkipBlanks(t.mask, i);
  if (i < t.mask.size() && t.mask[i] == ':') i = SkipBlanks(t.mask, i + 1);
  return i;
}

// The text from `from` to `to` without its trailing blanks. A view: the clause takes
// it into its own room, which serves every clause of the line.
std::string_view Slice(const IfText& t, size_t from, size_t to) {
  return TrimRight(std::string_view(t.text).substr(from, to - from));
}

bool StartsWholePiece(std::string_view rest) {
  return (!rest.empty() && rest[0] == '\'') || EqualsFolded(rest.substr(0, 4), "DATA");
}

// IF … THEN (or ELSEIF … THEN) up to the THEN marker `then`, the blank before THEN
// written whatever stood there.
void TakeHead(IfText& t, size_t pos, const IfMarker& then, bool else_if, Clause* c) {
  std::string_view before = Slice(t, pos, then.pos);
  c->text.assign(before);
  if (!before.empty()) c->text += ' ';
  c->text.append(t.text, then.pos, 4);
  size_t rest = SkipColon(t, then.pos + 4);
  // Simple: the rest holds no ":" and no further marker, and the head is no ELSEIF.
  // Only the head of the last marker gets to the search for a ":", once a line.
  auto before_rest = [rest](size_t at) { return at == kNone || at < rest; };
  if (!else_if && before_rest(t.last_word_marker) && t.mask.find(':', rest) == kNone) {
    c->rest.assign(TrimmedView(std::string_view(t.text).substr(rest)));
    c->kind = c->rest.empty() ? ClauseKind::kIfHead : ClauseKind::kSimpleIf;
    t.pos = t.text.size();
  } else {
    c->kind = else_if ? ClauseKind::kElseIfHead : ClauseKind::kIfHead;
    t.pos = rest;
  }
}

bool IsBareWord(std::string_view s) {
  // A set looked up per character: find_first_of searches the set for each one.
  static constexpr CharSet kBreaks(" \t:");
  return !s.empty() && std::none_of(s.begin(), s.end(), [](char c) { return kBreaks.Has(c); });
}

bool NeedsGoto(std::string_view word, bool alone, const IfLineRules& rules) {
  return IsBareWord(word) && rules.is_jump_target && rules.is_jump_target(word, alone);
}

// The statements of a line as they are written. Each is put into a string the list
// holds from an earlier line where it can, so that the strings keep their room.
class StatementList {
 public:
  explicit StatementList(std::vector<std::string>* out) : out_(*out) {}
  // The strings past the line's statements are dropped.
  ~StatementList() { out_.resize(size_); }

  std::string& Add(std::string_view text) {
    if (size_ == out_.size()) out_.emplace_back();
    std::string& statement = out_[size_++];
    statement.assign(text);
    return statement;
  }
  size_t size() const { return size_; }
  std::string& operator[](size_t i) { return out_[i]; }

 private:
  std::vector<std::string>& out_;
  size_t size_ = 0;
};

void AddStatements(const Clause& c, bool clause_start, const IfLineRules& rules,
                   StatementList& out) {
  if (TrimmedView(c.text).empty()) return;
  size_t first = out.size();
  // The mask holds a ":" only where the text does.
  if (Contains(c.text, ':') && Contains(CodeMask(c.text), ':')) {
    TokenCursor statements(c.text);
    static constexpr CharSet kColon(":");  // a set made once, not at every statement
    while (!statements.Empty()) out.Add(statements.Next(kColon));
  } else {
    out.Add(c.text);
  }
  if (!clause_start) return;
  bool alone = out.size() == first + 1 && c.ends_clause;
  std::string& statement = out[first];
  TrimBlanksInPlace(&statement);
  if (NeedsGoto(statement, alone, rules)) statement.insert(0, rules.goto_text);
}

// A word of the mask starts at `begin`: nothing of a name stands before it.
bool StartsWord(std::string_view mask, size_t begin) {
  return begin == 0 || !kWordChars.Has(mask[begin - 1]);
}

// THEN, ELSE or ELSEIF at `begin` is a word of its own, as NextWord reads the mask: it
// starts a word, or follows a number written against it («1THEN»).
bool StartsMarkerWord(std::string_view mask, size_t begin) {
  if (StartsWord(mask, begin)) return true;
  size_t run = begin;
  while (run > 0 && kWordChars.Has(mask[run - 1])) --run;
  if (!IsDigit(mask[run])) return false;
  for (size_t k = run; k < begin; ++k)
    if (!IsDigit(mask[k]) && mask[k] != '.') return false;
  return true;
}

// The ELSE at `begin` is the ELSE of CASE ELSE, which marks no IF clause: the word
// before it, with only blanks between, is CASE.
bool IsCaseElse(std::string_view mask, size_t begin) {
  size_t end = begin;
  while (end > 0 && IsBlank(mask[end - 1])) --end;
  return end < begin && end >= 4 && mask.substr(end - 4, 4) == "CASE" && StartsWord(mask, end - 4);
}

#if defined(__SSE2__)
// Bit k: the word, given in lower-case letters, stands at p + k in any case, for the
// sixteen places from p. Setting bit 5 folds A-Z, and nothing else, onto a-z.
unsigned FoldedWordBits(const char* p, std::string_view word) {
  __m128i hits = _mm_set1_epi8(-1);
  for (size_t k = 0; k < word.size(); ++k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    hits = _mm_and_si128(
        hits, _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), _mm_set1_epi8(word[k])));
  }
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

// Walks the line sixteen places at a time: `bits_of` tells the places of a block that
// start a match of `reach` characters, and `found` is asked of each, left to right,
// until it says yes. The line holds at least `reach` + 15 characters.
template <typename BitsOf, typename Found>
bool AnyMatchBySixteen(std::string_view line, size_t reach, BitsOf bits_of, Found found) {
  const size_t last_block = line.size() - reach - 15;
  for (size_t i = 0; i <= line.size() - reach; i += 16) {
    // A block that would run past the line is read as its last sixteen places, and its
    // bits are moved down so that bit 0 stands for place i again.
    const size_t at = std::min(i, last_block);
    for (unsigned bits = bits_of(line.data() + at) >> (i - at); bits != 0; bits &= bits - 1)
      if (found(i + static_cast<size_t>(__builtin_ctz(bits)))) return true;
  }
  return false;
}
#endif

// The ELSE at `at` has blanks and IF in any case behind it.
bool ElseIfAt(std::string_view line, size_t at) {
  size_t next = SkipBlanks(line, at + 4);
  return next > at + 4 && EqualsFolded(line.substr(next, 2), "IF");
}

// The line may hold ELSE, blanks, IF in any case: only then can JoinElseIf change it.
// The mask keeps every character in place, so what it holds the line holds too.
bool MayHoldElseIf(std::string_view line) {
#if defined(__SSE2__)
  if (line.size() >= 19)
    return AnyMatchBySixteen(
        line, 4, [](const char* p) { return FoldedWordBits(p, "else"); },
        [line](size_t at) { return ElseIfAt(line, at); });
#endif
  for (size_t at = FindFolded(line, "ELSE"); at != kNone;) {
    if (ElseIfAt(line, at)) return true;
    size_t later = FindFolded(line.substr(at + 1), "ELSE");
    at = later == kNone ? kNone : at + 1 + later;
  }
  return false;
}

// The text holds "HEN" or "LSE" in any case, the tails of THEN and ELSE (and ELSEIF).
bool HoldsThenOrElseTail(std::string_view line) {
#if defined(__SSE2__)
  // The two words read the same three blocks of characters.
  if (line.size() >= 18)
    return AnyMatchBySixteen(
        line, 3, [](const char* p) { return FoldedWordBits(p, "hen") | FoldedWordBits(p, "lse"); },
        [](size_t) { return true; });
  // A shorter line is read from a copy with zeros behind it, which fold onto no letter.
  if (line.size() < 3) return false;
  char padded[32] = {};
  std::copy(line.begin(), line.end(), padded);
  return (FoldedWordBits(padded, "hen") | FoldedWordBits(padded, "lse")) != 0;
#else
  // H and L start fewer places in a line than T and E. One walk looks for both.
  static constexpr CharSet kTailStarts("HhLl");
  for (size_t i = 0; i + 3 <= line.size(); ++i) {
    if (!kTailStarts.Has(line[i])) continue;
    std::string_view tail = line.substr(i, 3);
    if (EqualsFolded(tail, "HEN") || EqualsFolded(tail, "LSE")) return true;
  }
  return false;
#endif
}

#if defined(__SSE2__)
// Bit k: p[k] is N, E or F and p[k + 1] no name character, for the sixteen places
// from p.
unsigned MarkerEndBits(const char* p) {
  const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
  auto is = [](__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
  const __m128i last_letter =
      _mm_or_si128(_mm_or_si128(is(here, 'N'), is(here, 'E')), is(here, 'F'));
  const __m128i name_next = WordCharBytes(next);
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(name_next, last_letter)));
}
#endif

// Visits, left to right, the last character of every word of the mask that ends in N,
// E or F, the last letters of THEN, ELSE, ELSEIF and IF.
template <typename Visit>
void ForEachMarkerEnd(std::string& mask, Visit&& visit) {
  const size_t n = mask.size();
#if defined(__SSE2__)
  // Read sixteen places at a time, and the place after each: for the walk the mask has
  // masked room behind its end, which also ends every word.
  mask.append(17, kMask);
  for (size_t i = 0; i < n; i += 16)
    for (unsigned bits = MarkerEndBits(mask.data() + i); bits != 0; bits &= bits - 1)
      visit(i + static_cast<size_t>(__builtin_ctz(bits)));
  mask.resize(n);
#else
  static constexpr CharSet kLastLetters("NEF");
  for (size_t i = 0; i < n; ++i)
    if (kLastLetters.Has(mask[i]) && (i + 1 == n || !kWordChars.Has(mask[i + 1]))) visit(i);
#endif
}

// The last line IsIfLine scanned: the IF line it finds is cut next, most often as it
// stands, and its mask and markers need not be made twice.
IfText& LastScan() {
  static IfText last;
  return last;
}

}  // namespace

IfText ScanIfText(std::string line) {
  IfText t;
  t.text = std::move(line);
  ScanIfText(&t);
  return t;
}

void ScanIfText(IfText* scanned) {
  IfText& t = *scanned;
  t.markers.clear();
  t.last_word_marker = kNone;
  t.then_at_end = false;
  t.pos = 0;
  t.next_marker = 0;
  UpperMask(t.text, true, &t.mask);
  // During the walk the mask has room behind its end; the visit reads only before it.
  const std::string& m = t.mask;
  size_t last_then_end = kNone;
  // Every marker word ends in N, E or F: only the words that do are read, from their end.
  ForEachMarkerEnd(t.mask, [&](size_t last) {
    const size_t end = last + 1;
    auto word_at = [&](std::string_view word) {
      return end >= word.size() && m.compare(end - word.size(), word.size(), word) == 0;
    };
    auto add = [&](IfMarker::Kind kind, size_t begin) {
      t.markers.push_back({kind, begin});
      t.last_word_marker = begin;
    };
    if (m[last] == 'N') {
      if (word_at("THEN") && StartsMarkerWord(m, end - 4)) {
        add(IfMarker::kThen, end - 4);
        last_then_end = end;
      }
    } else if (m[last] == 'E') {
      if (word_at("ELSE") && StartsMarkerWord(m, end - 4) && !IsCaseElse(m, end - 4))
        add(IfMarker::kElse, end - 4);
    } else if (word_at("ELSEIF") && StartsMarkerWord(m, end - 6)) {
      add(IfMarker::kElseIf, end - 6);
    } else if (word_at("IF") && StartsWord(m, end - 2)) {
      size_t j = end - 2;
      while (j > 0 && IsBlank(m[j - 1])) --j;
      if (j > 0 && m[j - 1] == ':') t.markers.push_back({IfMarker::kColonIf, j - 1});
    }
  });
  // The line ends with THEN when a THEN ends at its last character that is no blank.
  const size_t last_char = m.find_last_not_of(" \t");
  t.then_at_end = last_char != kNone && last_then_end == last_char + 1;
}

bool IsIfLine(std::string_view line) {
  // Without THEN or ELSE (ELSEIF included) anywhere in the text no marker can be found;
  // the scan decides for the lines that hold one.
  if (!HoldsThenOrElseTail(line)) return false;
  IfText& t = LastScan();
  t.text.assign(line);
  ScanIfText(&t);
  return t.last_word_marker != kNone;
}

std::string JoinElseIf(std::string_view line) {
  std::string out;
  JoinElseIf(line, &out);
  return out;
}

void JoinElseIf(std::string_view line, std::string* joined) {
  if (!MayHoldElseIf(line)) {
    joined->assign(line);
    return;
  }
  const std::string mask = UpperMask(line, false);
  std::string& out = *joined;
  out.clear();
  size_t from = 0;
  WordSpan previous;
  bool after_else = false;
  ForEachWord(mask, [&](WordSpan w) {
    if (after_else && WordIs(mask, w, "IF") && w.begin > previous.end &&
        OnlyBlanks(mask, previous.end, w.begin)) {
      out.append(line, from, previous.begin - from);
      out += "ELSEIF";
      from = w.end;
      after_else = false;
      return;
    }
    previous = w;
    after_else = WordIs(mask, w, "ELSE");
  });
  out.append(line, from, std::string_view::npos);
}

bool SplitIfClause(IfText& t, Clause* c) {
  const size_t n = t.text.size();
  const size_t pos = SkipBlanks(t.text, t.pos);
  if (pos >= n) return false;
  while (t.next_marker < t.markers.size() && t.markers[t.next_marker].pos < pos) ++t.next_marker;
  // The clause's strings keep their room for the next piece.
  c->kind = ClauseKind::kStatements;
  c->text.clear();
  c->rest.clear();
  c->ends_clause = true;
  if (StartsWholePiece(std::string_view(t.text).substr(pos)) || t.next_marker == t.markers.size()) {
    c->text.assign(Slice(t, pos, n));
    t.pos = n;
    return true;
  }
  const IfMarker& m = t.markers[t.next_marker];
  const bool else_word = m.kind == IfMarker::kElse || m.kind == IfMarker::kElseIf;
  if (m.kind == IfMarker::kColonIf) {
    c->text.assign(Slice(t, pos, m.pos));
    c->ends_clause = false;
    t.pos = m.pos + 1;
  } else if (else_word && m.pos > pos) {
    c->text.assign(Slice(t, pos, m.pos));
    t.pos = m.pos;
  } else if (m.kind == IfMarker::kElse) {
    c->kind = ClauseKind::kElse;
    c->text.assign(t.text, m.pos, 4);
    t.pos = SkipColon(t, m.pos + 4);
  } else if (m.kind == IfMarker::kElseIf) {
    size_t after = t.next_marker + 1;
    if (after < t.markers.size() && t.markers[after].kind == IfMarker::kThen) {
      TakeHead(t, pos, t.markers[after], true, c);
    } else {
      size_t end = after < t.markers.size() ? t.markers[after].pos : n;
      c->kind = ClauseKind::kElseIfHead;
      c->text.assign(Slice(t, pos, end));
      t.pos = end;
    }
  } else {
    TakeHead(t, pos, m, false, c);
  }
  return true;
}

std::vector<std::string> IfLineStatements(std::string_view line, const IfLineRules& rules,
                                          bool then_remark) {
  std::vector<std::string> out;
  IfLineStatements(line, rules, then_remark, &out);
  return out;
}

void IfLineStatements(std::string_view line, const IfLineRules& rules, bool then_remark,
                      std::vector<std::string>* statements) {
  StatementList out(statements);
  std::string_view trimmed = TrimmedView(line);
  if (StartsWholePiece(trimmed)) {
    AddStatements(Clause{ClauseKind::kStatements, std::string(trimmed), "", true}, false, rules,
                  out);
    return;
  }
  // The line as cut: its room serves every IF line. Most often IsIfLine has just
  // scanned it, and only the cutting starts anew.
  static std::string joined;
  JoinElseIf(trimmed, &joined);
  IfText& t = LastScan();
  if (joined == t.text) {
    t.pos = 0;
    t.next_marker = 0;
  } else {
    t.text.swap(joined);
    ScanIfText(&t);
  }
  // The IFs of this line whose blocks are open, innermost last; true once their ELSE
  // has come, so that the next ELSE or ELSEIF belongs further out. Its room, and the
  // clause's, serve every IF line.
  static std::vector<bool> open;
  open.clear();
  auto close_completed = [&] {
    while (!open.empty() && open.back()) {
      out.Add("END IF");
      open.pop_back();
    }
  };
  bool clause_start = false;  // the next piece follows THEN or ELSE
  static Clause c;
  while (SplitIfClause(t, &c)) {
    switch (c.kind) {
      case ClauseKind::kIfHead:
        out.Add(c.text);
        open.push_back(false);
        clause_start = true;
        break;
      case ClauseKind::kElseIfHead:
        close_completed();
        out.Add(c.text);
        clause_start = true;
        break;
      case ClauseKind::kElse:
        close_completed();
        if (!open.empty()) open.back() = true;
        out.Add(c.text);
        clause_start = true;
        break;
      case ClauseKind::kSimpleIf: {
        // The head, a blank, and the statement with the GOTO it may need.
        std::string& simple = out.Add(c.text);
        simple += ' ';
        if (NeedsGoto(c.rest, true, rules)) simple += rules.goto_text;
        simple += c.rest;
        clause_start = false;
        break;
      }
      case ClauseKind::kStatements:
        if (TrimmedView(c.text).empty()) break;
        AddStatements(c, clause_start, rules, out);
        clause_start = false;
        break;
    }
  }
  // A line that ends with THEN leaves its blocks open: later lines close them.
  if (!t.then_at_end || then_remark)
    for (size_t k = 0; k < open.size(); ++k) out.Add("END IF");
}

}  // namespace quillo
