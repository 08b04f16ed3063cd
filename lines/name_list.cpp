#include "lines/name_list.h"

#include <cstring>

namespace quillo {

namespace {

constexpr size_t kFirstSlots = 64;

uint64_t Load64(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

uint64_t Load32(const char* p) {
  uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

uint64_t Mix(uint64_t hash, uint64_t word) {
  hash = (hash ^ word) * 0xbf58476d1ce4e5b9ull;
  return hash ^ (hash >> 31);
}

// Eight bytes at a time, the last eight (or the first and last four, or three of the
// bytes) read whole, overlapping what went before; the length is in the seed. Names are
// short, and a byte at a time made the hash the longest part of a look-up. Inline, as
// the call cost a good part of what the hash does.
inline size_t HashOf(std::string_view name) {
  const char* p = name.data();
  const size_t n = name.size();
  uint64_t hash = (n + 1) * 0x9e3779b97f4a7c15ull;
  if (n > 8) {
    size_t i = 0;
    for (; i + 8 < n; i += 8) hash = Mix(hash, Load64(p + i));
    hash = Mix(hash, Load64(p + n - 8));
  } else if (n >= 4) {
    hash = Mix(hash, Load32(p) | (Load32(p + n - 4) << 32));
  } else if (n > 0) {
    uint64_t word = static_cast<unsigned char>(p[0]) |
                    (uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) |
                    (uint64_t{static_cast<unsigned char>(p[n - 1])} << 16);
    hash = Mix(hash, word);
  }
  hash *= 0x94d049bb133111ebull;
  return static_cast<size_t>(hash ^ (hash >> 32));
}

}  // namespace

std::string_view NameIndex::Name(size_t number) const {
  size_t end = number + 1 < starts_.size() ? starts_[number + 1] : names_.size();
  // Built in place: a substr would check a start that is always within the names.
  return std::string_view(names_.data() + starts_[number], end - starts_[number]);
}

inline size_t NameIndex::Probe(std::string_view name) const {
  const size_t mask = slots_.size() - 1;
  for (size_t slot = HashOf(name) & mask;; slot = (slot + 1) & mask) {
    uint32_t held = slots_[slot];
    if (held == kEmpty || SameName(Name(held - 1), name)) return slot;
  }
}

size_t NameIndex::SlotOf(std::string_view name) const {
  return Probe(name);
}

bool NameIndex::Insert(std::string_view name) {
  if (slots_.empty()) Grow();
  const size_t slot = Probe(name);
  if (slots_[slot] != kEmpty) return false;
  Place(name, slot);
  return true;
}

// Apart from Insert, so that a name found costs none of the work of one added.
void NameIndex::Place(std::string_view name, size_t slot) {
  // The table grows only for a name it takes, whose slot then moves.
  if (2 * (starts_.size() + 1) > slots_.size()) {
    Grow();
    slot = SlotOf(name);
  }
  starts_.push_back(names_.size());
  names_.append(name);
  slots_[slot] = static_cast<uint32_t>(starts_.size());
}

// Twice the slots; every name is placed again.
void NameIndex::Grow() {
  std::vector<uint32_t> slots(slots_.empty() ? kFirstSlots : 2 * slots_.size(), kEmpty);
  const size_t mask = slots.size() - 1;
  for (size_t number = 0; number < starts_.size(); ++number) {
    size_t slot = HashOf(Name(number)) & mask;
    while (slots[slot] != kEmpty) slot = (slot + 1) & mask;
    slots[slot] = static_cast<uint32_t>(number + 1);
  }
  slots_ = std::move(slots);
}

void NameIndex::Clear() {
  names_.clear();
  starts_.clear();
  slots_.clear();
}

void NameList::Add(std::string_view entry) {
  text_.append(entry);
  text_ += ' ';
  if (!entry.empty()) index_.Insert(entry);
}

bool NameList::AddIfNew(std::string_view entry) {
  // The index is probed once: inserting tells whether the entry was there.
  if (!entry.empty() && !index_.Insert(entry)) return false;
  text_.append(entry);
  text_ += ' ';
  return true;
}

void NameList::SetText(std::string text) {
  text_ = std::move(text);
  index_.Clear();
  size_t pos = 0;
  while (pos < text_.size()) {
    size_t end = text_.find(' ', pos);
    if (end == std::string::npos) end = text_.size();
    if (end > pos) index_.Insert(std::string_view(text_).substr(pos, end - pos));
    pos = end + 1;
  }
}

}  // namespace quillo
