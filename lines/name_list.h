// A list of names kept as one text, each entry followed by one blank in the order the
// entries were added (the cross reference shows that text), with an index beside it so
// that a membership test never scans the text.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quillo {

// Hashes texts and their views alike, so that a set of texts is searched with a view.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

// A set of texts that a view can be looked up in without making a text of it.
using NameSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

// The two texts are the same. Names are short: compared eight or four bytes at a time,
// the last load overlapping the one before it, they cost less than the call a library
// compare takes. Inline, as the word loop asks it of every word it cases.
inline bool SameName(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* const p = a.data();
  const char* const q = b.data();
  auto same = [p, q](size_t at, size_t bytes) {
    uint64_t x = 0;
    uint64_t y = 0;
    std::memcpy(&x, p + at, bytes);
    std::memcpy(&y, q + at, bytes);
    return x == y;
  };
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8)
      if (!same(i, 8)) return false;
    return same(n - 8, 8);
  }
  if (n >= 4) return same(0, 4) && same(n - 4, 4);
  for (size_t i = 0; i < n; ++i)
    if (p[i] != q[i]) return false;
  return true;
}

// A set of names for lists that grow with the program (labels, variables): the names
// stand one after the other in one buffer, and a table of name numbers, at most half
// full, is probed from each name's hash. A name costs about a quarter of what it
// costs in a NameSet, and a look-up touches the table, one start and the name.
class NameIndex {
 public:
  // In the header, as the look-ups are many and short.
  bool Holds(std::string_view name) const {
    return !slots_.empty() && slots_[SlotOf(name)] != kEmpty;
  }
  // Adds the name; false when it was there already.
  bool Insert(std::string_view name);
  void Clear();
  bool Empty() const { return starts_.empty(); }
  size_t Size() const { return starts_.size(); }

 private:
  static constexpr uint32_t kEmpty = 0;  // a slot holds 1 + the name's number

  std::string_view Name(size_t number) const;
  // The slot that holds the name, or the empty slot where it would go.
  size_t SlotOf(std::string_view name) const;
  // The same, inline where the index probes itself: Insert is asked for every variable
  // of a line, and the call cost a good part of a probe.
  size_t Probe(std::string_view name) const;
  // Adds the name at the empty slot SlotOf gave it.
  [[gnu::noinline]] void Place(std::string_view name, size_t slot);
  void Grow();

  std::string names_;
  std::vector<size_t> starts_;   // where each name starts in names_; it ends where the next starts
  std::vector<uint32_t> slots_;  // a power of two of them, or none
};

class NameList {
 public:
  const std::string& Text() const { return text_; }
  bool Empty() const { return index_.Empty(); }

  // The entry is in the list, exactly as written (callers fold case first where the
  // list holds upper-case names).
  bool Holds(std::string_view entry) const { return !entry.empty() && index_.Holds(entry); }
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
  NameIndex index_;
};

}  // namespace quillo
