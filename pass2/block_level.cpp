#include "pass2/block_level.h"

#include <array>
#include <iterator>
#include <optional>

#include "lines/keyword_list.h"
#include "lines/line_helpers.h"
#include "lines/text.h"
#include "pass2/declarations.h"

namespace quillo {

namespace {

std::string RoutineStem(std::string_view name) {
  std::string stem = UpperCase(name);
  if (EndsWith(stem, "()")) stem.resize(stem.size() - 2);
  while (!stem.empty() && IsTypeChar(stem.back())) stem.pop_back();
  return stem;
}

constexpr CharSet kBeforeDelimiters(" :,");
constexpr CharSet kAfterDelimiters(" :");

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The rest, after its blanks, begins with FN (DEF FNArea, not DEF SEG).
bool RestStartsWithFn(std::string_view rest) {
  size_t i = 0;
  while (i < rest.size() && IsBlank(rest[i])) ++i;
  return EqualsFolded(rest.substr(i, 2), "FN");
}

// The text, folded, is one of the upper-case words.
bool IsOneOfFolded(std::string_view text, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words)
    if (EqualsFolded(text, w)) return true;
  return false;
}

// END TYPE, END FUNCTION, END SUB, END SELECT, END DEF and END IF close a block; the
// plain END of the program does not.
bool EndClosesBlock(std::string_view rest) {
  std::string_view four = TrimLeadingBlanks(rest.substr(0, 4));
  std::string_view three = TrimLeadingBlanks(rest.substr(0, 3));
  return IsOneOfFolded(four, {"TYP", "FUN", "SUB", "SEL", "DEF"}) || EqualsFolded(three, "IF");
}

// The word as the mask leaves it, its masked characters taken out. The mask balances
// and blanks an argument list: «Foo(A» gives «Foo». Most words hold no literal, remark
// or parenthesis but one list at their end, which is cut off without the mask.
std::string MaskedName(std::string_view word) {
  static constexpr CharSet kMaskMatters(std::string_view("\"'()\0", 5));
  size_t i = 0;
  while (i < word.size() && !kMaskMatters.Has(word[i])) ++i;
  if (i == word.size()) return std::string(word);
  if (word[i] == '(' && word.back() == ')') {
    size_t j = i + 1;
    while (j + 1 < word.size() && !kMaskMatters.Has(word[j])) ++j;
    if (j + 1 == word.size()) return std::string(word.substr(0, i));
  }
  return RemoveChars(CodeMask(word), std::string_view("\0", 1));
}

// Records the routine the word names; a word with "=" counts up to it. Returns the
// word as the rows of the table then see it.
std::string_view RecordRoutineName(Run& run, BlockState& state, std::string_view word) {
  const bool has_list = Contains(word, '(');
  size_t equals = word.find('=');
  if (equals != std::string_view::npos) word = word.substr(0, equals);
  std::string name = UpperCase(MaskedName(word));
  if (has_list) name += "()";
  if (name.empty() || run.SubFnNames.Holds(name) || Keywords().Holds(name)) return word;
  run.SubFnNames.Add(name);
  state.routine_stems.insert(RoutineStem(name));
  run.status.SubFnFound += 1;
  return word;
}

// The words that open, close or qualify a block, known once a word is read.
enum class BlockWord {
  kOther,
  kCall,
  kCase,
  kDeclare,
  kDef,
  kDo,
  kElse,
  kElseIf,
  kEnd,
  kExit,
  kFor,
  kFunction,
  kLoop,
  kNext,
  kResume,
  kSelect,
  kSub,
  kThen,
  kType,
  kWend,
  kWhile,
};

constexpr struct {
  std::string_view text;
  BlockWord word;
} kBlockWords[] = {
    {"CALL", BlockWord::kCall},
    {"CASE", BlockWord::kCase},
    {"DECLARE", BlockWord::kDeclare},
    {"DEF", BlockWord::kDef},
    {"DO", BlockWord::kDo},
    {"ELSE", BlockWord::kElse},
    {"ELSEIF", BlockWord::kElseIf},
    {"END", BlockWord::kEnd},
    {"EXIT", BlockWord::kExit},
    {"FOR", BlockWord::kFor},
    {"FUNCTION", BlockWord::kFunction},
    {"LOOP", BlockWord::kLoop},
    {"NEXT", BlockWord::kNext},
    {"RESUME", BlockWord::kResume},
    {"SELECT", BlockWord::kSelect},
    {"SUB", BlockWord::kSub},
    {"THEN", BlockWord::kThen},
    {"TYPE", BlockWord::kType},
    {"WEND", BlockWord::kWend},
    {"WHILE", BlockWord::kWhile},
};
constexpr size_t kLongestBlockWord = 8;
static_assert(
    [] {
      for (const auto& entry : kBlockWords)
        if (kBlockWordFirstLetters.find(entry.text[0]) == std::string_view::npos) return false;
      return true;
    }(),
    "a block word starts with a letter that kBlockWordFirstLetters lacks");

// The entries of the table that start with each capital letter, which, the table
// being in order, stand together: [begin, end) from 'A'.
struct LetterRange {
  unsigned char begin = 0;
  unsigned char end = 0;
};
constexpr std::array<LetterRange, 26> kEntriesByLetter = [] {
  std::array<LetterRange, 26> ranges{};
  for (size_t k = 0; k < std::size(kBlockWords); ++k) {
    LetterRange& r = ranges[static_cast<size_t>(kBlockWords[k].text[0] - 'A')];
    if (r.begin == r.end) r.begin = static_cast<unsigned char>(k);
    r.end = static_cast<unsigned char>(k + 1);
  }
  return ranges;
}();

// The word, folded, in the table; kOther when it is none of its words.
BlockWord LookUpBlockWord(std::string_view word, char first) {
  // Only the entries of the word's first letter are looked at, and the length parts
  // most of them before the whole word is compared, folded as it is read.
  const LetterRange r = kEntriesByLetter[static_cast<size_t>(first - 'A')];
  for (size_t k = r.begin; k < r.end; ++k)
    if (kBlockWords[k].text.size() == word.size() && EqualsFolded(word, kBlockWords[k].text))
      return kBlockWords[k].word;
  return BlockWord::kOther;
}

// The first letters of the block words in both cases.
constexpr CharSet kBlockFirstLetters = [] {
  CharSet letters(kBlockWordFirstLetters);
  for (char c : kBlockWordFirstLetters) letters.Add(static_cast<char>(c - 'A' + 'a'));
  return letters;
}();

// The word, in any case, as a block word; kOther for every other word. Most words of
// a walk are told by their length and first letter, without the table being looked at.
inline BlockWord BlockWordOf(std::string_view word) {
  if (word.size() < 2 || word.size() > kLongestBlockWord || !kBlockFirstLetters.Has(word[0]))
    return BlockWord::kOther;
  return LookUpBlockWord(word, UpperChar(word[0]));
}

struct CloseWord {
  BlockWord word;
  BlockWord previous;
  std::string_view rest;
  int commas_in_rest;
};

void ApplyCloseRows(Run& run, BlockState& state, const CloseWord& w) {
  int& level = run.BlockLevel;
  const BlockWord prev = w.previous;
  switch (w.word) {
    case BlockWord::kNext:
      // NEXT I, J closes two loops.
      if (prev != BlockWord::kResume) level -= w.commas_in_rest + 1;
      break;
    case BlockWord::kLoop:
      if (prev != BlockWord::kExit) level -= 1;
      break;
    case BlockWord::kWend:
      level -= 1;
      break;
    case BlockWord::kEnd:
      if (EndClosesBlock(w.rest)) level -= 1;
      break;
    case BlockWord::kElseIf:
      level -= 1;
      break;
    case BlockWord::kElse:
      if (prev != BlockWord::kCase) level -= 1;
      break;
    case BlockWord::kCase:
      if (prev != BlockWord::kSelect) level -= 1;
      break;
    case BlockWord::kFunction:
    case BlockWord::kSub:
      if (prev == BlockWord::kEnd || prev == BlockWord::kExit) return;
      // A DECLARE line names the routine but opens nothing.
      if (prev != BlockWord::kDeclare) level = run.settings.LabelIndent;
      state.CollectName = true;
      break;
    case BlockWord::kDef:
      if (prev != BlockWord::kEnd && prev != BlockWord::kExit && RestStartsWithFn(w.rest))
        state.CollectName = true;
      break;
    case BlockWord::kCall:
      state.CollectName = true;
      break;
    default:
      break;
  }
}

struct OpenWord {
  BlockWord word;
  BlockWord previous;
  bool first;
  std::string_view rest;
  bool rest_blank;
  bool text_has_equals;  // only looked at for DEF
};

void ApplyOpenRows(Run& run, const OpenWord& w) {
  int& level = run.BlockLevel;
  const BlockWord prev = w.previous;
  const bool ends = prev == BlockWord::kEnd || prev == BlockWord::kExit;
  switch (w.word) {
    case BlockWord::kFor:
      if (w.first) level += 1;
      break;
    case BlockWord::kDo:
      if (prev != BlockWord::kExit) level += 1;
      break;
    case BlockWord::kWhile:
      if (prev != BlockWord::kDo && prev != BlockWord::kLoop) level += 1;
      break;
    case BlockWord::kFunction:
    case BlockWord::kSub:
      if (!ends && prev != BlockWord::kDeclare) level = run.settings.LabelIndent + 1;
      break;
    case BlockWord::kSelect:
    case BlockWord::kType:
      if (!ends) level += 1;
      break;
    case BlockWord::kThen:
      if (w.rest_blank) level += 1;
      break;
    case BlockWord::kElse:
      if (prev != BlockWord::kCase) level += 1;
      break;
    case BlockWord::kCase:
      if (prev != BlockWord::kSelect) level += 1;
      break;
    case BlockWord::kDef:
      // A DEF FN line without "=" begins a function of several lines, closed by END DEF.
      if (!ends && RestStartsWithFn(w.rest) && !w.text_has_equals) level += 1;
      break;
    default:
      break;
  }
}

// The words ApplyCloseRows acts on.
bool Closes(BlockWord word) {
  switch (word) {
    case BlockWord::kNext:
    case BlockWord::kLoop:
    case BlockWord::kWend:
    case BlockWord::kEnd:
    case BlockWord::kElseIf:
    case BlockWord::kElse:
    case BlockWord::kCase:
    case BlockWord::kFunction:
    case BlockWord::kSub:
    case BlockWord::kDef:
    case BlockWord::kCall:
      return true;
    default:
      return false;
  }
}

// The words ApplyOpenRows acts on.
bool Opens(BlockWord word) {
  switch (word) {
    case BlockWord::kFor:
    case BlockWord::kDo:
    case BlockWord::kWhile:
    case BlockWord::kFunction:
    case BlockWord::kSub:
    case BlockWord::kSelect:
    case BlockWord::kType:
    case BlockWord::kThen:
    case BlockWord::kElse:
    case BlockWord::kCase:
    case BlockWord::kDef:
      return true;
    default:
      return false;
  }
}

// The runs of a text between delimiters, as TokenCursor gives them. Most texts hold no
// quote: they are walked here, without the cursor's set-up, which only a literal needs.
class RunCursor {
 public:
  explicit RunCursor(std::string_view text) {
    if (Contains(text, '"')) {
      cursor_.emplace(text);
      return;
    }
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    text_ = text.substr(0, end);
  }
  bool Empty() const { return cursor_ ? cursor_->Empty() : pos_ >= text_.size(); }
  std::string_view Rest() const { return cursor_ ? cursor_->Rest() : text_.substr(pos_); }
  std::string_view Next(const CharSet& delimiters) {
    if (cursor_) return cursor_->Next(delimiters);
    while (pos_ < text_.size() && delimiters.Has(text_[pos_])) ++pos_;
    const size_t start = pos_;
    // As in the cursor, a run that starts with DATA takes the rest; the first letter
    // passes most runs over without a compare.
    if (start < text_.size() && text_[start] == 'D' && text_.substr(start, 4) == "DATA")
      pos_ = text_.size();
    while (pos_ < text_.size() && !delimiters.Has(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }

 private:
  std::optional<TokenCursor> cursor_;  // for a text with a literal
  std::string_view text_;
  size_t pos_ = 0;
};

// Nothing but blanks and TABs, or nothing at all.
bool IsBlankText(std::string_view text) {
  for (char c : text)
    if (!IsBlank(c)) return false;
  return true;
}

bool IsRemarkOrBlank(std::string_view text) {
  // A text that starts with anything but a blank is not blank: most statements come
  // trimmed, and are not walked from their end for it.
  if (!text.empty() && !IsBlank(text[0])) return text[0] == '\'';
  return TrimmedView(text).empty();
}

// The closing half of IndentBefore, once the declarations are collected.
void CloseBlocks(Run& run, BlockState& state, std::string_view text, bool holds_block_word);
// The walk of CloseBlocks over the runs of a text that may close a block or name a
// routine; the level may be left below 0.
void WalkClosingRuns(Run& run, BlockState& state, std::string_view text);

}  // namespace

BlockState StartBlocks(const Run& run) {
  BlockState state;
  TokenCursor names(run.SubFnNames.Text());
  static constexpr CharSet kBlank(" ");  // a set made once, not at every name
  while (!names.Empty()) {
    std::string stem = RoutineStem(names.Next(kBlank));
    if (!stem.empty()) state.routine_stems.insert(stem);
  }
  return state;
}

BlockRun BlockRunOf(std::string_view run) {
  const BlockWord word = BlockWordOf(run);
  if (word == BlockWord::kOther) return {};
  return {true, Closes(word), Opens(word)};
}

bool HoldsBlockWord(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && kBeforeDelimiters.Has(text[i])) ++i;
    size_t begin = i;
    while (i < text.size() && !kBeforeDelimiters.Has(text[i])) ++i;
    if (BlockRunOf(text.substr(begin, i - begin)).block_word) return true;
  }
  return false;
}

