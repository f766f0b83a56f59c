// Bump allocator that owns every node of one syntax tree, and large buffers.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace gosyntax {

/// Large buffers (big trees, the dump's output buffer, big tables) are mapped
/// directly, 2 MiB aligned and marked for transparent huge pages: first-touch
/// page faults otherwise cost more than building a large tree itself.
inline constexpr size_t kHugePage = size_t{2} << 20;

/// Maps at least size bytes (rounded up to whole huge pages); null on failure.
/// The last huge page is asked for only when size fills more than half of
/// it: for the last few bytes it would count 2 MiB towards the process's
/// memory.
inline void* map_large(size_t size, size_t* mapped) {
  size_t last = size & (kHugePage - 1);  // what size fills of its last huge page
  size_t huge = last > 0 && last <= kHugePage / 2 ? size - last : size;
  size = (size + kHugePage - 1) & ~(kHugePage - 1);
  void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start) munmap(raw, aligned - start);
  uintptr_t tail = aligned + size;
  uintptr_t end = start + size + kHugePage;
  if (end > tail) munmap(reinterpret_cast<void*>(tail), end - tail);
  huge = (huge + kHugePage - 1) & ~(kHugePage - 1);
  if (huge > 0) madvise(reinterpret_cast<void*>(aligned), huge, MADV_HUGEPAGE);
  *mapped = size;
  return reinterpret_cast<void*>(aligned);
}

inline void unmap_large(void* p, size_t mapped) {
  if (p != nullptr) munmap(p, mapped);
}

/// Below this many bytes a buffer is left to fault its pages in one by one.
inline constexpr size_t kPrefaultFrom = size_t{64} << 10;

