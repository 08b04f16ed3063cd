#include "pass2/pass2.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "lines/change_case.h"
#include "lines/keyword_list.h"
#include "lines/labels.h"
#include "lines/line_helpers.h"
#include "lines/source_line.h"
#include "lines/space_operators.h"
#include "lines/text.h"
#include "pass2/block_level.h"
#include "pass2/if_lines.h"
#include "pass2/label_refs.h"
#include "pass2/words.h"
#include "platform/file_system.h"

namespace quillo {

namespace {

constexpr const char* kPassLabel = "2nd";
constexpr const char* kComment = "Tabulating, Fixing Errors and Checking Labels    ";

// The state of the pass besides what the run holds.
struct Pass2 {
  Pass2(Run& r, LineWriter& w)
      : run(r),
        work(w),
        blocks(StartBlocks(r)),
        refs(BuildLabelRefs(r.LabelNames, r.settings.LabelCase)),
        goto_text(ChangeCase("GOTO ", r.settings.KeywordCase)) {
    if_rules.goto_text = goto_text;
    if_rules.is_jump_target = [this](std::string_view word, bool alone) {
      return IsJumpTarget(word, alone);
    };
  }
  Pass2(const Pass2&) = delete;  // the IF rules point back at it

  // A bare word after THEN or ELSE: a referred line number, or a label that stands
  // alone in its clause and is neither a keyword nor a routine (those are calls).
  bool IsJumpTarget(std::string_view word, bool alone) const {
    if (IsLineNumber(word)) return IsReferredNumber(refs, word);
    if (!alone || !IsName(word) || Keywords().HoldsAnyForm(word)) return false;
    return !IsRoutineName(blocks, word) && run.LabelNames.Holds(UpperCase(word));
  }

