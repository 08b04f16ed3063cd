#include "pass3/word_loop.h"

#include <algorithm>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#include "lines/change_case.h"
#include "lines/keyword_list.h"
#include "lines/labels.h"
#include "lines/line_helpers.h"
#include "lines/scan_statement.h"
#include "lines/text.h"
#include "pass3/type_suffix.h"

namespace quillo {

namespace {

constexpr CharSet kWordDelimiters(" +-*\\():;,<>=^/");
constexpr CharSet kDelimitersAndQuote(" +-*\\():;,<>=^/\"");
constexpr CharSet kBlank(" ");
constexpr CharSet kEntryMarks(" ()\"");

// The case letter U, which ChangeCase takes in either case.
bool IsUpperCase(std::string_view case_letter) {
  return case_letter.size() == 1 && UpperChar(case_letter[0]) == 'U';
}

std::string_view SkipBlanksAndTabs(std::string_view s) {
  size_t start = 0;
  while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) ++start;
  return s.substr(start);
}

// An entry of a line's name list and the word it stands for: «Cost()» and «#F» stand
// for the words Cost and F.
struct LineVariable {
  std::string_view word;   // a part of the entry or of the words' room
  std::string_view entry;  // a part of the name list, which outlives the loop
  size_t order = 0;        // its place in the list

  // The entry is its word as it stands: a word that differs from its entry is made
  // shorter, without the parentheses or the "#".
  bool IsWord() const { return word.size() == entry.size(); }
};

// The room of a line's variables, kept from line to line so that a line needs no new
// memory for them: the list, and the words that are no part of their entry.
struct VariableRoom {
  std::vector<LineVariable> list;
  std::string words;
  std::string closed;  // a scan text that leaves a literal open, with its closing quote
};

// The variables of a line's name list, each entry once and the entries of a word together
// in list order; more than a few are sorted by word. A line has few of them: a vector is
// cheaper to make than a map, and sorted stays cheap to search on a line of thousands.
class LineVariables {
 public:
  // The word an entry stands for: its parentheses and a leading "#" gone. A word
  // without parentheses is a part of its entry; another is appended to `words`,
  // which must have the room for it (a view into it stays valid while it grows).
  static std::string_view WordOf(std::string_view entry, bool parenthesis, std::string& words) {
    std::string_view word = entry;
    if (parenthesis) {
      const size_t start = words.size();
      for (char c : entry)
        if (c != '(' && c != ')') words += c;
      word = std::string_view(words).substr(start);
    }
    if (StartsWith(word, "#")) word.remove_prefix(1);
    return word;
  }

  // `room` holds the list; it is emptied first.
  LineVariables(std::string_view scan_text, VariableRoom& room) : list_(room.list) {
    list_.clear();
    // The words are no longer than the entries, so `words` never moves.
    room.words.clear();
    room.words.reserve(scan_text.size());
    if (!SplitUnquoted(scan_text, room.words)) {
      // A text with a quote. The entries view the text the cursor splits. The cursor
      // would close an open literal in a copy of its own, gone with it, so that copy is
      // made here.
      list_.clear();
      room.words.clear();
      std::string_view text = ClosedText(scan_text, room.closed);
      room.words.reserve(text.size());
      TokenCursor entries(text);
      while (!entries.Empty()) {
        std::string_view entry = entries.Next(kBlank);
        AddEntry(entry, HasParenthesis(entry), room.words);
      }
    }
    if (list_.size() < 2) return;
    if (list_.size() <= kFewEntries) {
      // Few entries are looked through, so only the entries of a word that has more
      // than one need to stand together; most lines have none.
      if (KeepFirstOfEachEntry()) SortByWordInListOrder();
      return;
    }
    auto by_entry = [](const LineVariable& a, const LineVariable& b) {
      return std::tie(a.word, a.entry, a.order) < std::tie(b.word, b.entry, b.order);
    };
    std::sort(list_.begin(), list_.end(), by_entry);
    // The first of equal entries is the one that stays.
    auto same_entry = [](const LineVariable& a, const LineVariable& b) {
      return a.entry == b.entry;
    };
    list_.erase(std::unique(list_.begin(), list_.end(), same_entry), list_.end());
    auto by_order = [](const LineVariable& a, const LineVariable& b) {
      return std::tie(a.word, a.order) < std::tie(b.word, b.order);
    };
    std::sort(list_.begin(), list_.end(), by_order);
  }

