#include "xref/word_sort.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

std::string Sorted(std::string list, std::string_view label_list = "",
                   const char* label_case = "N") {
  Run run;
  run.settings.LabelCase = label_case;
  SortWordList(run, label_list, list);
  return list;
}

TEST(SortWordList, OrdersWordsByCharacterCodes) {
  struct Case {
    const char* list;
    const char* sorted;
  } cases[] = {
      {"b A a B _x", "A B _x a b "},  // "_" lies between the capitals and the small letters
      {"Zed apple Apple", "Apple Zed apple "},
      {"X$ X X%", "X X$ X% "},
      {"  two   blanks  ", "blanks two "},
      {"\x82t\xe9 Z", "Z \x82t\xe9 "},  // codes above 127 sort last
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Sorted(c.list), c.sorted) << c.list;
}

TEST(SortWordList, ItemsSortWithTheirCommas) {
  // The rows of the table by label sort " A," as "A,": a comma (44) comes after "$"
  // (36) and before the digits and letters.
  EXPECT_EQ(Sorted(" B, A, A$, A1,"), "A$, A, A1, B, ");
}

TEST(SortWordList, TheLabelListShowsLineNumbersAsLabels) {
  EXPECT_EQ(Sorted("DONE 100 20", "DONE 100 20"), "Lab100 Lab20 DONE ");
  EXPECT_EQ(Sorted("0 AGAIN 10", "0 AGAIN 10", "U"), "LAB0 LAB10 AGAIN ");
  EXPECT_EQ(Sorted("DONE 100 20", "DONE 100 20", "l"), "lab100 lab20 DONE ");
  // Any other list keeps its numbers as they are.
  EXPECT_EQ(Sorted("DONE 100 20", "DONE 100"), "100 20 DONE ");
}

}  // namespace
}  // namespace quillo
