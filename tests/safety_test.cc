// Whole runs that need set-up a fixture directory cannot hold: special files,
// things planted at /tmp/ast, a file system that fills up, closed standard
// descriptors, little memory. The ones that touch /tmp run in a private mount
// namespace with a fresh /tmp, and skip themselves where none can be made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>

#include "helpers.h"

namespace {

using namespace helpers;

const std::vector<std::string> kArgs = {"-d", "api/server.go", "-u", "impl", "-o", "out.go"};

/// Runs the binary in cwd with the given standard descriptors closed, its
/// diagnostics without their prefixes. The dump goes where ast names (an
/// empty path: /tmp/ast), without one to a path of the run's own.
RunResult runClosing(const std::vector<std::string>& args, const fs::path& cwd,
                     std::initializer_list<int> closed = {},
                     const std::optional<fs::path>& ast = std::nullopt) {
  RunResult r = runStubsmith(args, cwd, "stubsmith", closed, ast);
  r.err = stripPrefixes(r.err);
  return r;
}

/// "status\nmessage" of a run, for comparisons in one piece.
std::string outcome(const RunResult& r) { return std::to_string(r.status) + "\n" + r.err; }

// As root, a file of /proc/sys opens for writing, and a write to
// kernel/hostname would set the host name; its mode cannot be set, so the
// run stops before that. In a private UTS namespace, so that the machine's
// own name is safe whatever the run does.
TEST(Safety, DumpPathOfProcSysIsNotWritten) {
  auto got = inPrivateTmp([] {
    if (unshare(CLONE_NEWUTS) != 0 || sethostname("before", 6) != 0) return std::string("no UTS namespace");
    copyProject("previous_output_replaced", "/tmp/p");
    RunResult r = runClosing(kArgs, "/tmp/p", {}, fs::path("/proc/sys/kernel/hostname"));
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return outcome(r) + name + "\n" + slurp("/tmp/p/out.go").value_or("<none>");
  });
  SKIP_WITHOUT_NAMESPACE(got);
  if (*got == "no UTS namespace") GTEST_SKIP() << *got;
  EXPECT_EQ(*got, "1\nchmod /proc/sys/kernel/hostname: operation not permitted\nbefore\n" +
                      slurp(kProjects / "previous_output_replaced/in/out.go").value());
}

// With standard error (or all three standard descriptors) closed, the
// diagnostic goes nowhere: not into the dump, not into the output file.
TEST(Safety, ClosedStandardDescriptorsReceiveNothing) {
  for (auto closed : {std::initializer_list<int>{2}, {1, 2}, {0, 1, 2}}) {
    auto got = inPrivateTmp([closed] {
      copyProject("previous_output_duplicate", "/tmp/p");
      RunResult r = runClosing(kArgs, "/tmp/p", closed, fs::path());
      return std::to_string(r.status) + "\n" + slurp(kAst).value_or("<none>") + "|" +
             slurp("/tmp/p/out.go").value_or("<none>");
    });
    SKIP_WITHOUT_NAMESPACE(got);
    EXPECT_EQ(*got, "1\n" + want("previous_output_duplicate", "ast") + "|" +
                        want("previous_output_duplicate", "out"))
        << "closed: " << closed.size();
  }
}

// A write that fails half-way (the file system fills up) puts the previous
// content back; a file the run created is removed, so that no cut file is
// left.
TEST(Safety, FailedWriteOnFullFileSystemRestoresPreviousContent) {
  const std::string previous(20000, 'p');
  auto got = inPrivateTmp([&previous] {
    writeLargeProject("/tmp/p");
    fs::create_directory("/tmp/small");
    if (mount("tmpfs", "/tmp/small", "tmpfs", 0, "size=64k") != 0) return std::string("no mount");
    spit("/tmp/small/out.go", previous);
    std::vector<std::string> args = {"-d", "api/server.go", "-u", "impl", "-o", "/tmp/small/out.go"};
    std::string text = outcome(runClosing(args, "/tmp/p"));
    text += slurp("/tmp/small/out.go") == previous ? "previous content back\n" : "previous content lost\n";
    args.back() = "/tmp/small/new.go";
    text += outcome(runClosing(args, "/tmp/p"));
    return text + (fs::exists("/tmp/small/new.go") ? "new file left\n" : "no new file\n");
  });
  SKIP_WITHOUT_NAMESPACE(got);
  EXPECT_EQ(*got,
            "1\nwrite /tmp/small/out.go: no space left on device\nprevious content back\n"
            "1\nwrite /tmp/small/new.go: no space left on device\nno new file\n");
}

// Only a regular file is matched against the target: any other entry of the
// implementing directory is read whatever its platform name says, and stops
// the run with the output left as it was. FIFOs, sockets and devices are
// refused unread (a read could block forever), a directory is refused and a
// dangling link fails to open. Tests and names with a leading "_" stay out.
TEST(Safety, NoRegularFilesInImplementingDirectory) {
  auto fifo = [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); };
  auto sock = [](const fs::path& p) { ASSERT_TRUE(bindSocket(p)); };
  auto device = [](const fs::path& p) { fs::create_symlink("/dev/zero", p); };
  auto dangling = [](const fs::path& p) { fs::create_symlink("nowhere", p); };
  auto dir = [](const fs::path& p) { fs::create_directory(p); };
  struct Case {
    const char* what;
    const char* file;  // its name in impl
    void (*make)(const fs::path&);
    std::string message;  // empty: the run succeeds
  } cases[] = {
      {"fifo", "x.go", fifo, "read impl/x.go: not a regular file"},
      {"socket", "x.go", sock, "read impl/x.go: not a regular file"},
      {"link to a device", "x.go", device, "read impl/x.go: not a regular file"},
      {"dangling link", "x.go", dangling, "open impl/x.go: no such file or directory"},
      {"directory", "dir_arm64.go", dir, "read impl/dir_arm64.go: is a directory"},
      {"fifo", "pipe_windows.go", fifo, "read impl/pipe_windows.go: not a regular file"},
      {"link to a device", "zero_plan9.go", device, "read impl/zero_plan9.go: not a regular file"},
      {"dangling link", "dangling_windows.go", dangling,
       "open impl/dangling_windows.go: no such file or directory"},
      {"directory", "dir_test.go", dir, ""},
      {"directory", "_dir.go", dir, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + c.file);
    TempDir tmp;
    const fs::path root = tmp.path() / "p";
    copyProject("previous_output_replaced", root);
    c.make(root / "impl" / c.file);
    RunResult r = runClosing(kArgs, root);
    EXPECT_EQ(outcome(r), c.message.empty() ? "0\n" : "1\n\"impl\":" + c.message + "\n");
    EXPECT_EQ(slurp(root / "out.go"), c.message.empty() ? want("previous_output_replaced", "out")
                                                         : slurp(kProjects / "previous_output_replaced/in/out.go"));
  }
}