  // The entries that stand for `word`; empty when none does.
  std::span<const LineVariable> Of(std::string_view word) const {
    // Few entries are looked through.
    if (list_.size() <= kFewEntries) {
      auto first = std::find_if(list_.begin(), list_.end(),
                                [word](const LineVariable& v) { return SameWord(v.word, word); });
      auto last = first == list_.end() ? first : first + 1;
      while (last != list_.end() && SameWord(last->word, word)) ++last;
      return {first, last};
    }
    auto first =
        std::lower_bound(list_.begin(), list_.end(), word,
                         [](const LineVariable& v, std::string_view w) { return v.word < w; });
    auto last = first;
    while (last != list_.end() && SameWord(last->word, word)) ++last;
    return {first, last};
  }

 private:
  // Most words (and entries) differ from another in their length or their first
  // character, which are compared before the texts; the texts, short, without a call.
  static bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || a.front() == b.front()) && SameName(a, b);
  }

  // Few entries are compared with each other more cheaply than sorted twice.
  static constexpr size_t kFewEntries = 32;

  static bool HasParenthesis(std::string_view entry) {
    for (char c : entry)
      if (c == '(' || c == ')') return true;
    return false;
  }

  // An entry that ends with ":", trailing blanks and TABs aside, is a label.
  static bool IsLabelEntry(std::string_view entry) { return EndsWith(TrimRight(entry), ":"); }

  // `parenthesis` tells that the entry holds a "(" or a ")".
  void AddEntry(std::string_view entry, bool parenthesis, std::string& words) {
    if (entry.empty() || IsLabelEntry(entry)) return;
    list_.push_back({WordOf(entry, parenthesis, words), entry, list_.size()});
  }

  // The entries of a text without quotes as the token cursor splits it, in one walk that
  // also notes their parentheses: the runs between blanks, but one that starts with DATA
  // runs to the end. False, with the list unfinished, for a text with a quote.
  bool SplitUnquoted(std::string_view text, std::string& words) {
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    size_t start = 0;
    while (start < end) {
      // The text ends in no blank, so a run follows the blanks.
      while (text[start] == ' ') ++start;
      const std::string_view rest = text.substr(start, end - start);
      size_t stop = start;
      bool parenthesis = false;
      if (StartsWith(rest, "DATA")) {
        if (Contains(rest, '"')) return false;
        stop = end;
        parenthesis = HasParenthesis(rest);
      } else {
        // One look-up a character tells the blank that ends the entry, a parenthesis
        // and a quote.
        for (; stop < end; ++stop) {
          const char c = text[stop];
          if (!kEntryMarks.Has(c)) continue;
          if (c == ' ') break;
          if (c == '"') return false;
          parenthesis = true;
        }
      }
      AddEntry(text.substr(start, stop - start), parenthesis, words);
      start = stop;
    }
    return true;
  }

  // True when two of the entries kept stand for one word.
  bool KeepFirstOfEachEntry() {
    size_t kept = 0;
    bool shared_word = false;
    for (size_t i = 0; i < list_.size(); ++i) {
      bool seen = false;
      for (size_t k = 0; k < kept && !seen; ++k) {
        seen = SameWord(list_[k].entry, list_[i].entry);
        shared_word = shared_word || (!seen && SameWord(list_[k].word, list_[i].word));
      }
      if (seen) continue;
      list_[kept] = list_[i];
      ++kept;
    }
    list_.erase(list_.begin() + static_cast<long>(kept), list_.end());
    return shared_word;
  }

  // The entries are in list order: an insertion sort by word keeps that order among
  // the entries of one word.
  void SortByWordInListOrder() {
    for (size_t i = 1; i < list_.size(); ++i)
      for (size_t k = i; k > 0 && list_[k].word < list_[k - 1].word; --k)
        std::swap(list_[k], list_[k - 1]);
  }

  std::vector<LineVariable>& list_;
};

