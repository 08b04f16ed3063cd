#include "pass3/pass3.h"

#include <algorithm>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lines/change_case.h"
#include "lines/labels.h"
#include "lines/line_helpers.h"
#include "lines/source_line.h"
#include "lines/text.h"
#include "pass3/def_type.h"
#include "pass3/line_layout.h"
#include "pass3/settings_line.h"
#include "pass3/word_loop.h"
#include "platform/file_system.h"

namespace quillo {

namespace {

constexpr const char* kPassLabel = "3rd";
constexpr std::string_view kAllLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Longer lines are continued, in pieces of these widths.
constexpr size_t kLongestLine = 78;
constexpr int kFirstPieceWidth = 75;
constexpr int kPieceWidth = 74;
// The characters a statement can begin with; what stands before the first of them
// is the indentation of the continued pieces.
constexpr CharSet kStatementStarts("ABCDEFGHIJKLMNOPQRSTUVWXYZ%$'(?");

struct Pass3 {
  Run& run;
  LineWriter& out;
  std::string UntypedLetters;
  RoutineNames routines;
  // Pass 1 leaves the labels set from their text, so the text's words are the names.
  NameShapes label_shapes;
  // Pass 3 adds no name declared AS anything, so the shapes hold for the whole pass.
  NameShapes typed_shapes;
  // The line as it is worked on, kept from line to line so that a line needs no new
  // memory: with its words cased, with its operators spaced, and with its remark.
  std::string cased;
  std::string expanded;
  std::string written;
};

std::string StatusComment(const Run& run) {
  std::string comment =
      run.state.flags.FastMode != 0 ? "We're in FAST mode, just " : "Formatting Variables and ";
  comment += run.settings.RemarkMode < 0 ? "Removing 'REMarks            "
                                         : "Checking Syntax              ";
  return comment;
}

// Every output line is written without its trailing blanks and TABs.
void Write(Pass3& pass, std::string_view text) {
  pass.out.WriteLine(TrimRight(text));
}

// The code followed by its trailing remark: at the remark's column when the code
// leaves room for it, else one blank after the code (a remark written against the
// code would be moved again by the next run).
void AppendRemark(std::string* code, const Remark& remark) {
  if (remark.text.empty()) return;
  long long gap = static_cast<long long>(remark.column) - static_cast<long long>(code->size());
  if (!code->empty() && gap < 1) gap = 1;
  if (gap > 0) code->append(static_cast<size_t>(gap), ' ');
  *code += remark.text;
}

std::string WithRemark(std::string code, const Remark& remark) {
  AppendRemark(&code, remark);
  return code;
}

// The N at `k` ends OPEN, in any case, and a blank or the end of the line follows it.
inline bool EndsOpenAt(std::string_view line, size_t k) {
  return k >= 3 && (k + 1 == line.size() || line[k + 1] == ' ') &&
         EqualsFolded(line.substr(k - 3, 3), "OPE");
}

// The code holds OPEN and a blank, in any case, or ends in OPEN. One pass over the
// code: each N is tried as the end of the word.
bool HoldsOpen(std::string_view code) {
  for (size_t k = 3; k < code.size(); ++k)
    if (UpperChar(code[k]) == 'N' && EndsOpenAt(code, k)) return true;
  return false;
}

// The M at `k` has RE, in any case, before it. Setting bit 5 folds E and R, and nothing
// else, onto e and r.
bool EndsRemAt(std::string_view line, size_t k) {
  return k >= 2 && (line[k - 1] | 0x20) == 'e' && (line[k - 2] | 0x20) == 'r';
}

// What one walk over a line tells of it. A remark starts at an apostrophe or at a REM,
// so a line with neither holds none: SplitRemark would give the line itself and
// FindRemarkStart nothing, and most lines are such.
struct LineMarks {
  bool may_hold_remark = false;
  bool holds_open = false;  // HoldsOpen of the whole line
  bool holds_tab = false;
  // The line without its leading and trailing blanks and TABs is [solid_start,
  // solid_end); solid_end is 0 for a line of nothing else.
  size_t solid_start = 0;
  size_t solid_end = 0;
};

bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

// The places of a piece of the line that hold what MarksOf looks for, bit i for the
// i-th place of the piece.
struct PieceBits {
  unsigned apostrophes = 0;
  unsigned ms = 0;  // M and m
  unsigned ns = 0;  // N and n
  unsigned tabs = 0;
  unsigned solid = 0;  // neither blank nor TAB
};

// Takes what a piece of the line starting at `at` holds into `marks`.
[[gnu::always_inline]] inline void AddPiece(LineMarks& marks, std::string_view line, size_t at,
                                            const PieceBits& bits) {
  marks.holds_tab = marks.holds_tab || bits.tabs != 0;
  if (bits.solid != 0) {
    if (marks.solid_end == 0)
      marks.solid_start = at + static_cast<size_t>(__builtin_ctz(bits.solid));
    marks.solid_end = at + 32 - static_cast<size_t>(__builtin_clz(bits.solid));
  }
  if (!marks.may_hold_remark) {
    marks.may_hold_remark = bits.apostrophes != 0;
    for (unsigned ms = bits.ms; ms != 0 && !marks.may_hold_remark; ms &= ms - 1)
      marks.may_hold_remark = EndsRemAt(line, at + static_cast<size_t>(__builtin_ctz(ms)));
  }
  // OPEN ends before a blank or the end of the line: an N before a letter is none.
  for (unsigned ns = bits.ns & ~(bits.solid >> 1); ns != 0 && !marks.holds_open; ns &= ns - 1)
    marks.holds_open = EndsOpenAt(line, at + static_cast<size_t>(__builtin_ctz(ns)));
}

#if defined(__SSE2__)
// The bits of the sixteen bytes at `data`, moved down by `shift` and kept to `valid`.
[[gnu::always_inline]] inline PieceBits BitsOf(const char* data, unsigned shift, unsigned valid) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
  // Setting bit 5 folds M and N, and nothing else, onto m and n.
  const __m128i folded = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
  auto places = [shift, valid](__m128i text, char c) {
    return (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, _mm_set1_epi8(c)))) >>
            shift) &
           valid;
  };
  PieceBits bits;
  bits.apostrophes = places(bytes, '\'');
  bits.ms = places(folded, 'm');
  bits.ns = places(folded, 'n');
  bits.tabs = places(bytes, '\t');
  bits.solid = ~(places(bytes, ' ') | bits.tabs) & valid;
  return bits;
}

