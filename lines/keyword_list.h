// The vocabulary of BASIC reserved words and metacommands that tells a keyword from a
// name. It is one fixed text (entries framed by blanks, function forms with "()"),
// built once; lookups go through an index, never through the text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "lines/name_list.h"
#include "lines/text.h"

namespace quillo {

class KeywordList {
 public:
  // The longest word a packed word holds.
  static constexpr size_t kPackedLength = 16;
  // Slots for the entries of one form.
  static constexpr size_t kSlots = 1024;
  // The numbers the characters of the entries get, with 0 for every other character:
  // one bit each in a 64-bit mask.
  static constexpr size_t kClasses = 64;

  KeywordList();

  // The whole list: " $COM $COM1 … XOR ".
  const std::string& Text() const { return text_; }
  int EntryCount() const { return entry_count_; }

  // The word, folded to upper case, is an entry: INPUT matches INPUT, not INPUT$; ABS
  // fails where only ABS() is listed.
  bool Holds(std::string_view word) const { return HoldsWord(entries_, word); }
  // The same lookup in the copy of the list without "(", ")" and "#": ABS matches ABS().
  bool HoldsStripped(std::string_view word) const { return HoldsWord(stripped_, word); }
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

  // The characters the entries hold, a-z folded to A-Z, are numbered from 1; every other
  // character is 0.
  using Classes = std::array<uint8_t, 256>;  // by character, as unsigned char

  // The entries of one form in a table of packed words, at most half full, probed from
  // each word's hash; and for each length the pairs of first and last characters they
  // have, as a bit of the last one's number in a mask by the first one's: most names
  // fail that test and are never folded and hashed.
  using PairMasks = std::array<uint64_t, kClasses>;
  struct Form {
    std::array<PackedWord, kSlots> slots{};
    bool holds_empty = false;
    std::array<PairMasks, kPackedLength + 1> pairs{};  // by length
  };

  static PackedWord Pack(std::string_view word);
  static size_t FirstSlot(const PackedWord& word);

  uint8_t ClassOf(char c) const { return classes_[static_cast<unsigned char>(c)]; }
  void NumberCharacters();
  void AddTo(Form& form, const std::string& entry);
  // An entry of `form` has `size` characters, begins with `first` and ends with `last`.
  bool MayHold(const Form& form, size_t size, char first, char last) const {
    return size <= kPackedLength && (form.pairs[size][ClassOf(first)] >> ClassOf(last) & 1u) != 0;
  }
  // Inline, as the word loop asks it of every word and most words fail the first test.
  bool HoldsWord(const Form& form, std::string_view word) const {
    if (word.empty()) return form.holds_empty;
    return MayHold(form, word.size(), word.front(), word.back()) && HoldsPacked(form, word);
  }
  // True when the folded word followed by `ending` is in `form`.
  bool HoldsFolded(const Form& form, std::string_view word, std::string_view ending) const;
  // The same for a word alone that passed MayHold.
  static bool HoldsPacked(const Form& form, std::string_view word);
  static bool Find(const Form& form, const PackedWord& packed);

  std::string text_;
  int entry_count_ = 0;
  Classes classes_{};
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