// Runs at once on one dump path take turns: the dump left is always the
// whole dump of one of them, never a mix.
TEST(Safety, ConcurrentRunsLeaveOneWholeDump) {
  TempDir tmp;
  const fs::path ast = tmp.path() / "ast";
  const int kRuns = 4;
  std::vector<std::string> dumps;
  for (int i = 0; i < kRuns; ++i) {
    // Interfaces of different sizes, so that a mix would show.
    fs::path root = tmp.path() / ("p" + std::to_string(i));
    fs::create_directories(root / "impl");
    spit(root / "impl/a.go", "package lspimpl\n");
    std::string api = "package protocol\n\ntype Server interface {\n";
    for (int m = 0; m < 1500 + 300 * i; ++m) api += "\tM" + std::to_string(m) + "(x" + std::to_string(i) + " int) error\n";
    spit(root / "api.go", api + "}\n");
    RunResult alone = runStubsmith({"-d", "api.go", "-u", "impl", "-o", "out.go"}, root, "stubsmith", {}, ast);
    ASSERT_EQ(alone.status, 0) << alone.err;
    dumps.push_back(slurp(ast).value());
  }
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    std::vector<pid_t> pids;
    for (int i = 0; i < kRuns; ++i) {
      pids.push_back(startStubsmith({"-d", "api.go", "-u", "impl", "-o", "out.go"},
                                    tmp.path() / ("p" + std::to_string(i)), ast, 2));
    }
    for (pid_t pid : pids) EXPECT_EQ(exitStatus(waitStubsmith(pid)), 0);
    std::string left = slurp(ast).value();
    EXPECT_NE(std::find(dumps.begin(), dumps.end(), left), dumps.end()) << left.size() << " bytes, no whole dump";
  }
}