// The words of a line as the token cursor splits it at the word delimiters: a literal
// is passed over, and a word that starts with DATA runs to the end. Split here, with
// the one set of delimiters, a word costs no call and is folded as it is taken.
//
// The cursor closes a literal left open with a quote of its own; here the line is split
// as it stands. Such a literal runs to the end of the line in one word, which holds a
// quote and so is never cased, and every rest before it holds that quote too, which
// no label does.
class LineWords {
 public:
  // `folded` is room for the folded words, which stand at their places in the line.
  LineWords(std::string_view line, std::string& folded) : text_(line) {
    size_t end = text_.size();
    while (end > 0 && text_[end - 1] == ' ') --end;
    text_ = text_.substr(0, end);
    // Grown only: the room of a long line serves the lines after it.
    if (folded.size() < end) folded.resize(end);
    folded_ = folded.data();
  }

  bool Empty() const { return pos_ >= text_.size(); }
  // The text split, and where the next word is looked for in it.
  std::string_view Text() const { return text_; }
  size_t Pos() const { return pos_; }
  // The word last taken, folded; valid until the next word is taken.
  std::string_view Folded(std::string_view word) const {
    return {folded_ + (word.data() - text_.data()), word.size()};
  }

  // The next word, folded as it is taken. A word with a quote in it holds a literal and
  // is never cased: `quoted` tells it, and its folded form is then left unwritten.
  std::string_view Next(bool& quoted) {
    const std::string_view t = text_;
    char* const folded = folded_;
    while (pos_ < t.size() && kWordDelimiters.Has(t[pos_])) ++pos_;
    const size_t start = pos_;
    quoted = false;
    size_t i = start;
    if (start < t.size() && t[start] == 'D' && StartsWith(t.substr(start), "DATA")) {
      i = t.size();
      quoted = Contains(t.substr(start), '"');
      if (!quoted)
        for (size_t k = start; k < i; ++k) folded[k] = UpperChar(t[k]);
    } else {
      // One look-up a character tells both a delimiter and a quote.
      for (; i < t.size(); ++i) {
        const char c = t[i];
        if (!kDelimitersAndQuote.Has(c)) {
          folded[i] = UpperChar(c);
          continue;
        }
        if (c != '"') break;
        quoted = true;
        const size_t close = t.find('"', i + 1);
        if (close == t.npos) {
          i = t.size();
          break;
        }
        i = close;
      }
    }
    pos_ = i;
    return t.substr(start, i - start);
  }

 private:
  std::string_view text_;
  char* folded_ = nullptr;
  size_t pos_ = 0;
};

// The room of the variable lists, kept from line to line. At namespace scope, as a
// static in a function is guarded on every call; nothing uses it before main.
VariableRoom room_of_variables;

// The room of a line's folded words, likewise.
std::string room_of_folded_words;

class Loop {
 public:
  // Without a `scan_text` the line is scanned for its name list when first needed.
  Loop(Run& run, const WordLoopLists& lists, std::string_view line,
       std::optional<std::string_view> scan_text)
      : run_(run),
        lists_(lists),
        line_(line),
        scan_text_(scan_text),
        rules_{run.settings, lists.untyped_letters, run.StringVarList, run.DeclaredNames,
               lists.typed_shapes} {}

  void Result(std::string* result);

 private:
  static bool FollowedByLabel(std::string_view rest);
  // The word, which upper_ holds folded, as it is to be written: upper_ or new_word_;
  // empty for a word that stays.
  std::string_view NewWord(std::string_view word, size_t start, std::string_view previous);
  bool FirstWordPlain() const;
  void Variable(std::string_view word, std::span<const LineVariable> entries, size_t start,
                std::string_view previous);
  const LineVariables& Variables();
  bool IsLabel(std::string_view upper) const {
    return (lists_.label_shapes == nullptr || lists_.label_shapes->MayHold(upper)) &&
           run_.LabelNames.Holds(upper);
  }

