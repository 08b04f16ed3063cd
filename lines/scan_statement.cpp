#include "lines/scan_statement.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lines/keyword_list.h"
#include "lines/labels.h"
#include "lines/line_helpers.h"
#include "lines/text.h"

namespace quillo {

namespace {

// A word directly followed by one of these is computed with or assigned to.
constexpr std::string_view kOperandMarks = "=+-\\*^";
constexpr CharSet kOperandMarkSet(kOperandMarks);
// Characters that no label holds.
constexpr CharSet kNoLabelChars("$%&!#()");

// The word that opened the jump position, by the rule its target follows.
enum class Branch {
  kNone,
  kJump,    // GOTO, GOSUB: whatever word follows
  kClause,  // THEN, ELSE: a word that ends its clause
  kReturn,  // RETURN, RESUME, RESTORE
};

Branch BranchOf(std::string_view word) {
  // Every branch word has four to seven letters and starts with G, T, E or R.
  if (word.size() < 4 || word.size() > 7) return Branch::kNone;
  char first = UpperChar(word[0]);
  if (first != 'G' && first != 'T' && first != 'E' && first != 'R') return Branch::kNone;
  if (EqualsFolded(word, "GOTO") || EqualsFolded(word, "GOSUB")) return Branch::kJump;
  if (EqualsFolded(word, "THEN") || EqualsFolded(word, "ELSE")) return Branch::kClause;
  if (EqualsFolded(word, "RETURN") || EqualsFolded(word, "RESUME") || EqualsFolded(word, "RESTORE"))
    return Branch::kReturn;
  return Branch::kNone;
}

// One word of the statement once literals, operators and the remark are gone.
struct Word {
  size_t start = 0;  // in Words::text
  size_t size = 0;
  size_t next = 0;  // index in the statement just behind the word's last character
  int colons = 0;   // label marks to append
};

struct Words {
  // The words, single blanks between them, in the first `size` characters of room that
  // only grows, so that it is not cleared for every line.
  std::string room;
  size_t size = 0;
  std::vector<Word> list;
  bool trailing_blank = false;

