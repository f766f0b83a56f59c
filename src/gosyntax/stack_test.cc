#include "gosyntax/stack.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace gosyntax {
namespace {

/// Recurses n levels deep with frames of about 256 bytes that no loop can
/// replace; n < 0 recurses until the stack runs out.
__attribute__((noinline)) int depth(int n) {
  volatile char frame[256];
  frame[0] = 0;
  if (n == 0) return 0;
  int r = depth(n - 1);
  frame[1] = frame[0];
  return r + 1 + frame[1];
}

TEST(Stack, DeepRecursionRuns) {
  int result = 0;
  // About 50 MB of frames: far beyond a default thread stack.
  run_with_large_stack([&result] { result = depth(200000); });
  EXPECT_EQ(result, 200000);
}

#if !defined(__SANITIZE_ADDRESS__)
[[noreturn]] void overflowed() {
  const char msg[] = "overflow\n";
  (void)!write(2, msg, sizeof msg - 1);
  _exit(3);
}

// Under an address-space limit that leaves no room for a large stack, the
// function runs on the calling thread's own; past its end the overflow
// handler ends the process instead of SIGSEGV, and a recursion that fits
// still runs. (The address sanitizer cannot run under such a limit.)
TEST(Stack, OverflowWithoutALargeStackCallsTheHandler) {
  for (int n : {1000, -1}) {
    pid_t pid = fork();
    if (pid == 0) {
      // What the process has mapped, and 4 MiB more.
      long pages = 0;
      if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
      }
      rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{4} << 20);
      rlimit r{limit, limit};
      if (pages == 0 || setrlimit(RLIMIT_AS, &r) != 0) _exit(2);
      int result = -1;
      run_with_large_stack([&] { result = depth(n); }, overflowed);
      _exit(result == n ? 0 : 1);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFEXITED(st)) << "signal " << WTERMSIG(st);
    EXPECT_EQ(WEXITSTATUS(st), n < 0 ? 3 : 0) << n;
  }
}
#endif

}  // namespace
}  // namespace gosyntax
