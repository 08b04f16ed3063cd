/*
 * Pins down the exact text of small diffs, hunk ranges included, and the header alone of one too
 * large for the shortest-edit search.
 */
#include "driver/unified_diff.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(UnifiedDiff, EqualTextsGiveNothing) {
  EXPECT_EQ(UnifiedDiff("A\n", "A\n", "a", "b"), "");
}

TEST(UnifiedDiff, ShowsAChangeWithItsContext) {
  std::string before = "1\n2\n3\n4\n5\n6\n7\n8\n9\n";
  std::string after = "1\n2\n3\n4\nfive\n6\n7\n8\n9\n";
  EXPECT_EQ(UnifiedDiff(before, after, "old", "new"),
            "--- old\n+++ new\n@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n");
}

TEST(UnifiedDiff, JoinsNearChangesAndSplitsFarOnes) {
  std::string before = "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\n";
  std::string after = "A\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nM\n";
  EXPECT_EQ(
      UnifiedDiff(before, after, "x", "y"),
      "--- x\n+++ y\n@@ -1,4 +1,4 @@\n-a\n+A\n b\n c\n d\n@@ -10,4 +10,4 @@\n j\n k\n l\n-m\n+M\n");
  // Six unchanged lines, b to g, lie between these changes: the most that one hunk bridges, as a
  // seventh would split it.
  std::string near = "A\nb\nc\nd\ne\nf\ng\nH\ni\nj\nk\nl\nm\n";
  EXPECT_EQ(
      UnifiedDiff(before, near, "x", "y"),
      "--- x\n+++ y\n@@ -1,11 +1,11 @@\n-a\n+A\n b\n c\n d\n e\n f\n g\n-h\n+H\n i\n j\n k\n");
}

TEST(UnifiedDiff, ComparesLineEndsAndMarksAMissingOne) {
  EXPECT_EQ(UnifiedDiff("A\nB", "A\r\nB\r\n", "x", "y"),
            "--- x\n+++ y\n@@ -1,2 +1,2 @@\n-A\n-B\n\\ No newline at end of file\n+A\r\n+B\r\n");
}

TEST(UnifiedDiff, AddsToAnEmptyText) {
  // An empty range names the line before it, here 0, and a count of one is left out.
  EXPECT_EQ(UnifiedDiff("", "A\n", "x", "y"), "--- x\n+++ y\n@@ -0,0 +1 @@\n+A\n");
}

TEST(UnifiedDiff, ShowsATextThatChangedEverywhereAsOneChange) {
  std::string before, after;
  // No line matches, so 10000 edits would be needed, beyond kMaxEdits, and all removals come
  // before all additions.
  for (int i = 0; i < 5000; ++i) before += std::to_string(i) + "\n";
  for (int i = 0; i < 5000; ++i) after += std::to_string(i) + "\r\n";
  std::string diff = UnifiedDiff(before, after, "x", "y");
  EXPECT_EQ(diff.substr(0, 33), "--- x\n+++ y\n@@ -1,5000 +1,5000 @@");
}

}  // namespace
}  // namespace quillo