  std::string_view Text() const { return std::string_view(room.data(), size); }
  std::string_view At(size_t i) const {
    return std::string_view(room.data() + list[i].start, list[i].size);
  }
  // The text has a blank behind word i.
  bool BlankAfter(size_t i) const { return i + 1 < list.size() || trailing_blank; }
};

// The word `word`, made of digits, and the letters at `i` that run into it («1THEN»,
// «100ELSE»): THEN, ELSE or ELSEIF. No name begins with a digit, so the number and
// the keyword are two words, as where a blank parts them.
bool KeywordAgainstNumber(std::string_view t, size_t i, std::string_view word) {
  if (word.empty() || !IsDigit(word[0])) return false;
  for (char c : word)
    if (!IsDigit(c) && c != '.') return false;
  size_t end = i;
  while (end < t.size() && IsNameChar(t[end])) ++end;
  std::string_view tail = t.substr(i, end - i);
  return EqualsFolded(tail, "THEN") || EqualsFolded(tail, "ELSE") || EqualsFolded(tail, "ELSEIF");
}

// Copies the `n` characters at `from` to `to`. Most pieces of a line are a few
// characters: two loads that may overlap copy them without a library call. Inline, as
// every word is copied.
[[gnu::always_inline]] inline void CopyPiece(char* to, const char* from, size_t n) {
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    uint64_t head = 0;
    uint64_t tail = 0;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    uint32_t head = 0;
    uint32_t tail = 0;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// Where the run of word characters that goes on at `i` ends.
size_t EndOfRun(std::string_view t, size_t i) {
  while (i < t.size() && !kScanWordEnds.Has(t[i])) ++i;
  return i;
}

// Puts the run of word characters at `i`, whose word starts with a digit, in pieces,
// parted only where the number runs into THEN or ELSE. Returns where the run ends.
template <typename Put, typename Blank>
size_t PutNumberRun(std::string_view t, size_t i, const Words& words, Put& put, Blank& blank) {
  size_t from = i;
  size_t end = i + 1;
  for (; end < t.size() && !kScanWordEnds.Has(t[end]); ++end) {
    if (!IsDigit(t[end - 1]) || !IsAsciiLetter(t[end])) continue;
    put(t.substr(from, end - from), end);
    from = end;
    if (KeywordAgainstNumber(t, end, words.At(words.list.size() - 1))) blank();
  }
  put(t.substr(from, end - from), end);
  return end;
}

// Literals vanish with their quotes, operators become blanks ("(" becomes "() "), the
// remark is cut, and blank runs shrink to one blank, with none in front. `words` is
// emptied first; its room serves every line.
void SplitWords(std::string_view t, Words& words) {
  words.list.clear();
  words.trailing_blank = false;
  // No character gives more than three of the text (a "(" gives a blank and "()"): the
  // text is written into room of that size, cut to its length at the end, so that the
  // many short pieces are copied without the checks of an append each.
  if (words.room.size() < 3 * t.size()) words.room.resize(3 * t.size());
  char* const text = words.room.data();
  size_t used = 0;
  // A word is at least one character and a separator long.
  if (words.list.capacity() < t.size() / 2 + 2) words.list.reserve(t.size() / 2 + 2);
  bool open = false;
  // Characters of t that end before `end` join the open word.
  auto put = [&](std::string_view piece, size_t end) {
    if (!open) {
      if (!words.list.empty()) text[used++] = ' ';
      words.list.push_back({used, 0, 0, 0});
      open = true;
    }
    CopyPiece(text + used, piece.data(), piece.size());
    used += piece.size();
    words.list.back().size += piece.size();
    words.list.back().next = end;
    words.trailing_blank = false;
  };
  auto blank = [&] {
    open = false;
    if (!words.list.empty()) words.trailing_blank = true;
  };
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (!kScanWordEnds.Has(c)) {
      // Only a word that starts with a digit can be a number running into THEN or
      // ELSE; any other run goes in whole.
      const bool number = IsDigit(open ? text[words.list.back().start] : c);
      size_t end = number ? PutNumberRun(t, i, words, put, blank) : EndOfRun(t, i + 1);
      if (!number) put(t.substr(i, end - i), end);
      i = end - 1;
    } else if (c == ' ') {
      blank();
    } else if (c == '"') {
      // A literal vanishes: the word before it goes on after it.
      i = std::min(t.find('"', i + 1), t.size());
    } else if (c == '\'') {
      break;
    } else {
      if (c == '(') put("()", i + 1);
      blank();
    }
  }
  words.size = used;
}

// The words from word `first` on with their label marks, single blanks between them,
// put in `s`.
void JoinWordsInto(const Words& words, size_t first, std::string& s) {
  s.clear();
  for (size_t i = first; i < words.list.size(); ++i) {
    if (i > first) s += ' ';
    s += words.At(i);
    s.append(static_cast<size_t>(words.list[i].colons), ':');
  }
}

// The token the name pass reads for a word: a text and the label marks behind it, kept
// apart so that most words are judged as views of the word list.
struct Token {
  std::string_view text;
  int colons = 0;
  bool last = false;  // a DATA statement taken whole ends the line's tokens

