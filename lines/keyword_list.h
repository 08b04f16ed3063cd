// The vocabulary of BASIC reserved words and metacommands that tells a keyword from a
// name. It is one fixed text (entries framed by blanks, function forms with "()"),
// built once; lookups go through an index, never through the text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "lines/name_list.h"
#include "lines/text.h"

namespace quillo {

class KeywordList {
 public:
  // The longest word a packed word holds.
  static constexpr size_t kPackedLength = 16;
  // Slots for the entries of one form.
  static constexpr size_t kSlots = 1024;

  KeywordList();

  // The whole list: " $COM $COM1 … XOR ".
  const std::string& Text() const { return text_; }
  int EntryCount() const { return entry_count_; }

  // The word, folded to upper case, is an entry: INPUT matches INPUT, not INPUT$; ABS
  // fails where only ABS() is listed.
  bool Holds(std::string_view word) const;
  // The same lookup in the copy of the list without "(", ")" and "#": ABS matches ABS().
  bool HoldsStripped(std::string_view word) const;
  // The word is listed in its plain form or in its function form.
  bool HoldsAnyForm(std::string_view word) const;

 private:
  // A word of at most 16 characters read as two numbers, zero-padded, with its length:
  // two words are the same when these are, and a look-up compares no text.
  struct PackedWord {
    uint64_t head = 0;
    uint64_t tail = 0;
    size_t size = 0;  // 0 for an empty slot
    bool operator==(const PackedWord&) const = default;
  };

  // The entries of one form in a table of packed words, at most half full, probed from
  // each word's hash; and for each length the first and last characters they have, in
  // both cases: most names fail those two tests and are never folded and hashed.
  using CharFlags = std::array<bool, 256>;  // by character, as unsigned char
  struct Form {
    std::array<PackedWord, kSlots> slots{};
    bool holds_empty = false;
    std::array<CharFlags, kPackedLength + 1> firsts{};  // by length
    std::array<CharFlags, kPackedLength + 1> lasts{};
  };

  static PackedWord Pack(std::string_view word, std::string_view ending);
  static size_t FirstSlot(const PackedWord& word);

  static void AddTo(Form& form, const std::string& entry);
  // True when the folded word is in `form`; a word longer than every entry never is.
  bool HoldsFolded(const Form& form, std::string_view word, std::string_view ending = {}) const;

  std::string text_;
  int entry_count_ = 0;
  size_t longest_ = 0;  // the length of the longest entry
  Form entries_;
  Form stripped_;
};

// The one keyword list of the program, built on first use. Inline, as it is asked
// for word by word.
inline const KeywordList& Keywords() {
  static const KeywordList list;
  return list;
}

}  // namespace quillo
