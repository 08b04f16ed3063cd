#include "lines/name_list.h"

#include <gtest/gtest.h>

#include <string>

namespace quillo {
namespace {

// Every length the loads split differently (none, the bytes one by one, two overlapping
// fours, eights with an overlapping last one), with one byte changed at each place.
TEST(SameName, TellsTextsApartByEveryByte) {
  for (size_t n = 0; n <= 25; ++n) {
    std::string a;
    for (size_t i = 0; i < n; ++i) a += static_cast<char>('A' + i);
    std::string b = a;
    EXPECT_TRUE(SameName(a, b)) << n;
    for (size_t i = 0; i < n; ++i) {
      b[i] = '\x80';
      EXPECT_FALSE(SameName(a, b)) << n << " at " << i;
      b[i] = a[i];
    }
    EXPECT_FALSE(SameName(a, a + "A")) << n;
  }
  // Only the bytes of the views count, not what stands after them.
  EXPECT_TRUE(SameName(std::string_view("ABCDEFGHX", 8), std::string_view("ABCDEFGHY", 8)));
  EXPECT_TRUE(SameName(std::string_view("ABCX", 3), std::string_view("ABCY", 3)));
}

TEST(NameIndex, HoldsWhatWasInsertedOnce) {
  NameIndex index;
  EXPECT_FALSE(index.Holds("X"));
  EXPECT_TRUE(index.Insert("X"));
  EXPECT_TRUE(index.Insert("XY"));
  EXPECT_FALSE(index.Insert("X"));
  EXPECT_TRUE(index.Holds("X"));
  EXPECT_TRUE(index.Holds("XY"));
  EXPECT_FALSE(index.Holds("Y"));
  EXPECT_FALSE(index.Holds("XYZ"));
  EXPECT_EQ(index.Size(), 2u);
}

// Names that run into each other in the buffer stay apart: «AB» then «C» is not «ABC».
TEST(NameIndex, NamesSideBySideStayApart) {
  NameIndex index;
  index.Insert("AB");
  index.Insert("C");
  EXPECT_FALSE(index.Holds("ABC"));
  EXPECT_FALSE(index.Holds("BC"));
  EXPECT_FALSE(index.Holds("A"));
  EXPECT_TRUE(index.Holds("C"));
}

TEST(NameIndex, KeepsEveryNameWhileItGrows) {
  NameIndex index;
  for (int i = 0; i < 5000; ++i) ASSERT_TRUE(index.Insert("Lab" + std::to_string(i)));
  for (int i = 0; i < 5000; ++i) ASSERT_TRUE(index.Holds("Lab" + std::to_string(i))) << i;
  EXPECT_FALSE(index.Holds("Lab5000"));
  EXPECT_FALSE(index.Insert("Lab4999"));
  EXPECT_EQ(index.Size(), 5000u);
  index.Clear();
  EXPECT_TRUE(index.Empty());
  EXPECT_FALSE(index.Holds("Lab1"));
}

TEST(NameList, TextKeepsOrderAndRepeatsTheIndexDoesNot) {
  NameList list;
  list.Add("B");
  list.Add("A");
  EXPECT_FALSE(list.AddIfNew("B"));
  list.Add("B");
  EXPECT_EQ(list.Text(), "B A B ");
  EXPECT_TRUE(list.Holds("A"));
  EXPECT_FALSE(list.Holds(""));
  list.PrependBlank();
  EXPECT_EQ(list.Text(), " B A B ");
  EXPECT_TRUE(list.Holds("B"));
}

TEST(NameList, SetTextIndexesTheWordsBetweenBlanks) {
  NameList list;
  list.Add("OLD");
  list.SetText("  X10  Y ");
  EXPECT_EQ(list.Text(), "  X10  Y ");
  EXPECT_TRUE(list.Holds("X10"));
  EXPECT_TRUE(list.Holds("Y"));
  EXPECT_FALSE(list.Holds("OLD"));
  EXPECT_FALSE(list.Holds("X10  Y"));
  list.SetText("");
  EXPECT_TRUE(list.Empty());
}

}  // namespace
}  // namespace quillo