  bool Empty() const { return text.empty() && colons == 0; }
};

// The token for word i. A word that starts with "DATA" takes the rest of the words
// with it, as the splitter's DATA rule does, joined in `room`.
Token TokenOf(const Words& words, size_t i, std::string& room) {
  std::string_view word = words.At(i);
  if (!StartsWith(word, "DATA")) return {word, words.list[i].colons, false};
  JoinWordsInto(words, i, room);
  return {room, 0, true};
}

// "0", "00", "0.0": a line can neither jump to nor return to line 0.
bool IsZeroNumber(std::string_view s) {
  return IsLineNumber(s) && LeadingValue(s) == 0;
}

// A statement line that opens with a label and its colon («NewGame:LIVES=3»). A
// keyword before the colon is a statement («CLS:PRINT X»). `words` are its words: the
// colon of a label ends the first of them.
bool OpensWithLabel(std::string_view t, const Words& words) {
  if (words.list.empty() || words.list[0].next >= t.size() || t[words.list[0].next] != ':')
    return false;
  if (!IsAsciiLetter(t[0])) return false;
  size_t end = 1;
  while (end < t.size() && IsNameChar(t[end])) ++end;
  return end < t.size() && t[end] == ':' && !Keywords().HoldsAnyForm(t.substr(0, end));
}

// Where the folded text holds `upper` at or after `from`; npos when it does not.
size_t FindFoldedFrom(std::string_view t, std::string_view upper, size_t from) {
  if (from > t.size()) return std::string_view::npos;
  size_t hit = FindFolded(t.substr(from), upper);
  return hit == std::string_view::npos ? hit : from + hit;
}

// Where the word `word` (upper case) next stands in the folded text at or after `from`,
// with no name character before it; npos when it does not.
size_t FindWordFrom(std::string_view t, std::string_view word, size_t from) {
  for (size_t hit = FindFoldedFrom(t, word, from); hit != std::string_view::npos;
       hit = FindFoldedFrom(t, word, hit + 1))
    if (hit == 0 || !IsNameChar(t[hit - 1])) return hit;
  return std::string_view::npos;
}

constexpr CharSet kComma(",");

// The targets of an ON list without a quote, as views of it: split at its commas as a
// TokenCursor splits it, where a "DATA" at the start of an item takes the rest.
void SplitPlainList(std::string_view list, std::vector<std::string_view>& targets) {
  size_t at = 0;
  while (at < list.size()) {
    while (at < list.size() && list[at] == ',') ++at;
    const size_t start = at;
    if (list.substr(start, 4) == "DATA") {
      at = list.size();
    } else {
      while (at < list.size() && list[at] != ',') ++at;
    }
    std::string_view item = TrimmedView(list.substr(start, at - start));
    if (!item.empty() && !IsZeroNumber(item)) targets.push_back(item);
  }
}

// The targets of the list that follows the ON at `on`, as views of `t`: from its GOTO or
// GOSUB to the next ":", when the list has a "," before that. Returns where the list
// ends.
size_t CollectOnList(std::string_view t, size_t on, std::vector<std::string_view>& targets) {
  // The first blank at or after the ON that " GOTO " or " GOSUB " starts at.
  size_t go = t.find(' ', on);
  size_t from = 0;
  for (; go != std::string_view::npos; go = t.find(' ', go + 1)) {
    if (EqualsFolded(t.substr(go, 6), " GOTO ")) {
      from = go + 6;
      break;
    }
    if (EqualsFolded(t.substr(go, 7), " GOSUB ")) {
      from = go + 7;
      break;
    }
  }
  if (go == std::string_view::npos) return t.size();
  size_t colon = std::min(t.find(':', from), t.size());
  size_t comma = t.find(',', from);
  if (comma == std::string_view::npos || colon <= comma) return colon;
  const std::string_view list = TrimmedView(t.substr(from, colon - from));
  if (!Contains(list, '"')) {
    SplitPlainList(list, targets);
    return colon;
  }
  TokenCursor items(list);
  // The cursor reads a copy of the list when it closes an open literal; an item without
  // a quote stands at the same place in the list.
  const char* cursor_text = items.Rest().data();
  while (!items.Empty()) {
    std::string_view item = TrimmedView(items.Next(kComma));
    // No word holds a quote: an item with one marks nothing.
    if (item.empty() || Contains(item, '"') || IsZeroNumber(item)) continue;
    targets.push_back(list.substr(static_cast<size_t>(item.data() - cursor_text), item.size()));
  }
  return colon;
}

// The jump targets of «ON X GOTO 10,20,30» are marked wherever they stand as words, in
// the list and elsewhere in the line. Each ON takes the GOTO or GOSUB that follows it,
// so a jump earlier in the line does not hide the list. `t` is the statement, `words`
// its words; `targets` is room used again from line to line.
void MarkOnListTargets(std::string_view t, Words& words, std::vector<std::string_view>& targets) {
  targets.clear();
  for (size_t on = FindWordFrom(t, "ON ", 0); on != std::string_view::npos;
       on = FindWordFrom(t, "ON ", on + 1))
    on = std::max(on, CollectOnList(t, on, targets));
  if (targets.empty()) return;
  // Most lists have a few targets, and most words differ from each in length: a word is
  // compared with them all, quicker than the targets are sorted. A long list is sorted,
  // so that a line of many words and targets takes no time of their product.
  const bool few = targets.size() <= 16;
  if (!few) std::sort(targets.begin(), targets.end());
  auto is_target = [&](std::string_view word) {
    if (few) return std::find(targets.begin(), targets.end(), word) != targets.end();
    return std::binary_search(targets.begin(), targets.end(), word);
  };
  // The first word has no blank in front of it.
  for (size_t i = 1; i < words.list.size(); ++i)
    if (words.BlankAfter(i) && is_target(words.At(i))) ++words.list[i].colons;
}

// After THEN or ELSE a word is a jump target only when its clause ends with it: nothing,
// ":" or ELSE follows it in the statement.
bool EndsItsClause(std::string_view t, size_t next) {
  while (next < t.size() && (t[next] == ' ' || t[next] == '\t')) ++next;
  if (next == t.size() || t[next] == ':' || t[next] == '\'') return true;
  if (!EqualsFolded(t.substr(next, 4), "ELSE")) return false;
  return next + 4 == t.size() || !IsNameChar(t[next + 4]);
}

// Answers "does the statement hold the word directly followed by one of = + - \\ * ^"
// (is it computed with or assigned to). A short statement is searched for the word. A
// long one, where a search per word would take a time of the words times the length,
// keeps every text that stands before such an operator, back to the blank or operator
// in front of it, written backwards and sorted: a word without blanks and operators
// stands before one exactly when, written backwards, it begins one of them.
class OperandTest {
 public:
  explicit OperandTest(std::string_view t) : t_(t) {}
  bool Holds(std::string_view word);