// The line is read sixteen characters at a time. A line shorter than that is read from
// a copy padded to sixteen, so that nothing past the line is read.
LineMarks MarksOf(std::string_view line) {
  LineMarks marks;
  const size_t size = line.size();
  if (size < 16) {
    char padded[16] = {};
    std::memcpy(padded, line.data(), size);
    AddPiece(marks, line, 0, BitsOf(padded, 0, (1u << size) - 1));
    return marks;
  }
  size_t i = 0;
  for (; i + 16 <= size; i += 16) AddPiece(marks, line, i, BitsOf(line.data() + i, 0, 0xFFFF));
  // The rest is read as the last sixteen characters, the ones already seen moved off.
  if (i < size) {
    const unsigned seen = static_cast<unsigned>(i - (size - 16));
    AddPiece(marks, line, i, BitsOf(line.data() + size - 16, seen, 0xFFFFu >> seen));
  }
  return marks;
}
#else
LineMarks MarksOf(std::string_view line) {
  LineMarks marks;
  for (size_t k = 0; k < line.size(); ++k) {
    PieceBits bits;
    const char folded = static_cast<char>(line[k] | 0x20);
    bits.apostrophes = line[k] == '\'';
    bits.ms = folded == 'm';
    bits.ns = folded == 'n';
    bits.tabs = line[k] == '\t';
    bits.solid = !IsBlankOrTab(line[k]);
    AddPiece(marks, line, k, bits);
  }
  return marks;
}
#endif

// A DEFINT-style statement: DEF and three letters, then a blank.
bool LooksLikeDefType(std::string_view trimmed) {
  return trimmed.size() >= 7 && EqualsFolded(trimmed.substr(0, 3), "DEF") && trimmed[3] != ' ' &&
         trimmed[6] == ' ';
}

void StrikeLetters(std::string& letters, std::string_view claimed) {
  std::string kept;
  for (char c : letters)
    if (!Contains(claimed, c)) kept += c;
  letters = kept;
}

// The indentation of a continued line. A line without any statement character
// (no valid BASIC) is not indented.
int ContIndent(std::string_view code) {
  for (size_t i = 0; i < code.size(); ++i)
    if (kStatementStarts.Has(UpperChar(code[i]))) return static_cast<int>(i);
  return 0;
}

std::string NextPiece(const Run& run, LongLineCursor& pieces, int width) {
  std::string piece = TrimBlanks(pieces.Next(width));
  if (run.settings.ExpandMode != 0) piece = ExpandOperators(piece);
  return piece;
}

