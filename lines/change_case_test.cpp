#include "lines/change_case.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(ChangeCase, FollowsTheCaseLetter) {
  struct Case {
    const char* text;
    const char* letter;
    const char* expected;
  } cases[] = {
      {"print", "u", "PRINT"},
      {"Lab", "U", "LAB"},
      {"Lab", "L", "lab"},
      {"Lab", "C", "Lab"},
      {"Lab", "N", "Lab"},
      {"PRINT", "n", "PRINT"},
      {"PRINT", "C", "Print"},
      {"left$", "c", "Left$"},
      {"$INCLUDE", "C", "$Include"},
      {"x1Y", "C", "X1y"},
      {"MyLabel", "C", "Mylabel"},
      {"GOTO x", "C", "Goto x"},
      {"a", "C", "A"},
      {"In_Use", "L", "in_use"},
      // Case letters outside U, L, C leave the text alone.
      {"MixEd", "X", "MixEd"},
      {"MixEd", "", "MixEd"},
      {"MixEd", "UC", "MixEd"},
      {"MixEd", "u ", "MixEd"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChangeCase(c.text, c.letter), c.expected) << c.text << " / " << c.letter;
}

TEST(ChangeCase, LeavesTextsWithoutLettersAlone) {
  for (const char* letter : {"U", "L", "C", "N"}) {
    EXPECT_EQ(ChangeCase("123", letter), "123");
    EXPECT_EQ(ChangeCase("1+2", letter), "1+2");
    EXPECT_EQ(ChangeCase("", letter), "");
  }
  // An accented letter alone is no letter: «ä» stays even for U.
  EXPECT_EQ(ChangeCase("\x84", "U"), "\x84");
}

TEST(ChangeCase, FoldsCodePageLettersButDoesNotCountThem) {
  // «Ärger»: Ä is no letter, so the first letter is r and both are upper case.
  EXPECT_EQ(ChangeCase("\x8Erger", "C"), "\x8ERger");
  EXPECT_EQ(ChangeCase("\x84rger", "C"), "\x8ERger");  // ärger
  // «été» and «ÉTÉ».
  EXPECT_EQ(ChangeCase("\x82t\x82", "U"), "\x90T\x90");
  EXPECT_EQ(ChangeCase("\x90T\x90", "L"), "\x82t\x82");
  // After the first letter everything folds down, code-page letters too: «MÜLLER».
  EXPECT_EQ(ChangeCase("M\x9ALLER", "C"), "M\x81ller");
}

TEST(ChangeCase, CopesWithAnyBytes) {
  std::string text(
      "\0a\xFF"
      "B",
      4);
  EXPECT_EQ(ChangeCase(text, "C"), std::string("\0A\xFF"
                                               "b",
                                               4));
  EXPECT_EQ(ChangeCase(text, "U"), std::string("\0A\xFF"
                                               "B",
                                               4));
}

}  // namespace
}  // namespace quillo
