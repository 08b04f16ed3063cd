// The differences between two texts as a unified diff, the way `diff -u` writes them:
// lines are compared whole, line ends included, with three lines of context around each
// change.
#pragma once

#include <string>
#include <string_view>

namespace quillo {

// The diff of `before` and `after`, headed by the two labels ("--- " and "+++ " lines);
// the empty text when they are equal.
std::string UnifiedDiff(std::string_view before, std::string_view after,
                        std::string_view before_label, std::string_view after_label);

}  // namespace quillo
