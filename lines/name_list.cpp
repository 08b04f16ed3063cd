#include "lines/name_list.h"

namespace quillo {

bool NameList::Holds(std::string_view entry) const {
  return !entry.empty() && index_.contains(entry);
}

void NameList::Add(std::string_view entry) {
  text_.append(entry);
  text_ += ' ';
  if (!entry.empty()) index_.insert(std::string(entry));
}

bool NameList::AddIfNew(std::string_view entry) {
  if (Holds(entry)) return false;
  Add(entry);
  return true;
}

void NameList::SetText(std::string text) {
  text_ = std::move(text);
  index_.clear();
  size_t pos = 0;
  while (pos < text_.size()) {
    size_t end = text_.find(' ', pos);
    if (end == std::string::npos) end = text_.size();
    if (end > pos) index_.insert(text_.substr(pos, end - pos));
    pos = end + 1;
  }
}

}  // namespace quillo
