// A list of names kept as one text, each entry followed by one blank in the order the
// entries were added (the cross reference shows that text), with an index beside it so
// that a membership test never scans the text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quillo {

// Hashes texts and their views alike, so that a set of texts is searched with a view.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

// A set of texts that a view can be looked up in without making a text of it.
using NameSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

class NameList {
 public:
  const std::string& Text() const { return text_; }
  bool Empty() const { return index_.empty(); }

  // The entry is in the list, exactly as written (callers fold case first where the
  // list holds upper-case names).
  bool Holds(std::string_view entry) const;
  // Appends the entry and one blank; an entry may be added twice.
  void Add(std::string_view entry);
  // Adds the entry unless the list holds it; true when it was added.
  bool AddIfNew(std::string_view entry);
  // Replaces the whole list by a text of blank-separated entries.
  void SetText(std::string text);
  // Puts one blank in front of the text; the entries stay the same.
  void PrependBlank() { text_.insert(0, 1, ' '); }

 private:
  std::string text_;
  NameSet index_;
};

}  // namespace quillo
