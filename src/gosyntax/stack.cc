#include "gosyntax/stack.h"

#include <pthread.h>

#include <cstddef>

namespace gosyntax {

namespace {

void* trampoline(void* arg) {
  (*static_cast<const std::function<void()>*>(arg))();
  return nullptr;
}

bool run_on_thread(const std::function<void()>& fn, size_t stack_size) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  pthread_t thread;
  bool ok = pthread_attr_setstacksize(&attr, stack_size) == 0 &&
            pthread_create(&thread, &attr, trampoline,
                           const_cast<std::function<void()>*>(&fn)) == 0;
  pthread_attr_destroy(&attr);
  if (ok) pthread_join(thread, nullptr);
  return ok;
}

}  // namespace

void run_with_large_stack(const std::function<void()>& fn) {
  // The full reservation first; where the address space is limited
  // (ulimit -v), smaller ones, and as a last resort the calling thread.
  for (size_t size : {size_t{4} << 30, size_t{1} << 30, size_t{256} << 20}) {
    if (run_on_thread(fn, size)) return;
  }
  fn();
}

}  // namespace gosyntax