  Run& run_;
  const WordLoopLists& lists_;
  std::string_view line_;
  std::optional<std::string_view> scan_text_;
  std::optional<LineVariables> variables_;
  SuffixRules rules_;
  std::optional<LinePlaces> places_;
  std::string_view first_word_;  // the line's first word, once it is taken
  bool first_quoted_ = false;    // the first word holds a literal
  std::string_view upper_;       // the word being cased, folded
  std::string new_word_;         // the word as it is written; its room serves every word
};

void Loop::Result(std::string* out) {
  LineWords words(line_, room_of_folded_words);
  const std::string_view text = words.Text();
  // Where the text ends once trailing blanks and TABs are gone, found once for all
  // the rests of the line.
  const size_t text_end = TrimRight(text).size();
  // Every rest ends there, so on a text that does not end in ":" no word is followed
  // by a label.
  const bool ends_in_colon = text_end > 0 && text[text_end - 1] == ':';
  std::string& result = *out;
  result.clear();
  // Cased words keep their length; a type suffix adds a character or two.
  result.reserve(line_.size() + 16);
  size_t copied = 0;
  std::string_view previous;
  while (!words.Empty()) {
    bool quoted = false;
    std::string_view word = words.Next(quoted);
    std::string_view before = previous;
    previous = word;
    if (word.empty()) continue;
    size_t start = static_cast<size_t>(word.data() - text.data());
    if (first_word_.empty()) {
      first_word_ = word;
      first_quoted_ = quoted;
    }
    if (ends_in_colon) {
      size_t rest_start = words.Pos();
      std::string_view rest = text.substr(rest_start, text_end - std::min(rest_start, text_end));
      if (FollowedByLabel(rest)) continue;
    }
    // A word with a quote in it holds a string literal, whatever list names it: a
    // line that reads as a remark («REMARK$ = "ab"») lists its literals as names.
    if (quoted) continue;
    upper_ = words.Folded(word);
    const std::string_view new_word = NewWord(word, start, before);
    if (new_word.empty()) continue;
    // Most keywords stand in their case already, and are copied with the text around them.
    if (!SameName(new_word, word)) {
      result.append(line_.substr(copied, start - copied));
      result += new_word;
      copied = start + word.size();
    }
    // The items of a DATA statement are data, never words to case: «data 1, abc»
    // keeps its abc.
    if (EqualsFolded(word, "DATA")) break;
  }
  result.append(line_.substr(copied));
}

// The first word is the one LinePlaces would find: it follows blanks alone and is cut
// at a word end, not carried on by a literal or DATA.
bool Loop::FirstWordPlain() const {
  const size_t start = static_cast<size_t>(first_word_.data() - line_.data());
  size_t blanks = 0;
  while (blanks < start && line_[blanks] == ' ') ++blanks;
  return blanks == start && !first_quoted_ && !StartsWith(first_word_, "DATA");
}

// All that follows the word is a label and its colon («PRINT Total:» for PRINT). A
// compressed statement that ends in ":" («X=1:Y=2:») has no such ending.
bool Loop::FollowedByLabel(std::string_view rest) {
  return IsLabelDefinition(SkipBlanksAndTabs(rest));
}

std::string_view Loop::NewWord(std::string_view word, size_t start, std::string_view previous) {
  const Settings& settings = run_.settings;
  if (lists_.routines.HoldsUpper(upper_) || IsLabel(upper_)) {
    ChangeCase(word, settings.LabelCase, &new_word_);
    return new_word_;
  }
  if (Keywords().HoldsStripped(word)) {
    run_.status.KeywordsFound += 1;
    // Every keyword has a letter A-Z, so in upper case it is the word folded.
    if (IsUpperCase(settings.KeywordCase)) return upper_;
    ChangeCase(word, settings.KeywordCase, &new_word_);
    return new_word_;
  }
  std::span<const LineVariable> entries = Variables().Of(word);
  if (entries.empty()) return {};
  Variable(word, entries, start, previous);
  return new_word_;
}