/// Starts a run that writes its dump to ast and sends it sig once ast holds
/// the first at bytes of whole (the complete dump), as they are there.
/// Returns the run's exit status (128 + the signal when it took it).
int killAtByte(const fs::path& root, const fs::path& ast, const std::string& whole, size_t at, int sig) {
  pid_t pid = startStubsmith(kArgs, root, ast, -1);
  int fd = -1;
  char got[64];
  const size_t n = sizeof got;
  for (;;) {
    int st;
    if (waitpid(pid, &st, WNOHANG) == pid) {
      if (fd >= 0) close(fd);
      return exitStatus(st);  // ended before the byte was reached
    }
    if (fd < 0) fd = open(ast.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && pread(fd, got, n, static_cast<off_t>(at - n)) == static_cast<ssize_t>(n) &&
        whole.compare(at - n, n, got, n) == 0) {
      break;
    }
  }
  kill(pid, sig);
  close(fd);
  return exitStatus(waitStubsmith(pid));
}

// A run killed while it writes its dump leaves a prefix of that dump, never
// its start on the end of a larger, earlier dump: the file is emptied once
// the lock is held and the checks have passed, and only then written.
TEST(Safety, KilledRunLeavesPrefixOfItsDump) {
  auto got = inPrivateTmp([] {
    writeLargeProject("/tmp/p", 8000);  // a dump of about 40 MB
    RunResult r = runStubsmith(kArgs, "/tmp/p", "stubsmith", {}, fs::path("/tmp/whole"));
    const std::string whole = slurp("/tmp/whole").value_or("");
    if (r.status != 0 || whole.size() < (16u << 20)) return "the whole run failed: " + r.err;
    std::string text;
    for (auto [sig, at] : {std::pair{SIGKILL, size_t{1} << 20}, {SIGTERM, size_t{3} << 20}, {SIGINT, size_t{5} << 20}}) {
      // A run quicker than the poll ends whole: then again, a few times.
      int status = 0;
      for (int attempt = 0; attempt < 5 && status != 128 + sig; ++attempt) {
        spit("/tmp/ast", std::string(whole.size() * 3 / 2, 'x'));  // an earlier, larger dump
        status = killAtByte("/tmp/p", "/tmp/ast", whole, at, sig);
      }
      const std::string left = slurp("/tmp/ast").value_or("");
      text += std::string(strsignal(sig)) + ": status " + std::to_string(status) + ", " +
              (left.size() >= at && left.size() < whole.size() && whole.compare(0, left.size(), left) == 0
                   ? "a cut prefix of the dump"
                   : "not a cut prefix: " + std::to_string(left.size()) + " bytes, " +
                         std::to_string(std::count(left.begin(), left.end(), 'x')) + " of the earlier dump's") +
              "\n";
    }
    return text;
  });
  SKIP_WITHOUT_NAMESPACE(got);
  EXPECT_EQ(*got, "Killed: status 137, a cut prefix of the dump\n"
                  "Terminated: status 143, a cut prefix of the dump\n"
                  "Interrupt: status 130, a cut prefix of the dump\n");
}

