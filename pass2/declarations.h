// The names a statement gives a type of its own, collected for pass 3: names declared
// AS STRING go to StringVarList, and every name declared with AS (DIM, REDIM, COMMON,
// SHARED, STATIC, the parameters of SUB, FUNCTION, DEF FN and DECLARE lines, the
// fields of a TYPE block), every CONST name and every TYPE name go to DeclaredNames.
// Names are recorded in upper case, without bounds or parentheses. IndentBefore calls
// this for every statement (and every pass-through line) it sees.
#pragma once

#include <string_view>

#include "driver/run.h"
#include "lines/text.h"

namespace quillo {

// `in_type_block` is true between a TYPE line and its END TYPE, where every line
// declares a field; the statements of `text` update it.
void CollectDeclarations(Run& run, bool* in_type_block, std::string_view text);
// The statements of the text, masked and walked for what they declare.
void CollectFromText(Run& run, bool* in_type_block, std::string_view text);
// The same with it known whether the text holds a declaring word (IsDeclaringWord):
// outside a TYPE block a text without one declares nothing. Inline: most statements
// are passed over, and the test costs less than the call.
inline void CollectDeclarations(Run& run, bool* in_type_block, std::string_view text,
                                bool holds_declaring_word) {
  if (*in_type_block || holds_declaring_word) CollectFromText(run, in_type_block, text);
}

// The word, in any case, is AS, TYPE or CONST.
inline bool IsDeclaringWord(std::string_view word) {
  return (word.size() == 2 && EqualsFolded(word, "AS")) ||
         (word.size() == 4 && EqualsFolded(word, "TYPE")) ||
         (word.size() == 5 && EqualsFolded(word, "CONST"));
}

}  // namespace quillo
