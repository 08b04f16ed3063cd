/*
 * Builds a BASIC program as one string, piece by piece, until enough lines are written.
 * GenerateProgram sets up one Random and one Writer, and each step function draws its choices from
 * that Random and appends finished lines through Writer::Line, which keeps the count the main loop
 * tests. Writer also carries the state the pieces share: the indent, which each block raises and
 * must lower again, the serial number behind made-up names, and the section count behind line
 * numbers. Blocks hold only simple statements, so they do not nest in one another, though a
 * routine holds several of them.
 */
#include "bench/program_generator.h"

#include <string_view>
#include <vector>

namespace quillo {

namespace {

// A small generator of its own, so every platform and library gives the same text.
class Random {
 public:
  // Unsigned arithmetic wraps, so any seed is accepted; seed 0 starts from state 1.
  explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  // The state moves on by a fixed odd step and only the returned copy is mixed, so the mixing
  // cannot shorten the sequence. The shifts bring high bits down into the low ones, which Below
  // depends on.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The remainder gives 0 to n - 1; n must be above zero, since it is the divisor.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  // Chance(30) is true for the draws 0 to 29 out of 0 to 99.
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }

 private:
  uint64_t state_;
};

constexpr const char* kNames[] = {"count", "Total", "X",     "y",      "Index", "score",
                                  "lives", "Speed", "hits",  "Result", "n",     "k",
                                  "Row",   "col",   "Sum",   "Delta",  "tries", "level",
                                  "Ammo",  "t",     "limit", "Offset", "Wide",  "height"};
constexpr const char* kStrings[] = {"name$", "Msg$", "A$", "key$", "Title$", "line$"};
constexpr const char* kTexts[] = {"\"Hello\"",         "\"Game over\"", "\"Score: \"",
                                  "\"Press any key\"", "\"\"",          "\"Level \""};
constexpr const char* kOperators[] = {"+", "-", "*", "/", "\\", "MOD"};
constexpr const char* kCompare[] = {"=", "<", ">", "<=", ">=", "<>"};
constexpr const char* kRemarks[] = {"' update the counters", "REM draw the board",
                                    "' --- main loop ---", "' see the notes above",
                                    "REM ** setup **"};

// Holds references only, so the text and the generator must outlive it. Every draw made here or
// through `rng` advances the same sequence; adding or removing one changes all text after it.
struct Writer {
  std::string& out;
  Random& rng;
  long lines = 0;
  int indent = 0;
  long serial = 0;    // makes labels, routines and variables distinct
  long sections = 0;  // numbered sections so far: each has its own line numbers