  Run& run;
  LineWriter& work;
  BlockState blocks;
  const LabelRefs refs;
  const std::string goto_text;
  IfLineRules if_rules;
  Remark remark;                           // the remark of the line, until it is written
  std::vector<std::string> if_statements;  // those of the IF line being written
  bool skip_next_blank = false;
  bool then_remark = false;  // the line's THEN held nothing but a REM
  std::string code_room;     // the spaced code of the line, kept so its room is reused
};

bool IsBlankChar(char c) {
  return c == ' ' || c == '\t';
}

void Write(Pass2& p, std::string_view line) {
  p.work.WriteLine(line);
  p.run.status.NewLineNumber += 1;
}

// A label line stands at LabelIndent blanks; the first one written at depth 0 puts all
// code below it one level in.
void WriteLabelLine(Pass2& p, std::string_view prefix, std::string_view name) {
  Run& run = p.run;
  // The line and the name in its case are built where the last label's were.
  static std::string line;
  static std::string cased;
  ChangeCase(name, run.settings.LabelCase, &cased);
  line.assign(static_cast<size_t>(std::max(0, run.settings.LabelIndent)), ' ');
  line += prefix;
  line += cased;
  line += ':';
  Write(p, line);
  run.status.LabelsChanged += 1;
  if (run.BlockLevel == 0) run.BlockLevel = run.MinBlockLevel = 1;
}

// CASE, ELSE and ELSEIF stand one blank further out when IndentElseCase is on.
bool StandsOut(std::string_view statement, bool if_line) {
  // Most statements, which start with their first word, are told by its first letter.
  if (!statement.empty() && !IsBlankChar(statement[0])) {
    const char letter = UpperChar(statement[0]);
    if (letter != 'C' && letter != 'E') return false;
  }
  std::string_view first = FirstWord(statement);
  return EqualsFolded(first, "CASE") ||
         (if_line && (EqualsFolded(first, "ELSE") || EqualsFolded(first, "ELSEIF")));
}

// ELSE or END IF alone: the block levels are known without the walks, and the
// statement has no number to rewrite. False for any other statement.
bool EmitIfBlockEnd(Pass2& p, std::string_view statement, bool stands_out) {
  const IfBlockEnd end = IfBlockEndOf(p.blocks, statement);
  if (end == IfBlockEnd::kNone) return false;
  Run& run = p.run;
  IndentBeforeIfBlockEnd(run);
  WriteStatementText(run, p.work, p.refs, &p.remark, statement, stands_out, false);
  run.status.NewLineNumber += 1;
  IndentAfterIfBlockEnd(run, end);
  return true;
}

void EmitStatement(Pass2& p, std::string_view text, bool if_line) {
  Run& run = p.run;
  const std::string_view statement = TrimmedView(text);
  const bool stands_out = run.settings.IndentElseCase != 0 && StandsOut(statement, if_line);
  if (EmitIfBlockEnd(p, statement, stands_out)) return;
  // The blank put in front and the prefixes put in by the writing change none of them.
  const StatementSigns signs = SignsOf(statement);
  IndentBefore(run, p.blocks, statement, signs);
  const std::string_view written =
      WriteStatementText(run, p.work, p.refs, &p.remark, statement, stands_out, signs.jump_word);
  run.status.NewLineNumber += 1;
  // A statement without an opening word opens nothing: the walk after would change
  // nothing, and most statements are passed over without a call.
  if (signs.opening_word) IndentAfter(run, written, true);
}

// REM turns into "'" where it starts a statement; the line's first remark ends the
// search, so «REM REM PLAY» gives «' REM PLAY». True when that REM was all a THEN
// held: «IF A THEN REM x» is a one-line IF, while «IF A THEN ' x» would open a block.
bool ConvertRem(std::string* line) {
  size_t start = FindRemarkStart(*line);
  if (start == std::string::npos || (*line)[start] == '\'') return false;
  line->replace(start, 3, "'");
  std::string before = UpperCase(TrimRight(std::string_view(*line).substr(0, start)));
  return EndsWith(before, "THEN") && (before.size() == 4 || !IsNameChar(before[before.size() - 5]));
}

void PassThrough(Pass2& p, const std::string& line) {
  Run& run = p.run;
  // The remark of a pass-through line never opens or closes a block.
  std::string_view code = std::string_view(line).substr(0, FindRemarkStart(line));
  IndentBefore(run, p.blocks, code);
  Write(p, line);
  if (IsLabelDefinition(TrimBlanks(line)) && run.BlockLevel == 0)
    run.BlockLevel = run.MinBlockLevel = 1;
  IndentAfter(run, code);
}

// A line with nothing but a remark, or nothing at all.
void EmptyCode(Pass2& p) {
  if (p.skip_next_blank) {
    // A blank line after a removed remark is dropped; a remark is written at its column.
    p.skip_next_blank = false;
    return;
  }
  if (p.remark.text.empty()) {
    Write(p, "");
    return;
  }
  int mode = p.run.settings.RemarkMode;
  if (mode == 0) p.remark.column = 0;
  // The blank line after a remark goes with it, unless the remark is one that stays.
  if (mode < 0 && !IsKeptRemarkLine(TrimBlanks(p.remark.text))) p.skip_next_blank = true;
}

// A remark that has no statement to stand behind gets a line of its own.
void RemarkAlone(Pass2& p) {
  if (p.run.settings.RemarkMode == 0) p.remark.column = 0;
}

size_t SkipSpaces(std::string_view t, size_t i) {
  while (i < t.size() && t[i] == ' ') ++i;
  return i;
}

// Takes the text up to `end`, and the ":" or blanks after it.
void CutThrough(std::string_view* text, size_t end) {
  size_t i = SkipSpaces(*text, end);
  if (i < text->size() && (*text)[i] == ':') i = SkipSpaces(*text, i + 1);
  text->remove_prefix(i);
}

// Takes the number at the head of the text and the ":" or blanks after it; nothing more.
void CutNumber(std::string_view* text) {
  const std::string_view t = *text;
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  while (i < t.size() && (IsDigit(t[i]) || t[i] == '.')) ++i;
  if (i == 0 && i < t.size() && t[i] == '&') {
    // A radix form («&H1F», «&17»): "&", its letter, its digits; what follows stays.
    ++i;
    if (i < t.size() && Contains("HhOoQqBb", t[i])) ++i;
    while (i < t.size() && std::isxdigit(static_cast<unsigned char>(t[i]))) ++i;
  }
  CutThrough(text, i);
}

// The digits at the head of the code when they are what NumberText writes for the
// value read there (no leading zero, no fraction or exponent that counts): most line
// numbers, whose text need not be made. Empty otherwise.
std::string_view PlainNumberAtHead(std::string_view code, double value) {
  size_t i = 0;
  long long digits = 0;
  while (i < code.size() && i < 9 && IsDigit(code[i])) digits = digits * 10 + (code[i++] - '0');
  if (i == 0 || code[0] == '0' || static_cast<double>(digits) != value) return {};
  return code.substr(0, i);
}

// The mask of the code and a blank holds " AS " in its first 8 characters. The mask
// only blanks, cuts or shifts the text to the right, so the text's own head must hold
// it first: most lines are passed over without a mask.
bool HeadHoldsAs(std::string_view code) {
  bool may = Contains(Left(code, 8), " AS ") || (code.size() < 8 && EndsWith(code, " AS"));
  return may && Contains(Left(CodeMask(std::string(code) + " "), 8), " AS ");
}

// The line number most numbered lines start with: one to nine digits, the first not 0,
// that nothing after them carries on (a digit, a point, an exponent letter). It is the
// text NumberText writes for the value LeadingValue reads there. Empty for any other code.
std::string_view PlainLineNumber(std::string_view code) {
  if (code.empty() || code[0] < '1' || code[0] > '9') return {};
  size_t i = 1;
  while (i < code.size() && i < 9 && IsDigit(code[i])) ++i;
  if (i < code.size() && Contains("0123456789.EeDd", code[i])) return {};
  return code.substr(0, i);
}

// The number at the head of the code as NumberText writes it, and whether it may be a
// line number; false when the code starts with none.
bool ReadNumberAtHead(std::string_view code, std::string* number, bool* line_number) {
  double value = LeadingValue(code);
  // Most lines have no number. A value of +0 is written " 0 ", which only a code that
  // starts with "0" goes on with; the text need not be made for the others.
  if (value == 0 && !std::signbit(value) && code[0] != '0') return false;
  number->assign(PlainNumberAtHead(code, value));
  *line_number = true;
  if (number->empty()) {
    std::string tag = NumberText(value) + " ";
    if (tag == " 0 " && code[0] != '0') return false;
    *line_number = LeadingValue(tag) > 0 || tag == " 0 ";
    // Digits, a point and the capitals of "%G": the text has no letter to fold.
    *number = TrimBlanks(tag);
  }
  return true;
}

// A line number at the head of the code: its label line when something refers to it,
// and the code without it. The view of the code is moved on, as are the pieces below.
void TakeLineNumber(Pass2& p, std::string_view* text) {
  const std::string_view& code = *text;
  // No number starts with a letter, as most codes do.
  if (IsAsciiLetter(code[0])) return;
  std::string number(PlainLineNumber(code));
  // A plain number is its own text, which ends where CutNumber would stop.
  const bool plain = !number.empty();
  bool line_number = true;
  if (!plain && !ReadNumberAtHead(code, &number, &line_number)) return;
  std::string_view prefix;
  // «20 AS B$» (a FIELD list) starts with a number that is no line number. Only the
  // head is looked at: «100 DIM A(5) AS STRING: GOSUB 100» is line 100.
  if (line_number && !HeadHoldsAs(code)) {
    prefix = p.refs.prefix;
    if (plain)
      CutThrough(text, number.size());
    else
      CutNumber(text);
  }
  if (p.run.LabelNames.Holds(number)) WriteLabelLine(p, prefix, number);
  if (!code.empty() && LeadingValue(code) != 0) CutNumber(text);
}

// The words that, alone before a ":", are the statement that opens or closes a block.
bool IsBlockWord(std::string_view word) {
  for (std::string_view w :
       {"DO", "LOOP", "WHILE", "WEND", "FOR", "NEXT", "SELECT", "CASE", "ELSE", "END"})
    if (word == w) return true;
  return false;
}

// «Name:» alone on its line is a label line, whether or not anything jumps to it; a
// block word with a colon is the statement itself.
bool IsLoneLabel(std::string_view code) {
  // Most codes do not end in the colon a label definition ends in: no call for them.
  if (code.empty() || code.back() != ':' || !IsLabelDefinition(code)) return false;
  std::string_view name = code.substr(0, code.size() - 1);
  return IsName(name) && !IsBlockWord(UpperCase(name));
}

// «NewGame: LIVES = 3» keeps its label: a label line, then the statements.
void TakeLeadingLabel(Pass2& p, std::string_view* text) {
  const std::string_view code = *text;
  size_t i = 0;
  while (i < code.size() && IsNameChar(code[i])) ++i;
  if (i == 0 || i >= code.size() || code[i] != ':') return;
  std::string_view name = code.substr(0, i);
  if (!IsName(name) || Keywords().HoldsAnyForm(name)) return;
  WriteLabelLine(p, "", name);
  *text = TrimmedView(code.substr(i + 1));
}

// «PRINT X:» loses its lone colon; a colon at the end of an open literal is text.
void DropTrailingColon(std::string_view* code) {
  // Only a code that ends in ":" has a mask that does: the mask adds nothing after it
  // but what it masks (a quote, a ")"), and the remark it would cut is split off.
  if (code->empty() || code->back() != ':') return;
  const std::string& mask = CodeMask(*code);
  if (EndsWith(mask, ":") && CountOf(mask, ':') == 1) {
    code->remove_suffix(1);
    *code = TrimRight(*code);
  }
}

void EmitStatements(Pass2& p, std::string_view code) {
  if (!Contains(code, ':') || !Contains(CodeMask(code), ':')) {
    EmitStatement(p, code, false);
    return;
  }
  TokenCursor statements(code);
  static constexpr CharSet kColon(":");  // a set made once, not at every statement
  while (!statements.Empty()) EmitStatement(p, statements.Next(kColon), false);
}

void FormatCode(Pass2& p, const std::string& line) {
  p.remark = Remark();
  const std::string& code = SpaceOperatorsInto(SplitRemarkView(line, &p.remark), p.code_room);
  // The pieces are taken off the ends of a view, and the text itself is not moved.
  std::string_view text = code;
  // Most codes have no blank at either end: they are passed over without a call.
  if (!text.empty() && (IsBlankChar(text.front()) || IsBlankChar(text.back())))
    text = TrimmedView(text);
  if (text.empty()) {
    EmptyCode(p);
    return;
  }
  p.skip_next_blank = false;
  TakeLineNumber(p, &text);
  if (IsLoneLabel(text)) {
    WriteLabelLine(p, "", text.substr(0, text.size() - 1));
    RemarkAlone(p);
    return;
  }
  TakeLeadingLabel(p, &text);
  if (text.empty() && !p.remark.text.empty()) {
    RemarkAlone(p);
    return;
  }
  DropTrailingColon(&text);
  if (IsIfLine(text)) {
    IfLineStatements(text, p.if_rules, p.then_remark, &p.if_statements);
    for (const std::string& statement : p.if_statements) EmitStatement(p, statement, true);
    return;
  }
  EmitStatements(p, text);
}

void EndOfLine(Pass2& p) {
  if (!p.remark.text.empty()) {
    std::string line(static_cast<size_t>(std::max(0, p.remark.column)), ' ');
    line += p.remark.text;
    p.remark = Remark();
    Write(p, line);
    p.run.status.RemarksProcessed += 1;
  }
}

void FormatLine(Pass2& p, std::string& line) {
  Run& run = p.run;
  p.then_remark = ConvertRem(&line);
  std::string_view marker = TrimmedView(line);
  if (EqualsFolded(marker, "'QUILLO+")) run.VerbatimMode = -1;
  if (EqualsFolded(marker, "'QUILLO-")) run.VerbatimMode = 0;
  if (run.VerbatimMode == -1) {
    PassThrough(p, line);
  } else {
    FormatCode(p, line);
  }
  EndOfLine(p);
}

}  // namespace

PassResult RunPass2(Run& run, LineReader& source, LineWriter& work) {
  BeginPass(run, kPassLabel, kComment, static_cast<long long>(source.Size()));
  run.status.LabelsChanged = 0;
  run.status.NewLineNumber = 0;
  Pass2 pass(run, work);
  LineJoiner joiner;
  PassResult result =
      ReadLogicalLines(run, source, EscPoll::kBeforeCounting, joiner, [&](std::string& line) {
        FormatLine(pass, line);
        return work.Ok();
      });
  if (result.end != PassEnd::kDone) return result;
  if (!work.Ok()) return PassResult::Failed(work.Error());
  // A last line that still waits for its continuation is written as it stands.
  if (!joiner.waiting.empty()) {
    std::string last(TrimRight(joiner.waiting));
    FormatLine(pass, last);
  }
  EndPass(run);
  if (!work.Ok()) return PassResult::Failed(work.Error());
  return PassResult::Done();
}

}  // namespace quillo
