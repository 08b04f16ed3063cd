#include "pass2/block_level.h"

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

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The rest, after its blanks, begins with FN (DEF FNArea, not DEF SEG).
bool RestStartsWithFn(std::string_view rest) {
  size_t i = 0;
  while (i < rest.size() && IsBlank(rest[i])) ++i;
  return UpperCase(rest.substr(i, 2)) == "FN";
}

bool IsOneOf(const std::string& word, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words)
    if (word == w) return true;
  return false;
}

// END TYPE, END FUNCTION, END SUB, END SELECT, END DEF and END IF close a block; the
// plain END of the program does not.
bool EndClosesBlock(std::string_view rest) {
  std::string four = UpperCase(TrimLeadingBlanks(rest.substr(0, 4)));
  std::string three = UpperCase(TrimLeadingBlanks(rest.substr(0, 3)));
  return IsOneOf(four, {"TYP", "FUN", "SUB", "SEL", "DEF"}) || three == "IF";
}

// Records the routine the word names; a word with "=" counts up to it. Returns the
// word as the rows of the table then see it.
std::string_view RecordRoutineName(Run& run, BlockState& state, std::string_view word) {
  std::string suffix = Contains(word, '(') ? "()" : "";
  size_t equals = word.find('=');
  if (equals != std::string_view::npos) word = word.substr(0, equals);
  // The mask balances and blanks an argument list: «Foo(A» gives «Foo».
  std::string name = UpperCase(RemoveChars(CodeMask(word), std::string_view("\0", 1)) + suffix);
  if (name.empty() || run.SubFnNames.Holds(name) || Keywords().Holds(name)) return word;
  run.SubFnNames.Add(name);
  state.routine_stems.insert(RoutineStem(name));
  run.status.SubFnFound += 1;
  return word;
}

struct CloseWord {
  const std::string& word;
  const std::string& previous;
  std::string_view rest;
  int commas_in_rest;
};

void ApplyCloseRows(Run& run, BlockState& state, const CloseWord& w) {
  int& level = run.BlockLevel;
  const std::string& prev = w.previous;
  if (w.word == "NEXT") {
    // NEXT I, J closes two loops.
    if (prev != "RESUME") level -= w.commas_in_rest + 1;
  } else if (w.word == "LOOP") {
    if (prev != "EXIT") level -= 1;
  } else if (w.word == "WEND") {
    level -= 1;
  } else if (w.word == "END") {
    if (EndClosesBlock(w.rest)) level -= 1;
  } else if (w.word == "ELSEIF") {
    level -= 1;
  } else if (w.word == "ELSE") {
    if (prev != "CASE") level -= 1;
  } else if (w.word == "CASE") {
    if (prev != "SELECT") level -= 1;
  } else if (w.word == "FUNCTION" || w.word == "SUB") {
    if (prev == "END" || prev == "EXIT") return;
    // A DECLARE line names the routine but opens nothing.
    if (prev != "DECLARE") level = run.settings.LabelIndent;
    state.CollectName = true;
  } else if (w.word == "DEF") {
    if (prev != "END" && prev != "EXIT" && RestStartsWithFn(w.rest)) state.CollectName = true;
  } else if (w.word == "CALL") {
    state.CollectName = true;
  }
}

struct OpenWord {
  const std::string& word;
  const std::string& previous;
  bool first;
  std::string_view rest;
  bool rest_blank;
  bool text_has_equals;  // only looked at for DEF
};

void ApplyOpenRows(Run& run, const OpenWord& w) {
  int& level = run.BlockLevel;
  const std::string& prev = w.previous;
  const bool ends = prev == "END" || prev == "EXIT";
  if (w.word == "FOR") {
    if (w.first) level += 1;
  } else if (w.word == "DO") {
    if (prev != "EXIT") level += 1;
  } else if (w.word == "WHILE") {
    if (prev != "DO" && prev != "LOOP") level += 1;
  } else if (w.word == "FUNCTION" || w.word == "SUB") {
    if (!ends && prev != "DECLARE") level = run.settings.LabelIndent + 1;
  } else if (w.word == "SELECT" || w.word == "TYPE") {
    if (!ends) level += 1;
  } else if (w.word == "THEN") {
    if (w.rest_blank) level += 1;
  } else if (w.word == "ELSE") {
    if (prev != "CASE") level += 1;
  } else if (w.word == "CASE") {
    if (prev != "SELECT") level += 1;
  } else if (w.word == "DEF") {
    // A DEF FN line without "=" begins a function of several lines, closed by END DEF.
    if (!ends && RestStartsWithFn(w.rest) && !w.text_has_equals) level += 1;
  }
}

}  // namespace

BlockState StartBlocks(const Run& run) {
  BlockState state;
  TokenCursor names(run.SubFnNames.Text());
  while (!names.Empty()) {
    std::string stem = RoutineStem(names.Next(" "));
    if (!stem.empty()) state.routine_stems.insert(stem);
  }
  return state;
}

void IndentBefore(Run& run, BlockState& state, std::string_view text) {
  if ((!text.empty() && text[0] == '\'') || TrimmedView(text).empty()) return;
  CollectDeclarations(run, &state.InTypeBlock, text);
  TokenCursor words(text);
  const std::string_view all = words.Rest();
  // The commas of the rest are counted from the commas passed, so that a line of many
  // NEXTs costs no more than one walk.
  const int total_commas = CountOf(all, ',');
  int commas_passed = 0;
  size_t counted = 0;
  std::string previous;
  while (!words.Empty()) {
    std::string_view raw = words.Next(" :,");
    if (state.CollectName) {
      raw = RecordRoutineName(run, state, raw);
      state.CollectName = false;
    }
    std::string word = UpperCase(raw);
    std::string_view rest = words.Rest();
    size_t consumed = all.size() - rest.size();
    commas_passed += CountOf(all.substr(counted, consumed - counted), ',');
    counted = consumed;
    ApplyCloseRows(run, state, CloseWord{word, previous, rest, total_commas - commas_passed});
    previous = std::move(word);
  }
  if (run.BlockLevel < 0) run.BlockLevel = run.MinBlockLevel;
}

void IndentAfter(Run& run, std::string_view text) {
  if (text.empty() || text[0] == '\'') return;
  TokenCursor words(text);
  const std::string_view all = words.Rest();
  const size_t last = all.find_last_not_of(" \t");
  int has_equals = -1;  // worked out at the first DEF
  std::string previous;
  bool first = true;
  while (!words.Empty()) {
    std::string word = UpperCase(words.Next(" :"));
    std::string_view rest = words.Rest();
    size_t consumed = all.size() - rest.size();
    bool rest_blank = last == std::string_view::npos || consumed > last;
    if (word == "DEF" && has_equals < 0) has_equals = Contains(CodeMask(text), '=') ? 1 : 0;
    ApplyOpenRows(run, OpenWord{word, previous, first, rest, rest_blank, has_equals == 1});
    previous = std::move(word);
    first = false;
  }
}

bool IsRoutineName(const BlockState& state, std::string_view word) {
  std::string stem = RoutineStem(word);
  return !stem.empty() && state.routine_stems.count(stem) != 0;
}

}  // namespace quillo
