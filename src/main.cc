// stubsmith: writes the exported stubs of a Go interface for package lspimpl.
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <csignal>
#include <new>

#include "diag.h"
#include "flags.h"
#include "gosyntax/arena.h"
#include "gosyntax/stack.h"
#include "phases.h"

namespace {

/// Puts /dev/null on each closed standard descriptor. Otherwise the next file
/// the run opens would take that number, and a diagnostic written to
/// standard error would land in /tmp/ast or in the generated file.
void open_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open takes the lowest free number, which is fd.
    if (open("/dev/null", O_RDWR) != fd) _exit(1);
  }
}

// The spacer that keeps the heap's first allocations out of its small pages.
void* volatile heap_spacer = nullptr;

/// Has the heap hand out memory from huge pages. A first touch of a small
/// page costs some 15 us on a virtual machine, more than the work done with
/// it; a huge page costs about ten times that for 512 times the memory. The
/// heap is grown once by a large reservation (address space only: pages
/// come when touched; less of it under a limit of the memory), its
/// aligned part is marked for huge pages, and the allocations that would
/// fill the rest of the small pages below it skip them. Every thread shares
/// the one heap, and mid-sized buffers come from it too instead of from
/// mappings of their own. Where the heap is not where this expects it
/// (another allocator, no room to grow), it stays as it was.
void use_huge_page_heap() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  constexpr size_t kHuge = gosyntax::kHugePage, kGrow = size_t{4} << 20;
  size_t reserve = size_t{256} << 20;
  for (int limit : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit r;
    if (getrlimit(limit, &r) == 0 && r.rlim_cur != RLIM_INFINITY) reserve = std::min<size_t>(reserve, r.rlim_cur / 8);
  }
  mallopt(M_ARENA_MAX, 1);
  // As gosyntax/arena.h expects: buffers of kHugeFrom bytes or more are
  // mapped apart, all smaller ones come from the heap.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(gosyntax::kHugeFrom));
  if (reserve < 4 * kHuge) return;
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(reserve));
  mallopt(M_TOP_PAD, static_cast<int>(reserve));
  // More than the heap holds: it grows by this and the reservation.
  void* grown = std::malloc(kGrow);
  auto p = reinterpret_cast<uintptr_t>(grown);
  std::free(grown);  // back to the top of the heap, where it came from
  // Where the heap ends now (the free may have given some back).
  auto brk = reinterpret_cast<uintptr_t>(sbrk(0));
  // Later growth, past the reservation, asks only for what it needs.
  mallopt(M_TOP_PAD, 128 << 10);
  bool in_heap = p != 0 && brk != ~uintptr_t{0} && p < brk && brk - p <= kGrow + reserve + 2 * kHuge;
  if (!in_heap) return;
  uintptr_t lo = (p + kHuge - 1) & ~(kHuge - 1);
  uintptr_t hi = brk & ~(kHuge - 1);
  if (hi <= lo) return;
  madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_HUGEPAGE);
  // The allocation above wrote a header past its end before the mark: that
  // page, a small one, would keep its whole 2 MiB on small pages, 512 faults
  // instead of one. Where the heap's free top spans all of [lo, hi), as
  // it should, its pages are dropped.
  if (mallinfo2().keepcost >= brk - p) madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_DONTNEED);
  // The next allocation starts at p: one of gap - 8 bytes ends where the
  // huge pages begin (p and lo are both 16-byte aligned).
  size_t gap = lo - p;
  if (gap >= 64) heap_spacer = std::malloc(gap - 8);
#endif
}

[[noreturn]] void out_of_memory() { FATAL("out of memory"); }

}  // namespace

#ifdef STUBSMITH_STATIC
// Linked statically, the program cannot load shared objects. ICU's dlopen
// is for its plugins, which the program does not use.
extern "C" void* __wrap_dlopen(const char*, int) { return nullptr; }
#endif

int main(int argc, char** argv) {
  use_huge_page_heap();
  open_standard_descriptors();
  // Past a file size limit (ulimit -f) a write fails with "file too large"
  // and the previous output is put back, instead of the process being killed
  // half-way through the write.
  signal(SIGXFSZ, SIG_IGN);
  // A standard stream whose reader has gone makes the write fail, and the
  // run ends with its own status, instead of the process being killed.
  signal(SIGPIPE, SIG_IGN);
  std::set_new_handler(out_of_memory);
  init();
  readCommandLine(argc, argv);
  if (typ.empty() || def.empty() || use.empty() || out.empty()) {
    writeStderr(flagSummary());
    return 0;
  }
  // The parser, the walk and the dump recurse once per nesting level of the
  // declaring file, which may be very deep.
  gosyntax::run_with_large_stack([] {
    try {
      doTypes();
      doUses();
      output();  // writes the generated file once the dump is complete
    } catch (const std::bad_alloc&) {  // the arena's own allocations
      out_of_memory();
    }
  });
  return 0;
}
