#include "lines/name_list.h"

namespace quillo {

namespace {

constexpr size_t kFirstSlots = 64;

// FNV-1a over the bytes, then mixed so that the low bits the table uses depend on
// every byte: names are short, and this is cheaper than the library's hash for them.
size_t HashOf(std::string_view name) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  hash ^= hash >> 29;
  hash *= 0xbf58476d1ce4e5b9ull;
  return static_cast<size_t>(hash ^ (hash >> 32));
}

}  // namespace

std::string_view NameIndex::Name(size_t number) const {
  size_t end = number + 1 < starts_.size() ? starts_[number + 1] : names_.size();
  return std::string_view(names_).substr(starts_[number], end - starts_[number]);
}

size_t NameIndex::SlotOf(std::string_view name) const {
  const size_t mask = slots_.size() - 1;
  for (size_t slot = HashOf(name) & mask;; slot = (slot + 1) & mask) {
    uint32_t held = slots_[slot];
    if (held == kEmpty || Name(held - 1) == name) return slot;
  }
}

bool NameIndex::Holds(std::string_view name) const {
  return !slots_.empty() && slots_[SlotOf(name)] != kEmpty;
}

bool NameIndex::Insert(std::string_view name) {
  if (2 * (starts_.size() + 1) > slots_.size()) Grow();
  size_t slot = SlotOf(name);
  if (slots_[slot] != kEmpty) return false;
  starts_.push_back(names_.size());
  names_.append(name);
  slots_[slot] = static_cast<uint32_t>(starts_.size());
  return true;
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

bool NameList::Holds(std::string_view entry) const {
  return !entry.empty() && index_.Holds(entry);
}

void NameList::Add(std::string_view entry) {
  text_.append(entry);
  text_ += ' ';
  if (!entry.empty()) index_.Insert(entry);
}

bool NameList::AddIfNew(std::string_view entry) {
  if (Holds(entry)) return false;
  Add(entry);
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
