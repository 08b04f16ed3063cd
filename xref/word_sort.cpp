/*
 * Copies the words of a blank-separated list, sorts the copies and writes them back over the list,
 * with line numbers prefixed when it is the label summary.
 */
#include "xref/word_sort.h"

#include <algorithm>
#include <vector>

#include "lines/change_case.h"
#include "lines/line_helpers.h"

namespace quillo {

namespace {

bool IsLineNumberWord(const std::string& word) {
  // A word without a number also has the value 0, so "0" needs its own test.
  return LeadingValue(word) != 0 || word == "0";
}

}  // namespace

void SortWordList(Run& run, std::string_view label_list, std::string& list) {
  // Compared by text, so a copy of the label summary counts as well.
  const bool labels = list == label_list;
  std::vector<std::string> words;
  TokenCursor cursor(list);
  while (!cursor.Empty()) words.emplace_back(cursor.Next(" "));
  run.ShowStatus();
  // std::string compares its characters as unsigned codes.
  std::sort(words.begin(), words.end());
  const std::string prefix = ChangeCase("Lab", run.settings.LabelCase);
  std::string sorted;
  sorted.reserve(list.size() + words.size());
  for (const std::string& word : words) {
    if (labels && IsLineNumberWord(word)) sorted += prefix;
    sorted += word;
    sorted += ' ';
  }
  list = std::move(sorted);
}

}  // namespace quillo
