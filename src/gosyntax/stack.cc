#include "gosyntax/stack.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

namespace gosyntax {

namespace {

void* trampoline(void* arg) {
  (*static_cast<const std::function<void()>*>(arg))();
  return nullptr;
}

}  // namespace

void run_with_large_stack(const std::function<void()>& fn) {
  constexpr size_t kStack = size_t{4} << 30;
  pthread_attr_t attr;
  pthread_t thread;
  bool ok = pthread_attr_init(&attr) == 0;
  if (ok && pthread_attr_setstacksize(&attr, kStack) == 0 &&
      pthread_create(&thread, &attr, trampoline, const_cast<std::function<void()>*>(&fn)) == 0) {
    pthread_attr_destroy(&attr);
    pthread_join(thread, nullptr);
    return;
  }
  if (ok) pthread_attr_destroy(&attr);
  // No thread of that size could be made (address space limits): run here.
  fn();
}

}  // namespace gosyntax
