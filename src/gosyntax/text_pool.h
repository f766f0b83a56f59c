// One copy of each distinct text, kept in an arena.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "gosyntax/arena.h"

namespace gosyntax {

/// A hash of a text whose low bits are as good as its high ones, for tables
/// indexed by them.
uint64_t hash_text(std::string_view s);

/// Grows an open-addressing table with linear probing to cap slots (a power
/// of two), moving every occupied slot (non-null data) by its stored hash.
/// Returns the new mask.
template <class Slot>
size_t rehash_slots(LargeArray<Slot>& slots, size_t cap) {
  LargeArray<Slot> old = std::move(slots);
  slots.reset(cap);  // zero-filled: every slot empty
  size_t mask = cap - 1;
  for (size_t k = 0; k < old.size(); ++k) {
    const Slot& sl = old[k];
    if (sl.data == nullptr) continue;
    size_t i = sl.hash & mask;
    while (slots[i].data != nullptr) i = (i + 1) & mask;
    slots[i] = sl;
  }
  return mask;
}

/// Copies texts into an arena, equal texts sharing one copy. A tree whose
/// identifiers and literals come from here no longer needs its source: a
/// large file's buffer can go as soon as it is parsed, and the copies take
/// a fraction of it (names and tags repeat). The pool itself is needed only
/// while texts are added.
class TextPool {
 public:
  /// Starts with room for tens of thousands of texts, in one huge page:
  /// lookups touch the table all over, and small pages would make each a
  /// TLB miss or a page fault.
  explicit TextPool(Arena& arena) : arena_(arena) { rehash(1 << 16); }

  /// The pool's copy of s (empty for an empty text).
  std::string_view intern(std::string_view s);

 private:
  struct Slot {
    const char* data;  // nullptr marks an empty slot
    uint32_t len;
    uint32_t hash;
  };

  void rehash(size_t cap) { mask_ = rehash_slots(slots_, cap); }
  std::string_view copy(std::string_view s);

  Arena& arena_;
  char* block_ = nullptr;  // copies go here, packed: lookups compare with them
  size_t room_ = 0;
  LargeArray<Slot> slots_;
  size_t mask_ = 0;
  size_t count_ = 0;
};

}  // namespace gosyntax
