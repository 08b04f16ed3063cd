// Single-line IFs opened into block IFs. The IF-line handler cuts a line at its IF,
// THEN and ELSE markers into statements and closes the blocks it opened with END IF
// lines: «IF A THEN B ELSE C» gives IF A THEN / B / ELSE / C / END IF. An IF whose THEN
// is followed by one simple statement stays on one line; "ELSE IF" becomes ELSEIF.
// Markers are whole words found outside string literals and parentheses; the ELSE of
// CASE ELSE is none. Pass 2 hands every line with a marker to IfLineStatements and
// writes what it returns, one statement per line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

// The line holds a THEN, ELSE or ELSEIF marker.
bool IsIfLine(std::string_view line);

// "ELSE IF" in any letter case, with any blanks between, becomes "ELSEIF" outside
// string literals.
std::string JoinElseIf(std::string_view line);
// The same into `joined`, which `line` must not be a part of.
void JoinElseIf(std::string_view line, std::string* joined);

struct IfMarker {
  enum Kind { kColonIf, kThen, kElse, kElseIf };
  Kind kind;
  size_t pos;  // of the ":" for kColonIf, of the word otherwise
};

// A line as SplitIfClause takes it apart: the text, its markers in order, and how far
// the cutting has come.
struct IfText {
  std::string text;
  std::string mask;
  std::vector<IfMarker> markers;
  size_t last_word_marker = std::string::npos;  // the last THEN, ELSE or ELSEIF
  bool then_at_end = false;                     // the line opens a block IF of its own
  size_t pos = 0;                               // where the remaining text starts
  size_t next_marker = 0;                       // the first marker not passed yet
};

IfText ScanIfText(std::string line);
// The same for the text already in `t`; the rest of it is made anew, in its own room.
void ScanIfText(IfText* t);

enum class ClauseKind {
  kStatements,  // statements, to be cut at ":"
  kIfHead,      // IF … THEN, opening a block
  kElseIfHead,  // ELSEIF … THEN
  kElse,        // the word ELSE
  kSimpleIf,    // IF … THEN and the one statement that stays with it
};

struct Clause {
  ClauseKind kind = ClauseKind::kStatements;
  std::string text;  // the piece; the IF … THEN head for kSimpleIf
  std::string rest;  // kSimpleIf: the statement after THEN
  // kStatements: the piece ends its clause (at an ELSE or the end of the line, not at
  // a ":IF").
  bool ends_clause = true;
};

// Takes the next piece off the remaining text; false when nothing is left. A ":"
// directly after THEN or ELSE is dropped with it.
bool SplitIfClause(IfText& text, Clause* clause);

struct IfLineRules {
  std::string goto_text;  // "GOTO " in the keyword case
  // True when `word`, the first statement after THEN or ELSE, is a jump target that
  // needs a GOTO in front; `alone` when nothing else follows it in its clause.
  std::function<bool(std::string_view word, bool alone)> is_jump_target;
};

// The statements of the IF line in the order they are written, END IF lines included.
// `then_remark`: the line ended in a THEN whose statement was a REM, now split off as
// the line's remark; the IF it opens is closed like any one-line IF.
std::vector<std::string> IfLineStatements(std::string_view line, const IfLineRules& rules,
                                          bool then_remark = false);
// The same into `statements`, whose room a caller may keep from one line to the next.
void IfLineStatements(std::string_view line, const IfLineRules& rules, bool then_remark,
                      std::vector<std::string>* statements);

}  // namespace quillo
