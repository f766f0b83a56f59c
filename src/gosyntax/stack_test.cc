#include "gosyntax/stack.h"

#include <gtest/gtest.h>

#include <atomic>

namespace gosyntax {
namespace {

__attribute__((noinline)) int depth(int n) {
  volatile char frame[256];
  frame[0] = 0;
  if (n == 0) return 0;
  int r = depth(n - 1);
  frame[1] = frame[0];  // the frame outlives the call: no loop can replace it
  return r + 1 + frame[1];
}

TEST(LargeStackTask, RunsBesideTheCallerAndJoinWaits) {
  std::atomic<bool> go{false};
  int result = 0;
  LargeStackTask task;
  // Deeper than an ordinary thread's stack allows.
  task.start([&] {
    while (!go.load()) {
    }
    result = depth(200000);
  });
  go.store(true);  // the task waits for this: it runs on its own thread
  task.join();
  EXPECT_EQ(result, 200000);
  task.join();  // a second join returns at once
}

}  // namespace
}  // namespace gosyntax
