// Deeply nested source where the large stack for it cannot be had: under a
// limit of the address space, and where no thread can be made. Every run
// ends with status 0 or 1 and at most one line, never with a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "helpers.h"

namespace {

using namespace helpers;

enum class Limit { AddressSpace, Threads };

/// A project whose declaring file (or, with in_impl, implementing file) holds
/// an expression in depth parentheses.
void writeProject(const fs::path& root, int depth, bool in_impl) {
  fs::create_directories(root / "api");
  fs::create_directories(root / "impl");
  std::string deep = "var deep = " + std::string(static_cast<size_t>(depth), '(') + "1" +
                     std::string(static_cast<size_t>(depth), ')') + "\n";
  spit(root / "api/server.go",
       "package api\n\ntype Server interface {\n\tHover(x int) error\n}\n" + (in_impl ? "" : deep));
  spit(root / "impl/a.go",
       "package lspimpl\n\nfunc (s *Server) hover(x int) error { return nil }\n" + (in_impl ? deep : ""));
}

/// Runs the program on root under limit, as the user nobody for Threads
/// (the limit of processes does not hold for root). Returns "status\n" and
/// standard error, "signal N" when killed, or nullopt when the limit cannot
/// be set up here.
std::optional<std::string> runLimited(const fs::path& root, Limit limit) {
  const fs::path err = root / "stderr";
  pid_t pid = fork();
  if (pid == 0) {
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (e < 0 || dup2(e, 2) != 2 || chdir(root.c_str()) != 0) _exit(126);
    if (limit == Limit::AddressSpace) {
      rlimit r{rlim_t{300000} << 10, rlim_t{300000} << 10};
      if (setrlimit(RLIMIT_AS, &r) != 0) _exit(125);
    } else {
      // The sanitizer's leak check needs a thread of its own at exit.
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      // The stack of the process itself as most systems set it.
      rlimit one{1, 1}, stack{rlim_t{8} << 20, rlim_t{8} << 20};
      if (setrlimit(RLIMIT_STACK, &stack) != 0 || setgid(65534) != 0 || setuid(65534) != 0 ||
          setrlimit(RLIMIT_NPROC, &one) != 0) {
        _exit(125);
      }
    }
    execl(STUBSMITH_BIN, "stubsmith", "-d", "api/server.go", "-u", "impl", "-o", "out.go", nullptr);
    _exit(127);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  if (WIFEXITED(st) && WEXITSTATUS(st) == 125) return std::nullopt;
  if (!WIFEXITED(st)) return "signal " + std::to_string(WTERMSIG(st));
  return std::to_string(WEXITSTATUS(st)) + "\n" + stripPrefixes(slurp(err).value_or(""));
}

/// The cases, in a child process with a private /tmp that user nobody may
/// write (the dump goes there); "" when all pass, else what differed.
std::string runCases(Limit limit) {
  std::string failures;
  for (bool in_impl : {false, true}) {
    for (int depth : {10, 1000, 20000, 100000}) {
      // Where the stack holds it, a declaring file 20,000 deep parses, and
      // its dump takes 2.4 GB (its indentation grows with the depth).
      if (limit == Limit::AddressSpace && !in_impl && depth == 20000) continue;
      const fs::path root = fs::path("/tmp") / ("d" + std::to_string(depth) + (in_impl ? "i" : "d"));
      writeProject(root, depth, in_impl);
      chmod(root.c_str(), 0777);
      std::optional<std::string> got = runLimited(root, limit);
      if (!got) return "skip";
      std::string what = (in_impl ? "implementing file, depth " : "declaring file, depth ") + std::to_string(depth);
      // Ordinary depth succeeds; past what the stack holds, one line.
      bool ok = *got == "0\n" || (depth > 1000 && (*got == "1\nout of memory\n" || got->find("exceeded max nesting depth") != std::string::npos));
      if (ok && got->rfind("1\n", 0) == 0) ok = std::count(got->begin(), got->end(), '\n') == 2;
      if (!ok) failures += what + ": " + *got + "\n";
    }
  }
  return failures;
}

/// Runs runCases(limit) in a child process inside a private mount namespace
/// with a fresh /tmp; nullopt where none can be made (not root).
std::optional<std::string> inPrivateTmp(Limit limit) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0) {
      _exit(77);
    }
    std::string result = runCases(limit);
    if (write(fds[1], result.data(), result.size()) != static_cast<ssize_t>(result.size())) _exit(1);
    _exit(result == "skip" ? 77 : 0);
  }
  close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  if (WIFEXITED(st) && WEXITSTATUS(st) == 77) return std::nullopt;
  return out;
}

#if !defined(__SANITIZE_ADDRESS__)
// (The address sanitizer cannot start under a limit of the address space.)
TEST(DeepNesting, UnderAnAddressSpaceLimit) {
  std::optional<std::string> failures = inPrivateTmp(Limit::AddressSpace);
  if (!failures) GTEST_SKIP() << "no private mount namespace";
  EXPECT_EQ(*failures, "");
}
#endif

TEST(DeepNesting, WhereNoThreadCanBeMade) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  std::optional<std::string> failures = inPrivateTmp(Limit::Threads);
  if (!failures) GTEST_SKIP() << "no private mount namespace";
  EXPECT_EQ(*failures, "");
}

}  // namespace
