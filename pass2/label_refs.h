// Label references and the writing of a statement. Pass 2 turns every line number the
// program refers to into a label ("Lab" and the number); RewriteReferences makes the
// jump targets of a statement agree (GOTO 100 becomes GOTO Lab100), and
// WriteStatement writes the statement at its block level with the line's trailing
// remark behind it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "driver/run.h"
#include "lines/line_helpers.h"
#include "lines/name_list.h"
#include "lines/text.h"

namespace quillo {

class LineWriter;

// What the rewriting needs to know, built once per pass.
struct LabelRefs {
  // The labels of the program, where the line numbers that references may name are
  // looked up for most lists; the list must then outlive the references.
  const NameList* labels = nullptr;
  // Otherwise the labels made of digits (with a decimal point at most): the line
  // numbers that references may name.
  NameIndex numbers;
  // Some label is such a line number.
  bool any_number = false;
  // "Lab" in the label case.
  std::string prefix;
};

// The references may look labels up in `label_names`, which must outlive them.
LabelRefs BuildLabelRefs(const NameList& label_names, std::string_view label_case);

// The number names a line that is referred to; 0 never does (RESUME 0, ON ERROR GOTO 0).
bool IsReferredNumber(const LabelRefs& refs, std::string_view number);

// Puts the prefix in front of every jump target that is a referred line number: the
// number right after GOTO, GOSUB, THEN, ELSE, RETURN, RESUME and RESTORE, and each item
// of the list after GOTO or GOSUB (ON … GOTO). Nothing inside string literals or
// parentheses, nothing from a DATA on. Returns the number of targets rewritten.
int RewriteReferences(std::string* statement, const LabelRefs& refs);
// The same with it known whether the statement holds a digit and a word that
// EndsInJumpKeyword; one without both has no target, and is passed over.
int RewriteReferences(std::string* statement, const LabelRefs& refs, bool may_jump);

// The word, in any case, ends in a jump keyword: every jump keyword of a statement's
// mask is such a word of its text, or the end of one after a number («100THEN»).
inline bool EndsInJumpKeyword(std::string_view word) {
  if (word.size() < 4) return false;
  // GOTO, GOSUB, THEN, ELSE, RETURN, RESUME and RESTORE end in O, B, N or E: the
  // last letter passes most words over, and leaves at most three keywords to try.
  auto ends_in = [word](std::string_view keyword) {
    return word.size() >= keyword.size() &&
           EqualsFolded(word.substr(word.size() - keyword.size()), keyword);
  };
  switch (UpperChar(word.back())) {
    case 'O':
      return ends_in("GOTO");
    case 'B':
      return ends_in("GOSUB");
    case 'N':
      return ends_in("THEN") || ends_in("RETURN");
    case 'E':
      return ends_in("ELSE") || ends_in("RESUME") || ends_in("RESTORE");
    default:
      return false;
  }
}

// Rewrites the statement's references (counting them in LabelsChanged) and writes it
// as one line, indented by BlockLevel × IndentWidth blanks, with the pending remark
// behind it: at its input column when the statement leaves room, else one blank after
// it. The remark is then used up.
void WriteStatement(Run& run, LineWriter& work, const LabelRefs& refs, Remark* remark,
                    std::string* statement);
// The same with `may_jump` of RewriteReferences known.
void WriteStatement(Run& run, LineWriter& work, const LabelRefs& refs, Remark* remark,
                    std::string* statement, bool may_jump);
// The same for a statement that is not copied first, written with one blank more in
// front when it `stands_out`. Returns the statement as written (that blank and the
// rewritten references in, the indentation and the remark out), valid until the next
// statement is written.
std::string_view WriteStatementText(Run& run, LineWriter& work, const LabelRefs& refs,
                                    Remark* remark, std::string_view statement, bool stands_out,
                                    bool may_jump);

}  // namespace quillo