void IndentBefore(Run& run, BlockState& state, std::string_view text) {
  if (IsRemarkOrBlank(text)) return;
  CollectDeclarations(run, &state.InTypeBlock, text);
  CloseBlocks(run, state, text, HoldsBlockWord(text));
}

void IndentBefore(Run& run, BlockState& state, std::string_view text, const StatementSigns& signs) {
  if (IsRemarkOrBlank(text)) return;
  // Most statements declare nothing: the test is inline, without a call that would only
  // return.
  CollectDeclarations(run, &state.InTypeBlock, text, signs.declaring_word);
  CloseBlocks(run, state, text, signs.closing_word);
}

namespace {

void CloseBlocks(Run& run, BlockState& state, std::string_view text, bool holds_block_word) {
  // A name to record is the first word, whatever it is.
  if (state.CollectName || holds_block_word) WalkClosingRuns(run, state, text);
  if (run.BlockLevel < 0) run.BlockLevel = run.MinBlockLevel;
}

void WalkClosingRuns(Run& run, BlockState& state, std::string_view text) {
  RunCursor words(text);
  const std::string_view all = words.Rest();
  // The commas of the rest are counted from the commas passed, so that a line of many
  // NEXTs costs no more than one walk. Only NEXT asks for them.
  int total_commas = -1;
  int commas_passed = 0;
  size_t counted = 0;
  BlockWord previous = BlockWord::kOther;
  while (!words.Empty()) {
    std::string_view raw = words.Next(kBeforeDelimiters);
    if (state.CollectName) {
      raw = RecordRoutineName(run, state, raw);
      state.CollectName = false;
    }
    const BlockWord word = BlockWordOf(raw);
    // Any other word only stands before the next: its rest is not looked at.
    if (word != BlockWord::kOther) {
      std::string_view rest = words.Rest();
      int commas_in_rest = 0;
      if (word == BlockWord::kNext) {
        if (total_commas < 0) total_commas = CountOf(all, ',');
        size_t consumed = all.size() - rest.size();
        commas_passed += CountOf(all.substr(counted, consumed - counted), ',');
        counted = consumed;
        commas_in_rest = total_commas - commas_passed;
      }
      ApplyCloseRows(run, state, CloseWord{word, previous, rest, commas_in_rest});
    }
    previous = word;
  }
}

}  // namespace