 private:
  // Longer statements are sorted once instead of searched for every word.
  static constexpr size_t kLongestSearched = 512;

  bool Found(std::string_view word) const;
  void Build();

  std::string_view t_;
  bool built_ = false;
  std::vector<std::string> reversed_;
};

bool OperandTest::Found(std::string_view word) const {
  for (size_t at = t_.find(word); at != std::string_view::npos; at = t_.find(word, at + 1)) {
    size_t end = at + word.size();
    if (end < t_.size() && kOperandMarkSet.Has(t_[end])) return true;
  }
  return false;
}

void OperandTest::Build() {
  size_t start = 0;
  for (size_t i = 0; i < t_.size(); ++i) {
    char c = t_[i];
    if (c == ' ') {
      start = i + 1;
    } else if (kOperandMarkSet.Has(c)) {
      if (i > start) reversed_.emplace_back(t_.rbegin() + (t_.size() - i), t_.rend() - start);
      start = i + 1;
    }
  }
  std::sort(reversed_.begin(), reversed_.end());
  reversed_.erase(std::unique(reversed_.begin(), reversed_.end()), reversed_.end());
  built_ = true;
}

bool OperandTest::Holds(std::string_view word) {
  // Only a DATA statement taken whole holds blanks; it is the last word of the line.
  if (t_.size() <= kLongestSearched || Contains(word, ' ')) return Found(word);
  if (!built_) Build();
  std::string backwards(word.rbegin(), word.rend());
  auto hit = std::lower_bound(reversed_.begin(), reversed_.end(), backwards);
  return hit != reversed_.end() && StartsWith(*hit, backwards);
}

// The token with its label marks as one text, for the jump-target rules; made in
// `room` only when there are marks to add.
std::string_view WholeToken(const Token& token, std::string& room) {
  if (token.colons == 0) return token.text;
  room.assign(token.text).append(static_cast<size_t>(token.colons), ':');
  return room;
}

// `t` is the statement; `room` serves the token with its label marks.
bool IsJumpTarget(std::string_view t, const Token& token, Branch branch, size_t next,
                  OperandTest& operands, std::string& room) {
  if (branch == Branch::kNone || token.Empty()) return false;
  for (char x : token.text)
    if (kNoLabelChars.Has(x)) return false;
  // A word holds no ":": only a DATA statement taken whole has colons of its own to drop.
  std::string dropped;
  std::string_view bare = token.text;
  if (token.last && Contains(bare, ':')) bare = dropped = RemoveChars(bare, ":");
  if (IsZeroNumber(bare)) return false;
  if (branch == Branch::kClause) {
    // There a keyword in either of its forms starts a statement, and so does a word
    // with arguments or an assignment behind it.
    if (Keywords().HoldsAnyForm(bare) || !EndsItsClause(t, next)) return false;
  } else if (branch == Branch::kReturn && Keywords().Holds(bare)) {
    return false;
  }
  return !operands.Holds(WholeToken(token, room));
}

// Removes every ")" that stands alone between blanks, with one of its blanks: the same
// as replacing " ) " by " " until none is left.
void DropLoneParens(std::string& s) {
  size_t kept = 0;
  for (char c : s) {
    s[kept++] = c;
    if (kept >= 3 && s[kept - 1] == ' ' && s[kept - 2] == ')' && s[kept - 3] == ' ') kept -= 2;
  }
  s.resize(kept);
}

// What the clean-up steps change, as a text holds it, and where its first "DATA" is.
struct Untidy {
  bool double_blank = false;
  bool blank_underscore = false;
  bool lone_paren = false;  // " ) "
  size_t data = std::string::npos;