// A dump that cannot be written whole (a full file system, a file size
// limit) stops the run with the reason; the dump is emptied and the output
// file was not touched.
TEST(Safety, FailedDumpWriteIsReported) {
  const std::string previous = "package lspimpl\n\n// left by an earlier run\n";
  auto run = [&](const fs::path& root, const fs::path& ast, const std::function<void()>& limit) {
    writeLargeProject(root);
    spit(root / "out.go", previous);
    spit(ast, "an earlier dump\n");
    TempDir io;
    int err = open((io.path() / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int status = exitStatus(waitStubsmith(startStubsmith(kArgs, root, ast, err, limit)));
    close(err);
    return std::to_string(status) + "\n" + stripPrefixes(slurp(io.path() / "err").value()) + "dump: " +
           std::to_string(fs::file_size(ast)) + " bytes, " +
           (slurp(root / "out.go") == previous ? "output untouched\n" : "output changed\n");
  };
  auto full = inPrivateTmp([&] {
    fs::create_directory("/tmp/small");
    if (mount("tmpfs", "/tmp/small", "tmpfs", 0, "size=64k") != 0) return std::string("no mount");
    return run("/tmp/p", "/tmp/small/ast", nullptr);
  });
  SKIP_WITHOUT_NAMESPACE(full);
  EXPECT_EQ(*full, "1\nwrite /tmp/small/ast: no space left on device\ndump: 0 bytes, output untouched\n");

  TempDir tmp;
  const fs::path ast = tmp.path() / "ast";
  EXPECT_EQ(run(tmp.path() / "p", ast,
                [] {
                  rlimit r{65536, 65536};
                  setrlimit(RLIMIT_FSIZE, &r);
                }),
            "1\nwrite " + ast.string() + ": file too large\ndump: 0 bytes, output untouched\n");
}

// A diagnostic is one line whatever bytes the names in it hold.
TEST(Safety, ControlBytesInNamesAreEscaped) {
  struct Case {
    const char* name;
    std::string decl;      // the -d argument
    std::string impl;      // the name of a broken file of the package, if any
    std::string message;
  } cases[] = {
      {"declaring file", "x\x1b[31m\a\r\ny\x7f.go", "",
       "open x\\x1b[31m\\x07\\x0d\\x0ay\\x7f.go: no such file or directory\n"},
      {"implementing file", "api/server.go", "b\x1b\r\n.go",
       "\"impl\":impl/b\\x1b\\x0d\\x0a.go:3:8: expected ')', found 'EOF'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    copyProject("previous_output_replaced", tmp.path() / "p");
    if (!c.impl.empty()) spit(tmp.path() / "p/impl" / c.impl, "package lspimpl\n\nfunc (\n");
    RunResult r = runStubsmith({"-d", c.decl, "-u", "impl", "-o", "out.go"}, tmp.path() / "p");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(stripPrefixes(r.err), c.message);
  }
}

// Standard error a pipe whose reader has gone: the write fails and the run
// ends with its own status, not killed by SIGPIPE.
TEST(Safety, ClosedPipeOnStandardError) {
  TempDir tmp;
  copyProject("previous_output_replaced", tmp.path() / "p");
  for (const auto& [decl, status] : {std::pair{"api/server.go", 0}, std::pair{"api/missing.go", 1}}) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    pid_t pid = startStubsmith({"-d", decl, "-u", "impl", "-o", "out.go"}, tmp.path() / "p",
                               tmp.path() / "ast", fds[1]);
    close(fds[1]);
    EXPECT_EQ(exitStatus(waitStubsmith(pid)), status) << decl;
  }
}

#if !defined(__SANITIZE_ADDRESS__)
/// Runs the program in root under an address-space limit of limit bytes;
/// returns its wait status. Standard error goes to root/stderr, the dump to
/// root/ast.
int runWithAddressLimit(const fs::path& root, rlim_t limit) {
  int e = open((root / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_t pid = startStubsmith(kArgs, root, root / "ast", e, [limit] {
    rlimit r{limit, limit};
    setrlimit(RLIMIT_AS, &r);
  });
  close(e);
  return waitStubsmith(pid);
}

// A run needs little address space: under a limit far below what it
// reserves when it may, it still succeeds, with the same output.
TEST(Safety, SmallAddressSpaceLimitIsEnough) {
  TempDir tmp;
  const fs::path free_run = tmp.path() / "free", limited = tmp.path() / "limited";
  copyProject("previous_output_replaced", free_run);
  copyProject("previous_output_replaced", limited);
  ASSERT_EQ(runWithAddressLimit(free_run, RLIM_INFINITY), 0);
  int st = runWithAddressLimit(limited, rlim_t{64} << 20);
  ASSERT_TRUE(WIFEXITED(st)) << "signal " << WTERMSIG(st);
  EXPECT_EQ(WEXITSTATUS(st), 0) << slurp(limited / "stderr").value_or("");
  EXPECT_EQ(slurp(limited / "out.go"), slurp(free_run / "out.go"));
}

// Running out of memory ends with one diagnostic line, not an abort. (The
// address sanitizer cannot run under an address-space limit.)
TEST(Safety, OutOfMemoryIsADiagnostic) {
  TempDir tmp;
  const fs::path root = tmp.path() / "p";
  copyProject("previous_output_replaced", root);
  // Just below the size limit, sparse: the tree's memory is asked for first.
  ASSERT_EQ(truncate((root / "api/server.go").c_str(), (off_t{1} << 30) - 1), 0);
  int st = runWithAddressLimit(root, rlim_t{256} << 20);
  ASSERT_TRUE(WIFEXITED(st)) << "signal " << WTERMSIG(st);
  EXPECT_EQ(WEXITSTATUS(st), 1);
  EXPECT_EQ(stripPrefixes(slurp(root / "stderr").value()), "out of memory\n");
}
#endif

// Deeply nested source where the large stack for it cannot be had: under a
// limit of the address space, and where no thread can be made. Every run
// ends with status 0 or 1 and at most one line, never with a signal.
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

/// Runs binary on root under limit, as the user nobody for Threads (the
/// limit of processes does not hold for root), with its dump in root.
/// Returns "status\n" and standard error, "signal N" when killed, or nullopt
/// when the limit cannot be set up here.
std::optional<std::string> runLimited(const fs::path& binary, const fs::path& root, Limit limit) {
  const fs::path err = root / "stderr";
  int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (e < 0) return "cannot open " + err.string();
  auto set = [limit] {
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
  };
  int st = waitStubsmith(startStubsmith(kArgs, root, root / "ast", e, set, -1, "stubsmith", {}, binary));
  close(e);
  if (WIFEXITED(st) && WEXITSTATUS(st) == 125) return std::nullopt;
  if (!WIFEXITED(st)) return "signal " + std::to_string(WTERMSIG(st));
  return std::to_string(WEXITSTATUS(st)) + "\n" + stripPrefixes(slurp(err).value_or(""));
}

/// The cases, in a child process with a private /tmp (the projects, which
/// user nobody may write, and their dumps go there); "" when all pass, else
/// what differed, or "skip: " and the reason when the runs cannot be set up.
/// User nobody may be unable to reach the built binary (a checkout in a
/// directory only its owner can enter): it runs a copy in /tmp.
std::string runCases(Limit limit) {
  fs::path binary = STUBSMITH_BIN;
  if (limit == Limit::Threads) {
    const fs::path dir = "/tmp/stubsmith-bin";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!ec) fs::copy_file(binary, dir / "stubsmith", fs::copy_options::overwrite_existing, ec);
    if (ec || chmod(dir.c_str(), 0755) != 0 || chmod((dir / "stubsmith").c_str(), 0755) != 0) {
      return "skip: cannot copy the binary where user nobody can run it: " + ec.message();
    }
    binary = dir / "stubsmith";
  }
  std::string failures;
  for (bool in_impl : {false, true}) {
    for (int depth : {10, 1000, 20000, 100000}) {
      // Where the stack holds it, a declaring file 20,000 deep parses, and
      // its dump takes 2.4 GB (its indentation grows with the depth).
      if (limit == Limit::AddressSpace && !in_impl && depth == 20000) continue;
      const fs::path root = fs::path("/tmp") / ("d" + std::to_string(depth) + (in_impl ? "i" : "d"));
      writeProject(root, depth, in_impl);
      chmod(root.c_str(), 0777);
      std::optional<std::string> got = runLimited(binary, root, limit);
      if (!got) return "skip: no limit of this kind here";
      std::string what = (in_impl ? "implementing file, depth " : "declaring file, depth ") + std::to_string(depth);
      // Ordinary depth succeeds; past what the stack holds, one line.
      bool ok = *got == "0\n" || (depth > 1000 && (*got == "1\nout of memory\n" || got->find("exceeded max nesting depth") != std::string::npos));
      if (ok && got->rfind("1\n", 0) == 0) ok = got->find('\n', 2) == got->size() - 1;
      if (!ok) failures += what + ": " + *got + "\n";
    }
  }
  return failures;
}

#if !defined(__SANITIZE_ADDRESS__)
// (The address sanitizer cannot start under a limit of the address space.)
TEST(DeepNesting, UnderAnAddressSpaceLimit) {
  std::optional<std::string> failures = inPrivateTmp([] { return runCases(Limit::AddressSpace); });
  SKIP_WITHOUT_NAMESPACE(failures);
  if (failures->starts_with("skip: ")) GTEST_SKIP() << failures->substr(6);
  EXPECT_EQ(*failures, "");
}
#endif

TEST(DeepNesting, WhereNoThreadCanBeMade) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  std::optional<std::string> failures = inPrivateTmp([] { return runCases(Limit::Threads); });
  SKIP_WITHOUT_NAMESPACE(failures);
  if (failures->starts_with("skip: ")) GTEST_SKIP() << failures->substr(6);
  EXPECT_EQ(*failures, "");
}

}  // namespace