// A long line written in pieces, each but the last ending in "_". A trailing remark
// goes behind the last piece: behind a "_" it would end the continuation when the
// text is read again.
void WriteContinued(Pass3& pass, std::string_view code, const Remark& remark) {
  Run& run = pass.run;
  int indent = ContIndent(code);
  LongLineCursor pieces(code);
  std::string lead(static_cast<size_t>(indent), ' ');
  std::string piece = NextPiece(run, pieces, kFirstPieceWidth - indent);
  if (pieces.Empty()) {
    Write(pass, WithRemark(lead + piece, remark));
    return;
  }
  Write(pass, lead + piece + "_");
  run.status.LinesContinued += 1;
  lead += ' ';
  while (!pieces.Empty()) {
    piece = NextPiece(run, pieces, kPieceWidth - indent);
    if (!pieces.Empty()) {
      Write(pass, lead + piece + "_");
    } else if (remark.text.empty()) {
      Write(pass, lead + piece);
    } else {
      Write(pass, lead + piece + " " + remark.text);
    }
  }
}

// The mask of the code is at most a closing quote and one parenthesis for every one
// of the code longer than the code: a short line needs no mask to be known short.
bool MaskMayBeLong(std::string_view code) {
  // Most lines are too short to be long even if all were parentheses.
  if (2 * code.size() + 1 <= kLongestLine) return false;
  return code.size() + 1 + CountOf(code, '(') + CountOf(code, ')') > kLongestLine;
}

bool IsContinued(const Settings& settings, std::string_view code) {
  if (settings.ContinueLongLines == 0 || !MaskMayBeLong(code) ||
      CodeMask(code).size() <= kLongestLine)
    return false;
  std::string_view trimmed = TrimmedView(code);
  return !StartsWith(trimmed, "'") && !EqualsFolded(Left(trimmed, 4), "DATA");
}

// `out_line` is no part of the pass's written line.
void WriteOutLine(Pass3& pass, std::string_view out_line, const Remark& remark) {
  // Most lines end in no blank or TAB, and are told so without a call.
  const bool blank_at_end = !out_line.empty() && IsBlankOrTab(out_line.back());
  std::string_view code = blank_at_end ? TrimRight(out_line) : out_line;
  // The code ends in no blank or TAB: it is blank only when it is empty.
  if (code.empty() && remark.text.empty()) return;
  const Settings& settings = pass.run.settings;
  if (IsContinued(settings, code)) {
    WriteContinued(pass, code, remark);
    return;
  }
  std::string_view expanded =
      settings.ExpandMode != 0 ? ExpandOperatorsView(code, &pass.expanded) : code;
  // Expanding keeps the last character, so the text ends in no blank or TAB, and is
  // written as it is unless a remark follows.
  if (remark.text.empty()) {
    pass.out.WriteLine(expanded);
    return;
  }
  std::string& text = pass.written;
  text.assign(expanded);
  AppendRemark(&text, remark);
  Write(pass, text);
}

// A DEF-type statement claims its letters and is written as it stands. False for
// any other line. `trimmed` is the code without its leading and trailing blanks.
bool TakeDefType(Pass3& pass, std::string_view code, std::string_view trimmed) {
  Run& run = pass.run;
  if (run.settings.SuffixEnabled == 0 || !LooksLikeDefType(trimmed)) return false;
  std::string claimed = DefTypeLetters(code);
  if (claimed.empty()) return false;
  StrikeLetters(pass.UntypedLetters, claimed);
  run.status.RemarksProcessed += 1;
  return true;
}

// The code of the line, with its remark split off into `remark`. The code is a view of
// SplitRemark's memory: no other line is split while it is used.
std::string_view SplitCode(std::string_view line, Remark* remark) {
  std::string_view code = SplitRemark(line, remark);
  // A REM that pass 2 did not turn into "'" («REM.», a REM at the end of the line)
  // starts a remark all the same: its text is kept as written.
  size_t rem = FindRemarkStart(code);
  if (rem != std::string::npos) {
    std::string text(code.substr(rem));
    // The blanks SplitRemark trimmed off before an apostrophe remark go back in.
    if (!remark->text.empty())
      text += std::string(static_cast<size_t>(remark->column) - code.size(), ' ') + remark->text;
    remark->text = text;
    remark->column = static_cast<int>(rem);
    code = code.substr(0, rem);
  }
  return code;
}

