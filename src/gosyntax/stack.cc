#include "gosyntax/stack.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace gosyntax {

namespace {

/// What the overflow handler needs to know of the recursion being run.
struct Guarded {
  const std::function<void()>* fn;
  void (*on_overflow)();
  pthread_t thread;
  uintptr_t low, high;  // the range of its stack
  struct sigaction previous;  // the handler of SIGSEGV before this one
};

// The recursion being guarded, for the signal handler.
Guarded* volatile guarded = nullptr;

/// A fault in the running stack's range, or just below it, is an overflow:
/// the stack grows down into its guard area, or (the main thread's) cannot
/// grow where a limit refuses more memory. Any other fault is left to the
/// handler that was there before, which sees it again once this one
/// returns.
void on_segv(int sig, siginfo_t* info, void* context) {
  Guarded* g = guarded;
  auto addr = reinterpret_cast<uintptr_t>(info->si_addr);
  constexpr uintptr_t kBelow = uintptr_t{16} << 20;
  if (g != nullptr && g->on_overflow != nullptr && pthread_equal(pthread_self(), g->thread) &&
      addr + kBelow >= g->low && addr < g->high) {
    g->on_overflow();
  }
  (void)sig;
  (void)context;
  if (g != nullptr) {
    sigaction(SIGSEGV, &g->previous, nullptr);
  } else {
    signal(SIGSEGV, SIG_DFL);
  }
}

// Large enough for the overflow handler under a sanitizer, which checks the
// writes it makes.
constexpr size_t kSignalStack = size_t{256} << 10;
alignas(64) char signal_stack[kSignalStack];
std::atomic<bool> signal_stack_taken{false};

/// Runs g's function on the calling thread, with the overflow handler on a
/// signal stack of its own.
void run_guarded(Guarded* g) {
  g->thread = pthread_self();
  pthread_attr_t attr;
  void* low = nullptr;
  size_t size = 0;
  if (pthread_getattr_np(g->thread, &attr) == 0) {
    pthread_attr_getstack(&attr, &low, &size);
    pthread_attr_destroy(&attr);
  }
  g->low = reinterpret_cast<uintptr_t>(low);
  g->high = g->low + size;
  // The static stack needs no memory that a limit could refuse by now; a
  // guarded run on another thread meanwhile gets one of its own.
  bool own = g->on_overflow != nullptr && low != nullptr && !signal_stack_taken.exchange(true);
  void* alt = own ? signal_stack
              : g->on_overflow != nullptr && low != nullptr
                  ? mmap(nullptr, kSignalStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                  : MAP_FAILED;
  stack_t old_stack{};
  bool handled = false;
  if (alt != MAP_FAILED) {
    stack_t ss{};
    ss.ss_sp = alt;
    ss.ss_size = kSignalStack;
    struct sigaction sa{};
    sa.sa_sigaction = on_segv;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    handled = sigaltstack(&ss, &old_stack) == 0;
    if (handled && sigaction(SIGSEGV, &sa, &g->previous) != 0) {
      sigaltstack(&old_stack, nullptr);
      handled = false;
    }
  }
  // Put back as they were, however fn ends.
  struct Restore {
    Guarded* g;
    Guarded* outer;
    bool handled;
    bool own;
    void* alt;
    stack_t old_stack;
    ~Restore() {
      guarded = outer;
      if (handled) {
        sigaction(SIGSEGV, &g->previous, nullptr);
        sigaltstack(&old_stack, nullptr);
      }
      if (own) {
        signal_stack_taken = false;
      } else if (alt != MAP_FAILED) {
        munmap(alt, kSignalStack);
      }
    }
  } restore{g, guarded, handled, own, alt, old_stack};
  if (handled) guarded = g;
  (*g->fn)();
}

void* trampoline(void* arg) {
  run_guarded(static_cast<Guarded*>(arg));
  return nullptr;
}

bool start_thread(Guarded* g, size_t stack_size, pthread_t* thread) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  bool ok = pthread_attr_setstacksize(&attr, stack_size) == 0 && pthread_create(thread, &attr, trampoline, g) == 0;
  pthread_attr_destroy(&attr);
  return ok;
}

}  // namespace

void run_with_large_stack(const std::function<void()>& fn, void (*on_overflow)()) {
  Guarded g{&fn, on_overflow, {}, 0, 0, {}};
  // Under a limit of the address space (ulimit -v), a stack of at most a
  // quarter of it, which leaves the rest for the tree.
  size_t limit = SIZE_MAX;
  rlimit r;
  if (getrlimit(RLIMIT_AS, &r) == 0 && r.rlim_cur != RLIM_INFINITY) limit = r.rlim_cur / 4;
  for (size_t size : {size_t{4} << 30, size_t{1} << 30, size_t{256} << 20, size_t{64} << 20, size_t{16} << 20}) {
    pthread_t thread;
    if (size <= limit && start_thread(&g, size, &thread)) {
      pthread_join(thread, nullptr);
      return;
    }
  }
  run_guarded(&g);  // the last resort: the calling thread
}

}  // namespace gosyntax
