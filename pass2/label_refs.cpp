#include "pass2/label_refs.h"

#include <algorithm>
#include <vector>

#include "lines/change_case.h"
#include "lines/labels.h"
#include "lines/text.h"
#include "pass2/words.h"
#include "platform/file_system.h"

namespace quillo {

namespace {

// The deepest indentation written. Real programs stay far below it; a file of nothing
// but block openers would otherwise grow with the square of its length.
constexpr int kMaxIndent = 255;

// IsNameChar as a table: one look-up a character.
constexpr CharSet kNameChars("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._");

// The word of the view at `w` is `upper` in any case: the view is a statement as
// written or its mask, which is already folded.
bool WordIsFolded(std::string_view view, WordSpan w, std::string_view upper) {
  return EqualsFolded(view.substr(w.begin, w.size()), upper);
}

bool IsJumpKeyword(std::string_view view, WordSpan w) {
  // The length leaves at most three keywords, and most words differ from each in their
  // first letter.
  const std::string_view word = view.substr(w.begin, w.size());
  switch (word.size()) {
    case 4:
      return EqualsFolded(word, "GOTO") || EqualsFolded(word, "THEN") || EqualsFolded(word, "ELSE");
    case 5:
      return EqualsFolded(word, "GOSUB");
    case 6:
      return EqualsFolded(word, "RETURN") || EqualsFolded(word, "RESUME");
    case 7:
      return EqualsFolded(word, "RESTORE");
    default:
      return false;
  }
}

size_t SkipBlanks(std::string_view mask, size_t i) {
  while (i < mask.size() && mask[i] == ' ') ++i;
  return i;
}

// The end of the target that starts at `i`: a number or a name.
size_t TargetEnd(std::string_view mask, size_t i) {
  while (i < mask.size() && kNameChars.Has(mask[i])) ++i;
  return i;
}

// IsLineNumber of the text, and a digit in it other than 0: a line number worth 0 (RESUME
// 0, ON ERROR GOTO 0) names no line. Its value need not be read for that.
bool IsLineNumberNotZero(std::string_view text) {
  if (text.empty() || !IsDigit(text[0])) return false;
  bool points = false;
  bool not_zero = false;
  for (char c : text) {
    if (c == '.') {
      if (points) return false;
      points = true;
    } else if (!IsDigit(c)) {
      return false;
    } else {
      not_zero |= c != '0';
    }
  }
  return not_zero;
}

// A statement refers to a line only where it holds a digit and a jump keyword, in
// any case: most statements are passed over without a mask.
bool MayReferToLines(std::string_view statement) {
  if (std::none_of(statement.begin(), statement.end(), IsDigit)) return false;
  static constexpr CharSet kFirstLetters("GTERgter");
  static constexpr std::string_view kWords[] = {"GO",     "THEN",   "ELSE",
                                                "RETURN", "RESUME", "RESTORE"};
  return HoldsAnyFolded(statement, kFirstLetters, kWords);
}

// Only these make a statement's mask more than its folded text: a literal or a group.
constexpr CharSet kMaskMakers("\"()");

// Visits the jump keywords among the words of the view, as NextWord reads them off the
// mask, up to its first DATA. A word that starts with a digit is no keyword, but for
// the THEN or ELSE that NextWord reads off its end («100THEN»); the words are read here
// in place. A statement as written is its mask but for the case, until a quote or a
// parenthesis: there the walk stops, returning false, and the mask must be walked.
template <typename Visit>
bool ForEachJumpKeyword(std::string_view view, bool is_mask, Visit&& visit) {
  const size_t n = view.size();
  size_t i = 0;
  for (;;) {
    for (; i < n && !kNameChars.Has(view[i]); ++i)
      if (!is_mask && kMaskMakers.Has(view[i])) return false;
    if (i == n) return true;
    size_t begin = i;
    while (i < n && kNameChars.Has(view[i])) ++i;
    if (IsDigit(view[begin])) {
      while (begin < i && (IsDigit(view[begin]) || view[begin] == '.')) ++begin;
      const std::string_view tail = view.substr(begin, i - begin);
      if (EqualsFolded(tail, "THEN") || EqualsFolded(tail, "ELSE")) visit(WordSpan{begin, i});
      continue;
    }
    const WordSpan w{begin, i};
    if (WordIsFolded(view, w, "DATA")) return true;
    if (IsJumpKeyword(view, w)) visit(w);
  }
}

// RewriteReferences for the part of the text from `from` on, which is the statement.
int RewriteReferencesFrom(std::string* text, size_t from, const LabelRefs& refs, bool may_jump) {
  if (!refs.any_number || !may_jump) return 0;
  // The mask and the places where a prefix goes: their room serves every statement.
  static std::string mask;
  static std::vector<size_t> targets;
  std::string_view view = std::string_view(*text).substr(from);
  auto find_targets = [&](WordSpan w) {
    const bool list = WordIsFolded(view, w, "GOTO") || WordIsFolded(view, w, "GOSUB");
    size_t i = w.end;
    for (;;) {
      i = SkipBlanks(view, i);
      size_t end = TargetEnd(view, i);
      // A target of letters is no number: the case of its text does not matter.
      if (end > i && IsReferredNumber(refs, view.substr(i, end - i))) targets.push_back(i);
      i = SkipBlanks(view, end);
      if (!list || i >= view.size() || view[i] != ',') break;
      ++i;
    }
  };
  targets.clear();
  // Most statements hold no literal or group and are read as they stand.
  if (!ForEachJumpKeyword(view, false, find_targets)) {
    targets.clear();
    UpperMask(view, true, &mask);
    view = mask;
    ForEachJumpKeyword(view, true, find_targets);
  }
  // From the last place back, so that the places before stay where they are.
  for (auto at = targets.rbegin(); at != targets.rend(); ++at)
    text->insert(from + *at, refs.prefix);
  return static_cast<int>(targets.size());
}

}  // namespace

LabelRefs BuildLabelRefs(const NameList& label_names, std::string_view label_case) {
  LabelRefs refs;
  refs.prefix = ChangeCase("Lab", label_case);
  const std::string& text = label_names.Text();
  // The cursor splits a list without a literal or a DATA at its blanks, as the list's
  // own index does: the line numbers are looked up there, with no index of their own.
  if (!Contains(text, '"') && !Contains(text, "DATA")) {
    refs.labels = &label_names;
    for (size_t i = 0; i < text.size() && !refs.any_number;) {
      const size_t end = std::min(text.find(' ', i), text.size());
      refs.any_number = IsLineNumber(std::string_view(text).substr(i, end - i));
      i = end + 1;
    }
    return refs;
  }
  TokenCursor labels(text);
  static constexpr CharSet kBlank(" ");  // a set made once, not at every label
  while (!labels.Empty()) {
    std::string_view label = labels.Next(kBlank);
    if (IsLineNumber(label)) refs.numbers.Insert(label);
  }
  refs.any_number = !refs.numbers.Empty();
  return refs;
}

bool IsReferredNumber(const LabelRefs& refs, std::string_view number) {
  // The text is read before it is looked up, which costs more than the walk; the index
  // holds only line numbers, so for it the walk changes nothing but the cost.
  if (!IsLineNumberNotZero(number)) return false;
  return refs.labels != nullptr ? refs.labels->Holds(number) : refs.numbers.Holds(number);
}

int RewriteReferences(std::string* statement, const LabelRefs& refs) {
  return RewriteReferences(statement, refs, MayReferToLines(*statement));
}

int RewriteReferences(std::string* statement, const LabelRefs& refs, bool may_jump) {
  return RewriteReferencesFrom(statement, 0, refs, may_jump);
}

void WriteStatement(Run& run, LineWriter& work, const LabelRefs& refs, Remark* remark,
                    std::string* statement) {
  WriteStatement(run, work, refs, remark, statement, MayReferToLines(*statement));
}

void WriteStatement(Run& run, LineWriter& work, const LabelRefs& refs, Remark* remark,
                    std::string* statement, bool may_jump) {
  statement->assign(WriteStatementText(run, work, refs, remark, *statement, false, may_jump));
}

std::string_view WriteStatementText(Run& run, LineWriter& work, const LabelRefs& refs,
                                    Remark* remark, std::string_view statement, bool stands_out,
                                    bool may_jump) {
  long long depth = static_cast<long long>(run.BlockLevel) * run.settings.IndentWidth;
  const size_t indent = static_cast<size_t>(std::clamp<long long>(depth, 0, kMaxIndent));
  // The line is built in one buffer, whose room serves every statement, and the
  // references are rewritten there.
  static std::string line;
  line.assign(indent, ' ');
  if (stands_out) line += ' ';
  line += statement;
  run.status.LabelsChanged += RewriteReferencesFrom(&line, indent, refs, may_jump);
  const size_t statement_end = line.size();
  if (!remark->text.empty()) {
    // At least one blank: a remark written against its code would move on the next run.
    int gap = std::max(1, remark->column - static_cast<int>(line.size()));
    line.append(static_cast<size_t>(gap), ' ');
    line += remark->text;
    *remark = Remark();
  }
  work.WriteLine(line);
  return std::string_view(line).substr(indent, statement_end - indent);
}

}  // namespace quillo
