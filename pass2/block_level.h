// Block structure: the depth at which pass 2 writes each statement. IndentBefore looks
// at a statement before it is written and closes blocks (NEXT, LOOP, END IF, a new
// CASE…); IndentAfter looks at it once written and opens blocks (FOR, DO, a THEN that
// ends the statement…). Both change run.BlockLevel, which falls back to
// run.MinBlockLevel when a close would take it below 0. On the way IndentBefore
// records the names of SUBs, FUNCTIONs, DEF FN functions and CALLed routines in
// SubFnNames, and the declared names of the statement (see declarations.h).
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "driver/run.h"
#include "pass2/words.h"

namespace quillo {

// What the block bookkeeping carries from one statement to the next.
struct BlockState {
  // The next word names a routine (it followed SUB, FUNCTION, DEF FN or CALL).
  bool CollectName = false;
  // Between TYPE and END TYPE.
  bool InTypeBlock = false;
  // Every routine name of SubFnNames without "()" and type characters, so that a
  // routine is known however it is written.
  std::unordered_set<std::string> routine_stems;
};

// The state at the start of pass 2: the routines pass 1 found.
BlockState StartBlocks(const Run& run);

void IndentBefore(Run& run, BlockState& state, std::string_view text);
void IndentAfter(Run& run, std::string_view text);

// Some run of the text between blanks, colons and commas is a block word, in any case.
// Every word the two walks read that could be one is such a run (a word that holds a
// literal is none), so a text without one only has its declarations collected.
bool HoldsBlockWord(std::string_view text);
// IndentAfter with HoldsBlockWord of the text known: a statement is looked at once for
// both. Writing it may put "Lab" before a number and a blank in front, which makes no
// run a block word.
void IndentAfter(Run& run, std::string_view text, bool holds_block_word);
// IndentBefore with the signs of the text known, its declaring words among them.
void IndentBefore(Run& run, BlockState& state, std::string_view text, const StatementSigns& signs);

// What a run between blanks, colons and commas is to the two walks: a block word (in
// any case), and whether IndentBefore may close a
// block or name a routine at it (NEXT, END, CASE, SUB…) and IndentAfter may open one
// (FOR, DO, THEN, CASE…). EXIT, DECLARE and RESUME do neither: they only change what
// the next word does, so a text of such words alone changes nothing.
struct BlockRun {
  bool block_word = false;
  bool closes = false;
  bool opens = false;
};
BlockRun BlockRunOf(std::string_view run);
// The first letters of the block words: a word that starts with none of them is none.
inline constexpr std::string_view kBlockWordFirstLetters = "CDEFLNRSTW";

// A statement that is ELSE or END IF alone, in any case and with one blank between END
// and IF, as an IF line opened into a block writes them: most blocks end so, and what
// the walks would do with it is known. kNone for any other statement, and while a
// routine name or a TYPE block waits, where the walks do more.
enum class IfBlockEnd { kNone, kElse, kEndIf };
// Inline: it is asked of every statement, and most are told by their length.
inline IfBlockEnd IfBlockEndOf(const BlockState& state, std::string_view statement) {
  if (statement.size() != 4 && statement.size() != 6) return IfBlockEnd::kNone;
  if (state.CollectName || state.InTypeBlock) return IfBlockEnd::kNone;
  if (EqualsFolded(statement, "ELSE")) return IfBlockEnd::kElse;
  if (EqualsFolded(statement, "END IF")) return IfBlockEnd::kEndIf;
  return IfBlockEnd::kNone;
}
// IndentBefore for such a statement: both close the block they end.
void IndentBeforeIfBlockEnd(Run& run);
// IndentAfter for it: ELSE opens a block again, END IF nothing.
void IndentAfterIfBlockEnd(Run& run, IfBlockEnd end);

// The word names a routine, with or without "()" and type characters.
bool IsRoutineName(const BlockState& state, std::string_view word);

}  // namespace quillo
