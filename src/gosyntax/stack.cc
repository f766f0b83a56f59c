#include "gosyntax/stack.h"

#include <cstddef>
#include <utility>

namespace gosyntax {

namespace {

void* trampoline(void* arg) {
  (*static_cast<const std::function<void()>*>(arg))();
  return nullptr;
}

bool start_thread(const std::function<void()>& fn, size_t stack_size, pthread_t* thread) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  bool ok = pthread_attr_setstacksize(&attr, stack_size) == 0 &&
            pthread_create(thread, &attr, trampoline, const_cast<std::function<void()>*>(&fn)) == 0;
  pthread_attr_destroy(&attr);
  return ok;
}

/// Starts fn with the full reservation first; where the address space is
/// limited (ulimit -v), with smaller ones.
bool start_large(const std::function<void()>& fn, pthread_t* thread) {
  for (size_t size : {size_t{4} << 30, size_t{1} << 30, size_t{256} << 20}) {
    if (start_thread(fn, size, thread)) return true;
  }
  return false;
}

}  // namespace

void run_with_large_stack(const std::function<void()>& fn) {
  pthread_t thread;
  if (start_large(fn, &thread)) {
    pthread_join(thread, nullptr);
  } else {
    fn();  // the last resort: the calling thread
  }
}

void LargeStackTask::start(std::function<void()> fn) {
  join();
  fn_ = std::move(fn);
  running_ = start_large(fn_, &thread_);
  if (!running_) fn_();
}

void LargeStackTask::join() {
  // From the task itself (a diagnostic it reports waits for the task): there
  // is nothing to wait for.
  if (!running_ || pthread_equal(pthread_self(), thread_)) return;
  pthread_join(thread_, nullptr);
  running_ = false;
}

}  // namespace gosyntax
