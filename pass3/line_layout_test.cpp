#include "pass3/line_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lines/line_helpers.h"
#include "lines/text.h"

namespace quillo {
namespace {

struct Case {
  std::string input;
  std::string expected;
};

void ExpectExpanded(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(ExpandOperators(c.input), c.expected) << c.input;
}

TEST(ExpandOperators, SpacesOperatorsOutsideLiterals) {
  ExpectExpanded({
      {"A=B+C*2", "A = B + C * 2"},
      {"IF A<>B THEN", "IF A <> B THEN"},
      {"X=-1", "X = -1"},
      {"A<-1", "A < -1"},
      {"PRINT A;B,C", "PRINT A; B, C"},
      {"A=1:B=2", "A = 1: B = 2"},
      {"A^2/B\\C", "A ^ 2 / B \\ C"},
      {"A>=B", "A >= B"},
      {"A<=B", "A <= B"},
      {"A=>B", "A => B"},
      {"A=<B", "A =< B"},
      {"A><B", "A >< B"},
      {"PRINT \"a+b\";X", "PRINT \"a+b\"; X"},
      {"X=\"A\"+\"B\"", "X = \"A\" + \"B\""},
  });
}

TEST(ExpandOperators, KeepsItsQuirks) {
  ExpectExpanded({
      // Blanks already there are kept, and more are added.
      {"A = B", "A  =  B"},
      // Only a comparison or assignment sign keeps a minus unspaced.
      {"A(-1)", "A( - 1)"},
      {"X=\t-1", "X = \t-1"},
      // The last character is copied unchanged.
      {"A=B+", "A = B+"},
      {"A=B:", "A = B:"},
      {"+", "+"},
      {"", ""},
      // Pairs are taken rule by rule, "<>" first, "<=" before "=<".
      {"A<>=B", "A <> =B"},
      {"X=<=Y", "X= <= Y"},
  });
}

TEST(ExpandOperators, CopiesTheCodeBeforeTheFirstOperator) {
  ExpectExpanded({
      {"GOTO Lab1090", "GOTO Lab1090"},
      {"  END IF", "  END IF"},
      {"CALL Show(X)", "CALL Show(X)"},
      {"PRINT X;", "PRINT X;"},
      {"  PRINT Total-1", "  PRINT Total - 1"},
      {"  PRINT Total \t-1", "  PRINT Total \t - 1"},
      {"  IF A>=B THEN", "  IF A >= B THEN"},
  });
}

// The code before the first operator or quote is passed over sixteen characters at a
// time: the operator is found before, at and after the end of such a piece, behind
// characters that are close to operators but none, and the last character stays.
TEST(ExpandOperators, FindsTheFirstOperatorAtAnyPlace) {
  ExpectExpanded({
      {"PRINT ABCDEFGHI+1", "PRINT ABCDEFGHI + 1"},
      {"PRINT ABCDEFGHIJ+1", "PRINT ABCDEFGHIJ + 1"},
      {"PRINT (((A.B#)))!%&$?-1", "PRINT (((A.B#)))!%&$? - 1"},
      {"IF Alpha.Beta.Gamma.Delta(Index)>0 THEN", "IF Alpha.Beta.Gamma.Delta(Index) > 0 THEN"},
      {"PRINT ABCDEFGHIJKLMNOPQRSTUVWXYZ+", "PRINT ABCDEFGHIJKLMNOPQRSTUVWXYZ+"},
      {"PRINT \x80\x81\x82\x83\x84\x85\x86\x87\x88\x89*2",
       "PRINT \x80\x81\x82\x83\x84\x85\x86\x87\x88\x89 * 2"},
      {"LOCATE 1 2 3 4 5 6 7 8 \"A+B\"+C", "LOCATE 1 2 3 4 5 6 7 8 \"A+B\" + C"},
  });
}

TEST(ExpandOperators, LeavesRemarksAndDataAlone) {
  ExpectExpanded({
      {"DATA 1,2,3", "DATA 1,2,3"},
      {"  data a+b,c", "  data a+b,c"},
      {"'x=1+2", "'x=1+2"},
  });
}

TEST(ExpandOperators, KeepsTheSignOfAnExponentWithItsNumber) {
  ExpectExpanded({
      {"X=1E-5", "X = 1E-5"},
      {"Y=2.5D+3*A", "Y = 2.5D+3 * A"},
      {"Z=1.5E+10", "Z = 1.5E+10"},
      {"W=.5e-3+1", "W = .5e-3 + 1"},
      {"D=1-5", "D = 1 - 5"},
      // Names are no numbers.
      {"A=XE-5", "A = XE - 5"},
      {"B=X1E-5", "B = X1E - 5"},
      {"C=&H1E-5", "C = &H1E - 5"},
  });
}

TEST(ExpandOperators, CopiesAnOpenLiteralWhole) {
  ExpectExpanded({
      {"PRINT \"PRESS <+ >", "PRINT \"PRESS <+ >"},
      {"PRINT A+B;\"X=", "PRINT A + B; \"X="},
      {"PRINT A;\"", "PRINT A; \""},
      {"A=((B\"", "A = ((B\""},
  });
  // Expanding again adds nothing to the literal.
  std::string once = ExpandOperators("PRINT \"PRESS <+ >");
  EXPECT_EQ(ExpandOperators(once), once);
}

TEST(ExpandOperators, TakesAnyBytes) {
  EXPECT_EQ(ExpandOperators(std::string("\x80=\0", 3)), std::string("\x80 = \0", 5));
  EXPECT_EQ(ExpandOperators("\xff<\xfe"), "\xff < \xfe");
  std::string line = "X";
  std::string expected = "X";
  for (int i = 0; i < 250000; ++i) {
    line += "+1";
    expected += " + 1";
  }
  EXPECT_EQ(ExpandOperators(line), expected);
}

// One room serves line after line: a shorter line after a longer one leaves none of the
// longer one's text behind, and a line that stays as it is comes back as itself.
TEST(ExpandOperators, GivesEachLineOfARoomUsedAgain) {
  std::string room;
  for (const Case& c : std::vector<Case>{
           {"Total=Total+Count*2:PRINT Total;\"<>\"",
            "Total = Total + Count * 2: PRINT Total; \"<>\""},
           {"A<=B", "A <= B"},
           {"GOTO Lab1090", "GOTO Lab1090"},
           {"X=\"", "X = \""},
           {"", ""},
           {"B=-1", "B = -1"},
       }) {
    std::string_view expanded = ExpandOperatorsView(c.input, &room);
    EXPECT_EQ(expanded, c.expected) << c.input;
    if (c.input == c.expected) {
      EXPECT_EQ(expanded.data(), c.input.data()) << c.input;
    }
  }
}

// The walk as written out step by step, with every segment rule replacing all of its
// occurrences in turn; an open literal keeps the last character.
std::string ExpandStepByStep(const std::string& line) {
  static const char* const kRules[][2] = {
      {"<>", " <> "}, {"><", " >< "}, {">=", " >= "}, {"<=", " <= "}, {"=>", " => "},
      {"=<", " =< "}, {"+", " + "},   {"\\", " \\ "}, {"/", " / "},   {"*", " * "},
      {"^", " ^ "},   {":", ": "},    {";", "; "},    {",", ", "},
  };
  std::string r, g, q;
  bool in_string = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    bool last = i + 1 == line.size();
    if (c == '"' || last) {
      if (!in_string) {
        in_string = true;
        for (const auto& rule : kRules) g = ReplaceAll(g, rule[0], rule[1]);
      } else if (c == '"') {
        r += g + q;
        g.clear();
        q.clear();
        in_string = false;
      }
    }
    if (in_string) {
      q += c;
      continue;
    }
    char n = last ? '\0' : line[i + 1];
    char l = g.empty() ? '\0' : g.back();
    std::string t = TrimBlanks(g);
    char s = t.empty() ? '\0' : t.back();
    auto in = [](char x, const char* set) { return x != '\0' && Contains(set, x); };
    std::string piece(1, c);
    if (c == '=' && !in(n, "<>") && !in(l, "<>")) piece = " = ";
    if (c == '>' && !in(n, "<=") && !in(l, "<=")) piece = " > ";
    if (c == '<' && !in(n, ">=") && !in(l, ">=")) piece = " < ";
    if (c == '-' && !in(s, "=<>")) piece = " - ";
    g += piece;
  }
  return r + g + q;
}

TEST(ExpandOperators, GivesWhatTheRulesGiveOneAfterTheOther) {
  const std::string alphabet = "<>=+-:\"A \t";
  std::vector<std::string> lines = {""};
  for (int length = 1; length <= 5; ++length) {
    std::vector<std::string> longer;
    for (const std::string& s : lines)
      if (s.size() + 1 == static_cast<size_t>(length))
        for (char c : alphabet) longer.push_back(s + c);
    lines.insert(lines.end(), longer.begin(), longer.end());
  }
  for (const std::string& line : lines)
    ASSERT_EQ(ExpandOperators("X" + line), ExpandStepByStep("X" + line)) << line;
}

// Every piece of a text, the first cut at `first` and the others at `later`.
std::vector<std::string> Pieces(std::string_view text, int first, int later) {
  LongLineCursor cursor(text);
  std::vector<std::string> pieces = {cursor.Next(first)};
  while (!cursor.Empty()) pieces.push_back(cursor.Next(later));
  return pieces;
}

TEST(SplitLongLine, BreaksAtTheLastBlankWithinTheWidth) {
  std::string text = "IF Alpha THEN PRINT Beta; Gamma";
  EXPECT_EQ(SplitLongLine(text, 20), "IF Alpha THEN PRINT ");
  EXPECT_EQ(text, " Beta; Gamma ");
  EXPECT_EQ(SplitLongLine(text, 20), "Beta; Gamma         ");
  EXPECT_EQ(text, "");
}

TEST(SplitLongLine, CountsABlankJustAfterTheWidth) {
  std::string text = "ABCDE FG";
  EXPECT_EQ(SplitLongLine(text, 5), "ABCDE");
  EXPECT_EQ(text, " FG ");
}

TEST(SplitLongLine, NeverBreaksInsideLiteralsOrParentheses) {
  EXPECT_EQ(Pieces("PRINT F(A, B, C); X", 12, 12),
            (std::vector<std::string>{"PRINT       ", "F(A, B, C); ", "X           "}));
  // The only blank outside the literal is the one the splitter adds at the end.
  std::string text = "PRINT \"a b c d e f g h i j k l m n o p\"";
  EXPECT_EQ(SplitLongLine(text, 20), "PRINT \"a b c d e f g h i j k l m n o p\" ");
  EXPECT_EQ(text, "");
}

TEST(SplitLongLine, MovesABreakInTheFirstHalfPastTheWidth) {
  std::string text = "X = 1 + LongFunctionName(A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P) + 2";
  EXPECT_EQ(SplitLongLine(text, 40),
            "X = 1 + LongFunctionName(A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P) ");
  EXPECT_EQ(text, " + 2 ");

  // Half the width exactly is still good enough.
  text = "ABCD EFGHIJKLMN OP";
  EXPECT_EQ(SplitLongLine(text, 10), "ABCD      ");
  EXPECT_EQ(text, " EFGHIJKLMN OP ");
  text = "ABC EFGHIJKLMN OP";
  EXPECT_EQ(SplitLongLine(text, 10), "ABC EFGHIJKLMN ");
  EXPECT_EQ(text, " OP ");
}

TEST(SplitLongLine, GivesAnUnbreakableTextWhole) {
  std::string text = "ABCDEFGHIJ";
  EXPECT_EQ(SplitLongLine(text, 4), "ABCDEFGHIJ ");
  EXPECT_EQ(text, "");
  text = "' a b c d e";
  EXPECT_EQ(SplitLongLine(text, 4), "' a b c d e ");
  EXPECT_EQ(text, "");
}

TEST(SplitLongLine, TakesAllForAWidthOfZeroOrLess) {
  for (int width : {0, -3}) {
    std::string text = "  A B C  ";
    EXPECT_EQ(SplitLongLine(text, width), "A B C ");
    EXPECT_EQ(text, "");
  }
}

TEST(SplitLongLine, LeavesNoBlankRestAfterATextOfTheWidth) {
  std::string text = "AAAA BBBB";
  EXPECT_EQ(SplitLongLine(text, 9), "AAAA BBBB");
  EXPECT_EQ(text, "");
  EXPECT_EQ(Pieces("AAAA BBBB CCCC", 5, 4), (std::vector<std::string>{"AAAA ", "BBBB", "CCCC"}));
}

TEST(SplitLongLine, NeverRepeatsTextWhenTheMaskPutsAParenthesisInFront) {
  // A ")" that nothing opens makes the mask one character longer in front; the break
  // is still made at the blank itself, so no word appears in two pieces.
  EXPECT_EQ(Pieces("LongName, K) P 2", 8, 8),
            (std::vector<std::string>{"LongName, K) ", "P 2     "}));
}

TEST(SplitLongLine, EndsWhereTheMasksDisagree) {
  // The head «A )» gets a "(" in front and is masked whole, while the whole text shows
  // its blank at the width: trying that width again would never end.
  std::string text = "A )(";
  EXPECT_EQ(SplitLongLine(text, 2), "A ");
  EXPECT_EQ(text, " )( ");
}

// The splitting as written out step by step, re-masking the whole text when needed;
// positions found in a mask are taken back to the text.
std::string SplitStepByStep(std::string& text, int width) {
  text = TrimBlanks(text) + " ";
  std::string whole = text;
  if (width <= 0) {
    text.clear();
    return whole;
  }
  while (static_cast<int>(text.size()) > width) {
    std::string head = text.substr(0, width + 1);
    int b = InstrRev(CodeMask(head), " ");
    if (b > 0) b -= CodeMaskShift(head);
    if (2 * b < width) {
      int shift = CodeMaskShift(text);
      size_t p = CodeMask(text).find(' ', width - 1 + shift);
      if (p == std::string::npos) break;
      p -= shift;
      if (static_cast<int>(p) + 1 > width) {
        width = static_cast<int>(p) + 1;
        continue;
      }
      b = width;
    }
    std::string piece = text.substr(0, b);
    while (!piece.empty() && piece.back() == ' ') piece.pop_back();
    text = static_cast<size_t>(b) <= text.size() ? text.substr(b - 1) : "";
    if (TrimBlanks(text).empty()) text.clear();
    return PadRight(piece, width);
  }
  text.clear();
  return PadRight(whole, width);
}

void ExpectCutsAsRepeatedCalls(const std::string& original, int width) {
  std::string text = original;
  LongLineCursor cursor(original);
  int w = width;
  do {
    std::string expected = SplitStepByStep(text, w);
    ASSERT_EQ(cursor.Next(w), expected) << original << " / " << width;
    ASSERT_EQ(cursor.Rest(), text) << original << " / " << width;
    w = width - 1;
  } while (!text.empty());
  EXPECT_TRUE(cursor.Empty());
}

TEST(LongLineCursor, CutsAsRepeatedCallsWould) {
  const std::vector<std::string> texts = {
      "IF A THEN PRINT \"x y\" ; B ' note (a b",
      "X) + (Y Z) W V U T",
      "A)) B C D (E F) G H",
      "PRINT \"open quote a b c d e f g",
      "A \"B C\" D \"E F\" G ' H \"I J\" K L",
      "CALL F((A), (B C), D) E F G H I",
      "A\tB  C   D\t\tE F G H",
  };
  for (const std::string& text : texts)
    for (int width = 1; width <= 14; ++width) ExpectCutsAsRepeatedCalls(text, width);
  // Texts full of surplus parentheses, open literals and apostrophes, where the masks
  // of the rest shift and pair their quotes afresh.
  const std::string alphabet = "()\"' AB";
  unsigned seed = 12345;
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    for (int length = 4 + n % 20; length > 0; --length) {
      seed = seed * 1103515245u + 12345u;
      text += alphabet[(seed >> 16) % alphabet.size()];
    }
    for (int width = 1; width <= 12; ++width) ExpectCutsAsRepeatedCalls(text, width);
  }
}

TEST(LongLineCursor, CutsAMegabyteIntoPiecesOfTheWidth) {
  std::string text;
  for (int i = 0; text.size() < (1u << 20); ++i) text += (i % 3 == 0 ? "Alpha " : "B(1, 2) ");
  text = TrimBlanks(text);
  LongLineCursor cursor(text);
  std::string joined;
  while (!cursor.Empty()) {
    std::string piece = cursor.Next(70);
    ASSERT_EQ(piece.size(), 70u);
    if (!joined.empty()) joined += ' ';
    joined += TrimBlanks(piece);
  }
  EXPECT_EQ(joined, text);
}

}  // namespace
}  // namespace quillo
