#include "gosyntax/text_pool.h"

#include <cstring>
#include <utility>

namespace gosyntax {

namespace {

uint32_t hash_text(const char* p, size_t n) {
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
  h = (h ^ w) * 0xc4ceb9fe1a85ec53ull;
  return static_cast<uint32_t>(h ^ (h >> 29));
}

}  // namespace

std::string_view TextPool::intern(std::string_view s) {
  if (s.empty()) return {};
  uint32_t h = hash_text(s.data(), s.size());
  size_t i = h & mask_;
  for (;; i = (i + 1) & mask_) {
    const Slot& sl = slots_[i];
    if (sl.data == nullptr) break;
    if (sl.hash == h && sl.len == s.size() && std::memcmp(sl.data, s.data(), s.size()) == 0) {
      return {sl.data, sl.len};
    }
  }
  std::string_view copy = arena_.copy(s);
  slots_[i] = Slot{copy.data(), static_cast<uint32_t>(copy.size()), h};
  if (++count_ * 4 > (mask_ + 1) * 3) rehash((mask_ + 1) * 2);
  return copy;
}

void TextPool::rehash(size_t cap) {
  LargeArray<Slot> old = std::move(slots_);
  slots_.reset(cap);  // zero-filled: every slot empty
  mask_ = cap - 1;
  for (size_t k = 0; k < old.size(); ++k) {
    const Slot& sl = old[k];
    if (sl.data == nullptr) continue;
    size_t i = sl.hash & mask_;
    while (slots_[i].data != nullptr) i = (i + 1) & mask_;
    slots_[i] = sl;
  }
}

}  // namespace gosyntax
