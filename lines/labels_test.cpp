/*
 * Runs accepted and rejected texts through IsLabelDefinition, and through it IsName and
 * IsLineNumber.
 */
#include "lines/labels.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

// «10.:» passes, as no digit need follow the point; «Start::» fails, as cutting one colon leaves
// «Start:».
TEST(Labels, AreNamesOrLineNumbersBeforeAColon) {
  struct Case {
    const char* text;
    bool label;
  } cases[] = {
      {"Start:", true},    {"100:", true},   {"1.1:", true},     {"skip_comment:", true},
      {"Rec.Done:", true}, {"Start", false}, {"X=1Y=2:", false}, {"A$:", false},
      {"1A:", false},      {":", false},     {"1.2.3:", false},  {"Start::", false},
      {"_x:", false},      {"", false},      {"Lab100:", true},  {"A B:", false},
      {".5:", false},      {"10.:", true},   {"Rec_2.x:", true}, {"9_:", false},
  };
  // A mismatch does not stop the loop, so the text identifies the row.
  for (const auto& c : cases) EXPECT_EQ(IsLabelDefinition(c.text), c.label) << c.text;
}

}  // namespace
}  // namespace quillo