/// Has the kernel provide the pages of [p, p + bytes) now, in one call: a
/// buffer about to be filled then takes no page fault per page. Only the whole
/// pages inside the range are touched; on a kernel without the call,
/// nothing happens.
inline void prefault(const void* p, size_t bytes) {
  if (bytes < kPrefaultFrom) return;
#ifdef MADV_POPULATE_WRITE
  const uintptr_t page = 4096;
  uintptr_t start = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
  uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(page - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#endif
}

/// From this size on, buffers (of growing vectors, arrays, arena blocks) are
/// mapped on huge pages of their own (rounded up to whole ones): each small
/// page of a buffer costs a page fault on first touch, and then a TLB entry.
/// Smaller ones come from the heap as it is.
inline constexpr size_t kHugeFrom = kHugePage;

/// An allocator for vectors that grow large: their buffers of kHugeFrom
/// bytes or more come from map_large, smaller ones from malloc, populated
/// at once from kPrefaultFrom bytes on.
template <class T>
struct HugeAllocator {
  using value_type = T;
  HugeAllocator() = default;
  template <class U>
  HugeAllocator(const HugeAllocator<U>&) {}

  T* allocate(size_t n) {
    size_t bytes = n * sizeof(T), mapped;
    if (bytes >= kHugeFrom) {
      if (void* p = map_large(bytes, &mapped)) return static_cast<T*>(p);
      throw std::bad_alloc();
    }
    void* p = std::malloc(bytes == 0 ? 1 : bytes);
    if (p == nullptr) throw std::bad_alloc();
    prefault(p, bytes);
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) {
    size_t bytes = n * sizeof(T);
    if (bytes >= kHugeFrom) {
      unmap_large(p, (bytes + kHugePage - 1) & ~(kHugePage - 1));
    } else {
      std::free(p);
    }
  }
  template <class U>
  bool operator==(const HugeAllocator<U>&) const {
    return true;
  }
};

template <class T>
using HugeVector = std::vector<T, HugeAllocator<T>>;

/// A zero-filled array of trivial values that owns its memory; large ones
/// come from map_large, smaller ones are populated at once from
/// kPrefaultFrom bytes on (see prefault).
template <class T>
class LargeArray {
  static_assert(std::is_trivial_v<T>);

 public:
  LargeArray() = default;
  explicit LargeArray(size_t n) { reset(n); }
  LargeArray(const LargeArray&) = delete;
  LargeArray& operator=(const LargeArray&) = delete;
  LargeArray(LargeArray&& o) noexcept { swap(o); }
  LargeArray& operator=(LargeArray&& o) noexcept {
    swap(o);
    return *this;
  }
  ~LargeArray() { release(); }

  void reset(size_t n) {
    release();
    size_t bytes = n * sizeof(T);
    if (bytes >= kHugeFrom) p_ = static_cast<T*>(map_large(bytes, &mapped_));
    if (p_ == nullptr) {
      mapped_ = 0;
      p_ = static_cast<T*>(std::calloc(n == 0 ? 1 : n, sizeof(T)));
      if (p_ == nullptr) throw std::bad_alloc();
      prefault(p_, bytes);
    }
    n_ = n;
  }

  T* data() const { return p_; }
  size_t size() const { return n_; }
  T& operator[](size_t i) const { return p_[i]; }

 private:
  void release() {
    if (mapped_ != 0) {
      unmap_large(p_, mapped_);
    } else {
      std::free(p_);
    }
    p_ = nullptr;
    n_ = mapped_ = 0;
  }
  void swap(LargeArray& o) noexcept {
    std::swap(p_, o.p_);
    std::swap(n_, o.n_);
    std::swap(mapped_, o.mapped_);
  }

  T* p_ = nullptr;
  size_t n_ = 0;
  size_t mapped_ = 0;
};

/// Memory for trees: objects are carved from large blocks and released all
/// at once when the arena dies. Only trivially destructible types belong here.
class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() {
    for (const Block& b : blocks_) {
      if (b.mapped != 0) {
        unmap_large(b.data, b.mapped);
      } else {
        std::free(b.data);
      }
    }
  }

  /// Announces that about `bytes` more will be allocated, so that they come
  /// from one block (a huge-page one when large).
  void reserve(size_t bytes) {
    if (cur_ != nullptr && static_cast<size_t>(end_ - cur_) >= bytes) return;
    grow(bytes);
  }

  [[gnu::always_inline]] void* alloc(size_t size, size_t align) {
    uintptr_t p = (reinterpret_cast<uintptr_t>(cur_) + align - 1) & ~(align - 1);
    if (cur_ == nullptr || p + size > reinterpret_cast<uintptr_t>(end_)) {
      grow(size + align);
      p = (reinterpret_cast<uintptr_t>(cur_) + align - 1) & ~(align - 1);
    }
    cur_ = reinterpret_cast<char*>(p + size);
    return reinterpret_cast<void*>(p);
  }

  template <class T, class... Args>
  T* make(Args&&... args) {
    static_assert(std::is_trivially_destructible_v<T>);
    return new (alloc(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
  }

  /// Uninitialised array of n elements.
  template <class T>
  T* array(size_t n) {
    static_assert(std::is_trivially_destructible_v<T>);
    if (n == 0) return nullptr;
    return static_cast<T*>(alloc(sizeof(T) * n, alignof(T)));
  }

  /// Copies text into the arena (for literals that differ from the source).
  std::string_view copy(std::string_view s) {
    if (s.empty()) return {};
    char* p = array<char>(s.size());
    std::memcpy(p, s.data(), s.size());
    return {p, s.size()};
  }

 private:
  [[gnu::noinline]] void grow(size_t need) {
    // Blocks double up to a bound, so that many small trees stay small and
    // one large tree needs few blocks.
    size_t size = next_block_;
    if (next_block_ < kMaxBlock) next_block_ *= 2;
    if (size < need) size = need;
    // A block of a quarter of a huge page or more is mapped on whole huge
    // pages, and used up to its end: a tree fills its blocks, and one fault
    // per huge page costs far less than one per small page.
    if (size >= kHugePage / 4) size = (size + kHugePage - 1) & ~(kHugePage - 1);
    Block b{nullptr, size, 0};
    if (size >= kHugeFrom) b.data = static_cast<char*>(map_large(size, &b.mapped));
    if (b.data == nullptr) {
      b.data = static_cast<char*>(std::malloc(size));
      b.mapped = 0;
      if (b.data == nullptr) throw std::bad_alloc();
    } else {
      b.size = b.mapped;
    }
    blocks_.push_back(b);
    cur_ = b.data;
    end_ = cur_ + b.size;
  }

  struct Block {
    char* data;
    size_t size;
    size_t mapped;  // non-zero for blocks from map_large
  };
  static constexpr size_t kMaxBlock = size_t{8} << 20;
  size_t next_block_ = 64 << 10;
  std::vector<Block> blocks_;
  char* cur_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace gosyntax