// A label definition, which most lines are told not to be by their last character.
bool IsLabelLine(std::string_view trimmed) {
  return trimmed.back() == ':' && IsLabelDefinition(trimmed);
}

// A statement line (or a remark line) from its remark split on. `end_marker` is set
// for the line that ends a pass-through; `trimmed_line` is the line without its leading
// and trailing blanks, and `marks` tell of the line.
void FormatStatement(Pass3& pass, std::string_view line, std::string_view trimmed_line,
                     const LineMarks& marks, bool end_marker) {
  Run& run = pass.run;
  Remark remark;
  std::string_view code = line;
  std::string_view trimmed = trimmed_line;
  bool holds_open = marks.holds_open;
  if (marks.may_hold_remark) {
    code = SplitCode(line, &remark);
    trimmed = TrimmedView(code);
    holds_open = HoldsOpen(code);
  }
  if (holds_open) run.status.OpenFilesFound += 1;
  if (!remark.text.empty()) run.status.RemarksProcessed += 1;
  // The end marker survives the removal of remarks: without it the next run would
  // pass the rest of the file through.
  if (run.settings.RemarkMode < 0 && !end_marker) remark = Remark();
  bool cases_words =
      !trimmed.empty() && run.state.flags.FastMode == 0 && !TakeDefType(pass, code, trimmed);
  // A label line keeps the case pass 2 gave it.
  if (cases_words && !IsLabelLine(trimmed)) {
    WordLoopLists lists{pass.routines, pass.UntypedLetters, &pass.label_shapes, &pass.typed_shapes};
    WordLoop(run, lists, code, &pass.cased);
    WriteOutLine(pass, pass.cased, remark);
    return;
  }
  WriteOutLine(pass, code, remark);
}

// `room` holds the line with its TABs expanded when it has any.
void FormatLine(Pass3& pass, std::string_view line, std::string& room) {
  Run& run = pass.run;
  LineMarks marks = MarksOf(line);
  if (marks.holds_tab) {
    room = ExpandTabs(line, run.settings.HardTabWidth);
    line = room;
    marks = MarksOf(line);
  }
  const std::string_view trimmed =
      line.substr(marks.solid_start, marks.solid_end - marks.solid_start);
  if (trimmed.empty()) {
    Write(pass, "");
    return;
  }
  // A settings line, a pass-through marker and a metacommand start with an apostrophe
  // or a "$"; most lines are told none of them by that alone.
  const bool may_be_special = trimmed[0] == '\'' || trimmed[0] == '$';
  if (may_be_special && IsSettingsLine(trimmed)) {
    ApplySettingsLine(trimmed, run.DefaultSettings, &run.settings);
    Write(pass, line);
    return;
  }
  bool end_marker = may_be_special && EqualsFolded(trimmed, "'QUILLO-");
  if (may_be_special && EqualsFolded(trimmed, "'QUILLO+")) run.VerbatimMode = -1;
  if (end_marker) run.VerbatimMode = 0;
  if (run.VerbatimMode == -1) {
    Write(pass, line);
    return;
  }
  if (may_be_special && IsMetacommandLine(trimmed)) {
    Write(pass, ChangeCase(TrimRight(line), run.settings.KeywordCase));
    return;
  }
  FormatStatement(pass, line, trimmed, marks, end_marker);
}

}  // namespace

PassResult RunPass3(Run& run, LineReader& work, LineWriter& out) {
  BeginPass(run, kPassLabel, StatusComment(run).c_str(), static_cast<long long>(work.Size()));
  run.SubFnNames.SetText(" " + UpperCase(run.SubFnNames.Text()));
  Pass3 pass{run,
             out,
             std::string(kAllLetters),
             RoutineNames(run.SubFnNames.Text()),
             NameShapes(run.LabelNames.Text()),
             NameShapes(run.StringVarList.Text() + " " + run.DeclaredNames.Text()),
             {},
             {},
             {}};
  // A line is mostly a view of the reader's bytes; `room` holds it where it cannot be.
  std::string room;
  std::string_view line;
  while (work.ReadLineView(&line, &room)) {
    if (run.EscPressed()) return PassResult::Escaped();
    CountLine(run, line);
    FormatLine(pass, line, room);
    run.ShowStatus();
    if (!out.Ok()) return PassResult::Failed(out.Error());
  }
  if (!work.Error().empty()) return PassResult::Failed(work.Error());
  EndPass(run);
  return PassResult::Done();
}

}  // namespace quillo
