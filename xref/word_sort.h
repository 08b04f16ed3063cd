// Sorting of the word lists the cross reference shows: the labels, routine names and
// symbols of its summary, and the symbols of each row of its table by label. The
// words are ordered by their character codes, so upper-case names come before
// lower-case ones.
#pragma once

#include <string>
#include <string_view>

#include "driver/run.h"

namespace quillo {

// Gives `list` back with its blank-separated words sorted, each followed by one blank.
// When the list is `label_list` (the label summary), every line number gets the "Lab"
// prefix in the label case, the way pass 2 turns line numbers into labels; the words
// are sorted before the prefix is added. Shows the status once for each word.
void SortWordList(Run& run, std::string_view label_list, std::string& list);

}  // namespace quillo