void IndentAfter(Run& run, std::string_view text) {
  IndentAfter(run, text, HoldsBlockWord(text));
}

void IndentAfter(Run& run, std::string_view text, bool holds_block_word) {
  if (text.empty() || text[0] == '\'' || !holds_block_word) return;
  RunCursor words(text);
  int has_equals = -1;  // worked out at the first DEF
  BlockWord previous = BlockWord::kOther;
  bool first = true;
  while (!words.Empty()) {
    const BlockWord word = BlockWordOf(words.Next(kAfterDelimiters));
    // Any other word only stands before the next: its rest is not looked at.
    if (word != BlockWord::kOther) {
      std::string_view rest = words.Rest();
      // Only THEN asks whether the rest is blank: the rest is not walked for the others.
      const bool rest_blank = word == BlockWord::kThen && IsBlankText(rest);
      if (word == BlockWord::kDef && has_equals < 0)
        has_equals = Contains(CodeMask(text), '=') ? 1 : 0;
      ApplyOpenRows(run, OpenWord{word, previous, first, rest, rest_blank, has_equals == 1});
    }
    previous = word;
    first = false;
  }
}

void IndentBeforeIfBlockEnd(Run& run) {
  run.BlockLevel -= 1;
  if (run.BlockLevel < 0) run.BlockLevel = run.MinBlockLevel;
}

void IndentAfterIfBlockEnd(Run& run, IfBlockEnd end) {
  if (end == IfBlockEnd::kElse) run.BlockLevel += 1;
}

bool IsRoutineName(const BlockState& state, std::string_view word) {
  std::string stem = RoutineStem(word);
  return !stem.empty() && state.routine_stems.count(stem) != 0;
}

}  // namespace quillo