  // Takes the text without its line end. One call counts as one line however long the text is, so
  // embedded line ends would make the count wrong.
  void Line(std::string_view text) {
    out.append(static_cast<size_t>(indent) * 2, ' ');
    out.append(text);
    out += "\r\n";
    ++lines;
  }
  // Mostly the common names; now and then a name of its own, as long programs have.
  std::string Var() {
    // The serial number is used up here, so an item name is not given out a second time.
    if (rng.Chance(3)) return "item" + std::to_string(serial++);
    return rng.Pick(kNames);
  }
  std::string Value() {
    if (rng.Chance(40)) return std::to_string(rng.Below(1000));
    return Var();
  }
  // One to three values joined by operators, since Below(3) adds 0 to 2 terms, and in one case of
  // five the whole is wrapped in INT( ).
  std::string Expression() {
    std::string e = Value();
    for (int terms = rng.Below(3); terms > 0; --terms)
      e += std::string(" ") + rng.Pick(kOperators) + " " + Value();
    if (rng.Chance(20)) e = "INT(" + e + ")";
    return e;
  }
  std::string Condition() { return Var() + " " + rng.Pick(kCompare) + " " + Value(); }
  std::string Assignment() { return Var() + " = " + Expression(); }
  std::string Print() {
    std::string p = "PRINT " + std::string(rng.Pick(kTexts));
    if (rng.Chance(50)) p += "; " + Var();
    return p;
  }
  // Stays on one line and opens no block, so callers can put it after a colon, THEN or ELSE. Draws
  // 3 and 4 both fall to the default, which makes two in five assignments.
  std::string SimpleStatement() {
    switch (rng.Below(5)) {
      case 0:
        return Print();
      case 1:
        return std::string(rng.Pick(kStrings)) + " = " + rng.Pick(kTexts);
      case 2:
        // Below(8) covers Show0 to Show7, the same names Routine gives out.
        return "CALL Show" + std::to_string(rng.Below(8)) + "(" + Var() + ")";
      default:
        return Assignment();
    }
  }
};

// Lines numbered 10, 20, …; jumps go to numbers of the same section.
void NumberedSection(Writer& w, int count) {
  // Section 1 has base 1000 and section 2 base 2000. With count 5, section 2 runs from 2010 to
  // 2050. A count above 100 would run into the numbers of the next section; the caller passes 5 to
  // 24.
  long base = ++w.sections * 1000;
  // Below(count) + 1 lies in 1 to count, so a jump always names a line this loop writes, before or
  // after the jump itself. A count of zero would divide by zero in Below.
  auto target = [&] { return std::to_string(base + 10 * (w.rng.Below(count) + 1)); };
  for (int i = 1; i <= count; ++i) {
    std::string n = std::to_string(base + 10 * i) + " ";
    switch (w.rng.Below(12)) {
      case 0:
        w.Line(n + "GOTO " + target());
        break;
      case 1:
        w.Line(n + "GOSUB " + target());
        break;
      case 2:
        w.Line(n + "ON " + w.Var() + (w.rng.Chance(50) ? " GOTO " : " GOSUB ") + target() + ", " +
               target() + ", " + target());
        break;
      case 3:
        w.Line(n + "IF " + w.Condition() + " THEN " + target() + " ELSE " + target());
        break;
      case 4:
        w.Line(n + "IF " + w.Condition() + " THEN " + w.Print() + ": GOTO " + target());
        break;
      case 5:
        w.Line(n + w.rng.Pick(kRemarks));
        break;
      case 6:
        w.Line(n + "DATA " + std::to_string(w.rng.Below(99)) + ", " +
               std::to_string(w.rng.Below(99)) + ", \"x y\"");
        break;
      case 7:
        w.Line(n + "RETURN");
        break;
      case 8:
        w.Line(n + w.Assignment() + ": " + w.SimpleStatement());
        break;
      case 9:
        w.Line(n + "IF " + w.Condition() + " THEN " + w.Assignment() + " ELSE " +
               w.SimpleStatement());
        break;
      default:
        w.Line(n + w.SimpleStatement());
        break;
    }
  }
}

void BlockIf(Writer& w) {
  w.Line("IF " + w.Condition() + " THEN");
  ++w.indent;
  w.Line(w.SimpleStatement());
  --w.indent;
  if (w.rng.Chance(50)) {
    w.Line("ELSEIF " + w.Condition() + " THEN");
    ++w.indent;
    w.Line(w.SimpleStatement());
    --w.indent;
  }
  w.Line("ELSE");
  ++w.indent;
  w.Line(w.Assignment() + "   ' otherwise");
  --w.indent;
  w.Line("END IF");
}

void SelectCase(Writer& w) {
  w.Line("SELECT CASE " + w.Var());
  for (int c = 1; c <= 3; ++c) {
    // The third branch reads CASE 3, 4 TO 9, so a list and a range occur too.
    w.Line("CASE " + std::to_string(c) + (c == 3 ? ", 4 TO 9" : ""));
    ++w.indent;
    w.Line(w.SimpleStatement());
    --w.indent;
  }
  w.Line("CASE ELSE");
  ++w.indent;
  w.Line(w.Print());
  --w.indent;
  w.Line("END SELECT");
}

void LongLine(Writer& w) {
  std::string p = "PRINT " + std::string(w.rng.Pick(kTexts));
  for (int i = 0; i < 12; ++i) p += "; " + w.Var() + " * " + std::to_string(i);
  w.Line(p);
  // The trailing underscore continues the statement on the next line, so nothing may be written
  // between these two calls. They count as two lines.
  w.Line(w.Var() + " = " + w.Var() + " + " + w.Var() + " + _");
  w.Line("    " + w.Expression());
}

// A line far past the screen width, the kind that is continued over many lines.
void VeryLongLine(Writer& w) {
  std::string p = w.Var() + " = " + w.Var();
  for (int i = 0; i < 40; ++i) p += " + " + w.Var() + " * (" + w.Expression() + ")";
  w.Line(p);
}

// A label in structured code, a GOSUB to it and its RETURN.
void LabelledBlock(Writer& w) {
  std::string label = "Part" + std::to_string(w.serial++);
  w.Line("GOSUB " + label);
  // Jumps over the body, so that it is reached through the GOSUB and its RETURN does not run
  // without one.
  w.Line("GOTO " + label + "Done");
  w.Line(label + ":");
  ++w.indent;
  w.Line(w.SimpleStatement());
  w.Line("RETURN");
  --w.indent;
  w.Line(label + "Done:");
}

void Loops(Writer& w) {
  if (w.rng.Chance(50)) {
    w.Line("WHILE " + w.Condition());
    ++w.indent;
    w.Line(w.Assignment());
    --w.indent;
    w.Line("WEND");
  } else {
    w.Line("DO");
    ++w.indent;
    w.Line(w.SimpleStatement());
    --w.indent;
    w.Line("LOOP UNTIL " + w.Condition());
  }
}

// Writes one statement or one whole block, from one line up to the ten of SelectCase. Draws 10 to
// 13 fall to the default, so four in fourteen are plain statements.
void Statement(Writer& w) {
  switch (w.rng.Below(14)) {
    case 0:
      BlockIf(w);
      break;
    case 1:
      SelectCase(w);
      break;
    case 2:
      LongLine(w);
      break;
    case 3:
      w.Line("FOR " + w.Var() + " = 1 TO " + w.Value());
      ++w.indent;
      w.Line(w.Assignment());
      --w.indent;
      // NEXT stands without a name because another call of Var would usually pick a different
      // variable than the FOR line has.
      w.Line("NEXT");
      break;
    case 4:
      w.Line("DO WHILE " + w.Condition());
      ++w.indent;
      w.Line(w.SimpleStatement());
      --w.indent;
      w.Line("LOOP");
      break;
    case 5:
      w.Line("if " + w.Condition() + " then " + w.Assignment());
      break;
    case 6:
      w.Line(w.rng.Pick(kRemarks));
      break;
    case 7:
      Loops(w);
      break;
    case 8:
      LabelledBlock(w);
      break;
    case 9:
      // One in ten of this case, so about one statement in 140 is a very long line.
      if (w.rng.Chance(10))
        VeryLongLine(w);
      else
        w.Line("DIM text" + std::to_string(w.serial++) + " AS STRING");
      break;
    default:
      w.Line(w.SimpleStatement());
      break;
  }
}

void Routine(Writer& w, int statements) {
  // The remainder keeps the name within Show0 to Show7; serial 11, for example, gives Show3.
  std::string name = "Show" + std::to_string(w.serial++ % 8);
  bool function = w.rng.Chance(30);
  std::string kind = function ? "FUNCTION" : "SUB";
  w.Line(kind + " " + name + (function ? "%" : "") + " (value AS INTEGER)");
  ++w.indent;
  for (int i = 0; i < statements; ++i) Statement(w);
  // A BASIC function returns what is assigned to its own name, here with the % of the header line.
  if (function) w.Line(name + "% = value");
  --w.indent;
  w.Line("END " + kind);
}

// A label that a GOTO elsewhere jumps to, for the labels benchmark.
void LabelStep(Writer& w) {
  // The label is kept in a variable because the jump and its target must share one serial number.
  // The jump goes forward over a single assignment.
  std::string label = "Step" + std::to_string(w.serial++);
  w.Line("IF " + w.Condition() + " THEN GOTO " + label);
  w.Line(w.Assignment());
  w.Line(label + ":");
}

void VariableStep(Writer& w) {
  std::string name = "v" + std::to_string(w.serial++);
  w.Line(name + " = " + w.Var() + " + " + std::to_string(w.rng.Below(100)));
}

}  // namespace