  bool Changes() const { return double_blank || blank_underscore || lone_paren; }
  void NoteData(size_t at) {
    if (data == std::string::npos) data = at;
  }
};

// Where the word holds "DATA" in any case; npos when it does not. Only D and d fold to
// D, and they are the two bytes that give d with the 0x20 bit set; so for A and T. Most
// names are shorter than DATA and are not searched.
inline size_t FindData(std::string_view word) {
  if (word.size() < 4) return std::string::npos;
  constexpr uint32_t kData = 'd' | 'a' << 8 | 't' << 16 | uint32_t{'a'} << 24;
  for (size_t k = 0; k + 4 <= word.size(); ++k) {
    uint32_t four = 0;
    std::memcpy(&four, word.data() + k, 4);
    if ((four | 0x20202020u) == kData) return k;
  }
  return std::string::npos;
}

// The characters that close a pattern of the clean-up steps; a walk passes every other
// one with a single look-up.
constexpr CharSet kUntidyMarks(" _)");

// One walk finds what every step looks for.
Untidy UntidyOf(std::string_view s) {
  Untidy u;
  for (size_t i = 1; i < s.size(); ++i) {
    char b = s[i];
    if (!kUntidyMarks.Has(b) || s[i - 1] != ' ') continue;
    u.double_blank = u.double_blank || b == ' ';
    u.blank_underscore = u.blank_underscore || b == '_';
    u.lone_paren = u.lone_paren || (b == ')' && i + 1 < s.size() && s[i + 1] == ' ');
  }
  return u;
}

// Replaces every `first` `second` pair by `first` in the `n` characters at `s`, from left
// to right as ReplaceAll does (":::" gives "::"); returns how many are left.
size_t DropSecondOfPairs(char* s, size_t n, char first, char second) {
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    s[kept++] = s[i];
    if (s[i] == first && i + 1 < n && s[i + 1] == second) ++i;
  }
  return kept;
}

// Puts the name `text` with `colons` label marks and its blank at `at` of the name list
// `out`, and notes what it brings to the clean-up. A run of marks is halved as the
// clean-up of "::" would halve it («Lab::» gives «Lab:»): no other step joins or parts
// runs of colons. Returns where the name ends.
size_t PutName(char* out, size_t at, std::string_view text, int colons, bool whole_data,
               Untidy& u) {
  CopyPiece(out + at, text.data(), text.size());
  size_t used = at + text.size();
  if (!whole_data) {
    // A word holds no blank and no ":": it makes a pattern only with the blank in front.
    // Most names have no mark and a label has one: neither costs a loop or a call.
    if (colons > 0) {
      const size_t marks = static_cast<size_t>(colons + 1) / 2;
      out[used] = ':';
      for (size_t k = 1; k < marks; ++k) out[used + k] = ':';
      used += marks;
    }
    out[used++] = ' ';
    if (at > 0 && !text.empty()) {
      u.blank_underscore = u.blank_underscore || text[0] == '_';
      u.lone_paren = u.lone_paren || (colons == 0 && text == ")");
    }
    if (size_t data = FindData(text); data != std::string::npos) u.NoteData(at + data);
    return used;
  }
  // A DATA statement taken whole holds blanks and marks of its own: it is walked from
  // the blank in front of it.
  for (int k = 0; k < colons; ++k) out[used++] = ':';
  out[used++] = ' ';
  used = at + DropSecondOfPairs(out + at, used - at, ':', ':');
  size_t from = at > 0 ? at - 1 : 0;
  Untidy part = UntidyOf(std::string_view(out + from, used - from));
  u.double_blank = u.double_blank || part.double_blank;
  u.blank_underscore = u.blank_underscore || part.blank_underscore;
  u.lone_paren = u.lone_paren || part.lone_paren;
  if (size_t data = FindData(std::string_view(out + at, used - at)); data != std::string::npos)
    u.NoteData(at + data);
  return used;
}

// TrimBlanksInPlace, quicker for the name list, which mostly has one blank at its end
// and none in front.
void TrimNameList(std::string& s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  if (!s.empty() && (s.front() == ' ' || s.front() == '\t')) TrimBlanksInPlace(&s);
}

// Each step is taken only where the text holds what it changes. Shrinking blanks makes
// none of the later patterns; dropping the "_" of " _)" can make " ) ".
void CleanUp(std::string& out, Untidy u) {
  if (u.double_blank) out = CollapseBlanks(out);
  if (u.blank_underscore) {
    out.resize(DropSecondOfPairs(out.data(), out.size(), ' ', '_'));
    u.lone_paren = Contains(out, " ) ");
  }
  if (u.lone_paren) DropLoneParens(out);
  // An upper-case DATA statement came through as one entry; it goes with its items, and
  // so does anything after a "DATA" inside a name. No step removes a character of a
  // "DATA", but each moves it.
  size_t data = u.Changes() ? FindFolded(out, "DATA") : u.data;
  if (data != std::string::npos) out.resize(data);
  TrimNameList(out);
}

// Digits alone, not starting with 0 (the most common number by far): a value other
// than 0, told without reading it.
bool IsPlainNumber(std::string_view word) {
  if (word.empty() || word[0] < '1' || word[0] > '9') return false;
  for (char c : word)
    if (!IsDigit(c)) return false;
  return true;
}

// A token that stays among the names: no keyword, and no number unless it is a label; a
// text of value 0 other than "0" stays. No keyword holds a ":", and a token with marks
// ends with one. Inline, as both walks ask it of every word.
[[gnu::always_inline]] inline bool IsKeptName(const Token& token, const KeywordList& keywords) {
  if (token.Empty()) return false;
  if (token.colons > 0) return true;
  std::string_view c = token.text;
  if (IsPlainNumber(c)) return false;
  if (keywords.Holds(c)) return false;
  // A word that starts with a letter is no number.
  bool no_value = IsAsciiLetter(c[0]);
  return ((no_value || LeadingValue(c) == 0) && c != "0") || EndsWith(c, ":");
}

// Only a text that ends with a colon can be a label definition: most lines are not
// asked with a call.
bool EndsWithColon(std::string_view s) {
  return !s.empty() && s.back() == ':';
}

// Keeps the names among the words, with a ":" behind every label and jump target, in
// `r`. They are put together in `names`, room that only grows and so is not cleared
// for every line; `room` serves the tokens that are made as texts.
void CollectNames(std::string_view t, const Words& words, std::string& r, std::string& room,
                  std::string& names) {
  // A line that is one label, continued with "_" and so not taken whole before.
  const bool lone_label = EndsWithColon(t) && IsLabelDefinition(t);
  std::string marked;
  OperandTest operands(t);
  // The list is written into room that no list outgrows, cut to its length at the end,
  // as the words are: each word comes once as a token and once more within a DATA
  // statement taken whole, with at most four label marks and a blank each time.
  const size_t longest = 2 * words.size + 10 * words.list.size() + 8;
  if (names.size() < longest) names.resize(longest);
  char* const out = names.data();
  size_t used = 0;
  Branch branch = Branch::kNone;
  const KeywordList& keywords = Keywords();
  // What the clean-up steps change, noted as each name is put in.
  Untidy untidy;
  for (size_t i = 0; i < words.list.size(); ++i) {
    Token token = TokenOf(words, i, room);
    // A "(" that stood alone leaves its ")" as the word.
    if (StartsWith(token.text, "(")) token.text.remove_prefix(1);
    if (branch != Branch::kNone &&
        IsJumpTarget(t, token, branch, words.list[i].next, operands, marked))
      ++token.colons;
    // No branch word holds a ":".
    branch = token.colons == 0 ? BranchOf(token.text) : Branch::kNone;
    if (lone_label) ++token.colons;
    if (IsKeptName(token, keywords))
      used = PutName(out, used, token.text, token.colons, token.last, untidy);
    if (token.last) break;
  }
  if (untidy.Changes()) {
    r.assign(out, used);
    CleanUp(r, untidy);
    return;
  }
  // Most lists need no step: they are cut and trimmed before they are copied out.
  r.assign(TrimmedView(std::string_view(out, std::min(used, untidy.data))));
}

// How the walk over a plain statement takes a character.
enum PlainKind : uint8_t {
  kInWord,
  kBetweenWords,  // a blank, an operator, ";", "," or ")"
  kOpening,       // "(", which gives the word before it its "()"
  kQuote,         // a literal, which vanishes
  kRemark,        // the apostrophe, which ends the statement
  kNotPlain,      // a label mark, or the "_" the clean-up drops
};

struct PlainKinds {
  std::array<PlainKind, 256> of{};
  constexpr PlainKinds() {
    for (char c : std::string_view("-=+\\/><*^; ),")) Set(c, kBetweenWords);
    Set('(', kOpening);
    Set('"', kQuote);
    Set('\'', kRemark);
    Set(':', kNotPlain);
    Set('_', kNotPlain);
  }
  constexpr void Set(char c, PlainKind kind) { of[static_cast<unsigned char>(c)] = kind; }
};
constexpr PlainKinds kPlainKinds;

PlainKind PlainKindOf(char c) {
  return kPlainKinds.of[static_cast<unsigned char>(c)];
}

// The walk ends its words where the word split does.
constexpr bool EndsWordsAsTheSplit() {
  for (int c = 0; c < 256; ++c)
    if (c != '_' && kScanWordEnds.Has(static_cast<char>(c)) != (kPlainKinds.of[c] != kInWord))
      return false;
  return true;
}
static_assert(EndsWordsAsTheSplit());

// A word of digits that runs into letters («1THEN»), which the split may part.
bool RunsIntoLetters(std::string_view word) {
  for (size_t k = 1; k < word.size(); ++k)
    if (IsDigit(word[k - 1]) && IsAsciiLetter(word[k])) return true;
  return false;
}

// Where the literal whose opening quote is at `quote` ends: just behind its closing
// quote, or at the end of `t`.
size_t EndOfLiteral(std::string_view t, size_t quote) {
  const size_t close = t.find('"', quote + 1);
  return close == std::string_view::npos ? t.size() : close + 1;
}

// Most statements are plain: no ON list, no label mark, no "_", no word that holds a
// DATA, runs a number into letters or goes on behind a literal.
// Each of their words is a token without label marks of its own, and the names are kept
// in one walk without the word list, by the rules CollectNames applies. Returns false,
// with `r` untouched, for a statement that needs the full scan; `room` serves the
// tokens.
bool ScanPlain(std::string_view t, std::string& names, std::string& r, std::string& room) {
  if (EndsWithColon(t)) return false;
  // An ON list is searched for in the whole statement, literals and remark too, where it
  // has a comma.
  if (Contains(t, ',') && FindWordFrom(t, "ON ", 0) != std::string_view::npos) return false;
  // A word is written at the end of the list, where it stays if it is a name: with its
  // "()", a label mark and a blank it takes at most twice its characters and two more.
  if (names.size() < 2 * t.size() + 2) names.resize(2 * t.size() + 2);
  char* const out = names.data();
  size_t used = 0;
  const KeywordList& keywords = Keywords();
  OperandTest operands(t);
  Branch branch = Branch::kNone;
  size_t i = 0;
  while (i < t.size()) {
    const PlainKind kind = PlainKindOf(t[i]);
    if (kind == kBetweenWords) {
      ++i;
      continue;
    }
    if (kind == kQuote) {
      i = EndOfLiteral(t, i);
      continue;
    }
    if (kind == kRemark) break;
    if (kind == kOpening) {
      // A "(" that stands alone gives the name ")", which neither jumps nor is jumped to;
      // the clean-up drops it wherever a blank stands in front of it, so only the first
      // name of the list keeps it.
      if (used == 0) {
        out[used++] = ')';
        out[used++] = ' ';
      }
      branch = Branch::kNone;
      ++i;
      continue;
    }
    if (kind != kInWord) return false;
    const size_t start = i;
    for (++i; i < t.size() && PlainKindOf(t[i]) == kInWord;) ++i;
    const std::string_view run = t.substr(start, i - start);
    if (IsDigit(run[0]) && RunsIntoLetters(run)) return false;
    CopyPiece(out + used, run.data(), run.size());
    size_t size = run.size();
    // Where the word's last piece ends, which the THEN and ELSE rule reads from.
    size_t next = i;
    if (i < t.size() && t[i] == '(') {
      out[used + size++] = '(';
      out[used + size++] = ')';
      next = ++i;
    } else if (i < t.size() && t[i] == '"') {
      i = EndOfLiteral(t, i);
      // A word the literal parts goes on behind it.
      if (i < t.size() && PlainKindOf(t[i]) != kBetweenWords && PlainKindOf(t[i]) != kRemark)
        return false;
    }
    Token token{std::string_view(out + used, size), 0, false};
    if (FindData(token.text) != std::string::npos) return false;
    if (branch != Branch::kNone && IsJumpTarget(t, token, branch, next, operands, room))
      ++token.colons;
    branch = token.colons == 0 ? BranchOf(token.text) : Branch::kNone;
    if (!IsKeptName(token, keywords)) continue;
    used += size;
    if (token.colons > 0) out[used++] = ':';
    out[used++] = ' ';
  }
  r.assign(TrimmedView(std::string_view(out, used)));
  return true;
}

// TrimLeadingBlanks, without a call for every line.
std::string_view SkipLeadingBlanks(std::string_view s) {
  size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  return s.substr(start);
}

// The buffers of the scan, kept from line to line so that their room is used again.
struct ScanMemory {
  std::string input;  // the last line, with a blank behind it
  std::string result;
  std::string statement;  // the statement where it differs from the line
  std::string token;
  std::string names;
  Words words;
  std::vector<std::string_view> on_targets;
};

// `line` is the line with a blank behind it, held by the scanner's memory. Most lines
// are read as they are; the statement is copied only to be changed.
void Scan(std::string_view line, ScanMemory& memory) {
  std::string_view s = line;
  std::string_view trimmed = TrimmedView(s);
  if (EndsWithColon(trimmed) && IsLabelDefinition(trimmed)) {
    memory.result.assign(trimmed);
    return;
  }
  if (EndsWith(trimmed, "_")) s = memory.statement.assign(trimmed.substr(0, trimmed.size() - 1));
  // A whole-line remark: an apostrophe or "REM" in the first column (REMAINDER too).
  if (StartsWith(s, "'") || StartsWith(s, "REM")) {
    memory.result.assign(TrimmedView(s));
    return;
  }
  // Most statements open with a letter: they have no line number, nor has their first
  // word, which starts with that letter, and no number is read.
  std::string_view t = SkipLeadingBlanks(s);
  const bool opens_with_letter = !t.empty() && IsAsciiLetter(t[0]);
  if (!opens_with_letter && LeadingValue(s) != 0) {
    size_t blank = s.find(' ');
    if (blank != std::string::npos) {
      std::string& changed = memory.statement;
      if (s.data() != changed.data()) changed.assign(s);
      s = changed.replace(blank, 1, ": ");
    }
    t = SkipLeadingBlanks(s);
  }
  // A statement that opens with a letter and has no colon defines nothing.
  if (opens_with_letter && ScanPlain(t, memory.names, memory.result, memory.token)) return;
  Words& words = memory.words;
  SplitWords(t, words);
  // A leading line number or label is defined here; its colon became a blank.
  bool defines_first =
      (!opens_with_letter && LeadingValue(words.Text()) != 0) || OpensWithLabel(t, words);
  if (defines_first && !words.list.empty() && words.BlankAfter(0)) ++words.list[0].colons;
  // A list has a "," after its GOTO or GOSUB: without one anywhere there is none, and
  // that is told quicker than the search for ON, whose O is a common letter.
  if (Contains(t, ',')) MarkOnListTargets(t, words, memory.on_targets);
  CollectNames(t, words, memory.result, memory.token, memory.names);
}

}  // namespace

const std::string& ScanStatement(std::string_view line) {
  static ScanMemory memory;
  // The line is kept with the blank the scan puts behind it.
  const std::string_view last = memory.input;
  if (last.size() == line.size() + 1 && last.substr(0, line.size()) == line) return memory.result;
  memory.input.assign(line).push_back(' ');
  Scan(memory.input, memory);
  return memory.result;
}

}  // namespace quillo
