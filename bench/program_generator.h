// Writes large, realistic BASIC programs for the benchmark and for the tests that
// format whole programs twice: numbered sections with GOTO, GOSUB and ON … GOTO,
// structured SUBs and FUNCTIONs with loops, SELECT CASE and block IFs, single-line IFs,
// WHILE and DO loops, labels with GOSUB and RETURN, DIM, DATA, remarks, long and
// continued lines, many labels and variables. The same seed always gives the same text.
#pragma once

#include <cstdint>
#include <string>

namespace quillo {

enum class ProgramKind {
  kMixed,      // a mix of numbered and structured code
  kLabels,     // every few lines a new label that something jumps to
  kVariables,  // every line a new variable
};

struct ProgramShape {
  long lines = 1000;
  uint64_t seed = 1;
  ProgramKind kind = ProgramKind::kMixed;
};

// The program as text, lines ended by CR LF; about `shape.lines` lines long.
std::string GenerateProgram(const ProgramShape& shape);

}  // namespace quillo
