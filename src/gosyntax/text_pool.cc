/*
 * Interns texts into an arena through an open-addressing table with linear probing, indexed by the
 * low bits of hash_text. intern either finds an equal stored text or packs a new copy into the
 * current arena block and records it in the table.
 */
#include "gosyntax/text_pool.h"

#include <cstring>
#include <utility>

namespace gosyntax {

uint64_t hash_text(std::string_view s) {
  const char* p = s.data();
  size_t n = s.size();
  uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  while (n >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdull;
    h ^= h >> 32;
    p += 8;
    n -= 8;
  }
  uint64_t w = 0;
  if (n > 0) std::memcpy(&w, p, n);
  // A multiplication mixes only upwards: fold the high bits down twice, or
  // texts that differ only late would share their low bits, the table index.
  h = (h ^ w) * 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

std::string_view TextPool::intern(std::string_view s) {
  if (s.empty()) return {};
  // Only the low 32 bits are stored. A slot matches when hash, length and bytes are all equal, so
  // colliding hashes cost an extra compare but never a wrong answer.
  auto h = static_cast<uint32_t>(hash_text(s));
  size_t i = h & mask_;
  for (;; i = (i + 1) & mask_) {
    const Slot& sl = slots_[i];
    if (sl.data == nullptr) break;
    if (sl.hash == h && sl.len == s.size() && std::memcmp(sl.data, s.data(), s.size()) == 0) {
      return {sl.data, sl.len};
    }
  }
  std::string_view copy = this->copy(s);
  slots_[i] = Slot{copy.data(), static_cast<uint32_t>(copy.size()), h};
  // The table doubles past three-quarters full: at 65536 slots, the 49153rd text triggers growth
  // to 131072.
  if (++count_ * 4 > (mask_ + 1) * 3) rehash((mask_ + 1) * 2);
  return copy;
}

std::string_view TextPool::copy(std::string_view s) {
  constexpr size_t kBlock = 256 << 10;
  if (s.size() > room_) {
    // Texts over a quarter block, 65536 bytes, get their own arena copy. A smaller text that does
    // not fit starts a fresh block, and the old block's leftover room stays unused.
    if (s.size() > kBlock / 4) return arena_.copy(s);
    block_ = arena_.array<char>(kBlock);
    room_ = kBlock;
  }
  std::memcpy(block_, s.data(), s.size());
  std::string_view out(block_, s.size());
  block_ += s.size();
  room_ -= s.size();
  return out;
}

}  // namespace gosyntax
