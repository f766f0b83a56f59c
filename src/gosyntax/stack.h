// Running deep recursions on a thread with a very large stack.
#pragma once

#include <pthread.h>

#include <functional>

namespace gosyntax {

/// Runs fn on a thread whose stack is large enough for the deepest tree the
/// parser accepts (4 GiB reserved; pages are committed only when touched), and
/// waits for it.
void run_with_large_stack(const std::function<void()>& fn);

/// Runs a function on a thread of its own with the same large stack, beside
/// the calling thread. Where no thread can be made, start runs the function
/// to its end itself.
class LargeStackTask {
 public:
  LargeStackTask() = default;
  LargeStackTask(const LargeStackTask&) = delete;
  LargeStackTask& operator=(const LargeStackTask&) = delete;
  ~LargeStackTask() { join(); }

  void start(std::function<void()> fn);
  /// Waits until the function has returned (at once if it never started).
  void join();

 private:
  std::function<void()> fn_;
  pthread_t thread_{};
  bool running_ = false;
};

}  // namespace gosyntax