std::string GenerateProgram(const ProgramShape& shape) {
  std::string out;
  // Only a guess of 32 bytes a line to save reallocations; the string grows past it when needed.
  out.reserve(static_cast<size_t>(shape.lines) * 32);
  Random rng(shape.seed);
  Writer w{out, rng};
  w.Line("' Generated program, seed " + std::to_string(shape.seed));
  w.Line("DECLARE SUB Show0 (value AS INTEGER)");
  // The count is tested only between pieces, so the last one is finished and may overshoot: one
  // line short of the goal, a section of 24 lines ends 23 over. The two opening lines count as
  // well.
  while (w.lines < shape.lines) {
    switch (shape.kind) {
      case ProgramKind::kLabels:
        LabelStep(w);
        break;
      case ProgramKind::kVariables:
        VariableStep(w);
        break;
      case ProgramKind::kMixed:
        // The second draw is made only when the first fails, so about 30 percent of the pieces are
        // sections, 14 percent routines and 56 percent single statements. These are shares of
        // pieces, not of lines.
        if (rng.Chance(30))
          NumberedSection(w, 5 + rng.Below(20));
        else if (rng.Chance(20))
          Routine(w, 2 + rng.Below(6));
        else
          Statement(w);
        break;
    }
  }
  return out;
}

}  // namespace quillo