// The variables are listed on first need: a line of keywords and labels alone is
// never scanned for them.
const LineVariables& Loop::Variables() {
  if (variables_) return *variables_;
  // A line that is one jump («GOTO Lab1090», as pass 2 writes every jump to a number)
  // lists no variable, and pass 2 leaves many such lines. Only a line whose first word
  // is the jump or the line's number may be one; any other is scanned, which gives a
  // lone jump no variable either.
  const std::string_view first = first_word_;
  const bool may_jump = !first.empty() && (IsDigit(first[0]) || EqualsFolded(first, "GOTO") ||
                                           EqualsFolded(first, "GOSUB"));
  if (!scan_text_ && may_jump && !LoneJumpTarget(TrimmedView(line_)).empty())
    scan_text_ = std::string_view();
  // The list views the scanner's memory, which holds until the next scan: nothing the
  // loop calls scans a line.
  if (!scan_text_) scan_text_ = ScanStatement(line_);
  variables_.emplace(*scan_text_, room_of_variables);
  return *variables_;
}

void Loop::Variable(std::string_view word, std::span<const LineVariable> entries, size_t start,
                    std::string_view previous) {
  std::string& new_word = new_word_;
  ChangeCase(word, run_.settings.VariableCase, &new_word);
  // The places are found for the first variable: most lines without one never need them.
  if (run_.settings.SuffixEnabled != 0 && !places_) {
    if (FirstWordPlain())
      places_.emplace(line_, first_word_);
    else
      places_.emplace(line_);
  }
  bool typed_here = places_ && places_->Typed(start, word.size(), previous);
  if (!typed_here) AppendTypeSuffix(rules_, word, upper_, &new_word);
  for (const LineVariable& variable : entries) {
    // Most entries are the word itself.
    bool added = variable.IsWord()
                     ? run_.VariableList.AddIfNew(new_word)
                     : run_.VariableList.AddIfNew(ReplaceAll(variable.entry, word, new_word));
    if (!added) continue;
    run_.status.VariablesFound += 1;
  }
}

}  // namespace

NameShapes::NameShapes(std::string_view list) {
  size_t start = 0;
  while (start < list.size()) {
    size_t end = std::min(list.find(' ', start), list.size());
    Add(list.substr(start, end - start));
    start = end + 1;
  }
}

void NameShapes::Add(std::string_view name) {
  if (name.empty()) return;
  if (name.size() > kLongest) {
    holds_long_ = true;
    return;
  }
  if (firsts_.size() <= name.size()) {
    firsts_.resize(name.size() + 1, CharSet(""));
    lasts_.resize(name.size() + 1, CharSet(""));
  }
  firsts_[name.size()].Add(name.front());
  lasts_[name.size()].Add(name.back());
}

RoutineNames::RoutineNames(std::string_view list) {
  TokenCursor entries(list);
  while (!entries.Empty()) {
    std::string name = RemoveChars(entries.Next(" "), "()#");
    std::string_view bare = WithoutTypeChars(name);
    if (bare.empty()) continue;
    names_.Insert(bare);
    shapes_.Add(bare);
  }
}

bool RoutineNames::Holds(std::string_view word) const {
  return HoldsUpper(UpperCase(word));
}

std::string WordLoop(Run& run, const WordLoopLists& lists, std::string_view line,
                     std::string_view scan_text) {
  std::string result;
  WordLoop(run, lists, line, scan_text, &result);
  return result;
}

void WordLoop(Run& run, const WordLoopLists& lists, std::string_view line,
              std::string_view scan_text, std::string* result) {
  Loop(run, lists, line, scan_text).Result(result);
}

void WordLoop(Run& run, const WordLoopLists& lists, std::string_view line, std::string* result) {
  Loop(run, lists, line, std::nullopt).Result(result);
}

}  // namespace quillo
