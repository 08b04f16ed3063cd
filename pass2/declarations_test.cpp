#include "pass2/declarations.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

struct Declared {
  std::string strings;
  std::string typed;
};

Declared After(std::initializer_list<const char*> statements) {
  Run run;
  bool in_type = false;
  for (const char* s : statements) CollectDeclarations(run, &in_type, s);
  return {run.StringVarList.Text(), run.DeclaredNames.Text()};
}

TEST(CollectDeclarations, RecordsBareUpperCaseNames) {
  struct Case {
    const char* statement;
    const char* strings;
    const char* typed;
  } cases[] = {
      {"DIM A(10) AS STRING", "A ", "A "},
      {"SUB ShowIt (Msg AS STRING)", "MSG ", "MSG "},
      {"DIM SHARED B(1 TO 5) AS STRING*10,c AS INTEGER", "B ", "B C "},
      {"DECLARE FUNCTION Calc%(N AS INTEGER,BYVAL Z AS LONG)", "", "N Z "},
      {"DEF FNA(X AS INTEGER)=X*2", "", "X "},
      {"STATIC T AS STRING:REDIM Big(N) AS LONG", "T ", "T BIG "},
      {"COMMON SHARED K AS INTEGER,Rec_2 AS Rec", "", "K REC_2 "},
      {"CONST SCALE=1.8#,C=\"F\",MAXN%=INT(5)", "", "SCALE C MAXN% "},
      // Not declarations: a FIELD width, a file number, a renamed file, a literal.
      {"FIELD #1,10 AS A$,20 AS B$", "", ""},
      {"OPEN F$ FOR INPUT AS #1", "", ""},
      {"NAME A$ AS B$", "", ""},
      {"PRINT \"DIM Q AS STRING\"", "", ""},
      {"DIM AS LONG X", "", ""},
      {"DIM S AS STRINGS", "", "S "},  // a TYPE of that name, no string
      // The words are read in any case, against parentheses too; AS inside a word is none.
      {"dim q(5)as string", "Q ", "Q "},
      {"DIM Cast, Pastas", "", ""},
  };
  for (const Case& c : cases) {
    Declared d = After({c.statement});
    EXPECT_EQ(d.strings, c.strings) << c.statement;
    EXPECT_EQ(d.typed, c.typed) << c.statement;
  }
}

TEST(CollectDeclarations, TakesTheFieldsOfATypeBlock) {
  Declared d = After(
      {"TYPE Rec", "Cost AS DOUBLE", "Title AS STRING*20", "END TYPE", "X = Y", "Z AS STRING"});
  EXPECT_EQ(d.typed, "REC COST TITLE ");
  // A string variable is known wherever AS STRING stands.
  EXPECT_EQ(d.strings, "TITLE Z ");
}

}  // namespace
}  // namespace quillo
