// The generated file as the built binary leaves it, where a fixture project
// cannot say it: the mode of a created file, a FIFO, and the example module
// that the README shows.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers.h"

namespace {

using namespace helpers;

// A created output file gets 0666 less the process's file-creation mask.
TEST(Output, CreatedFileHonoursUmask) {
  TempDir tmp;
  fs::copy(TESTDATA_DIR "/projects/interface_without_methods/in", tmp.path() / "case",
           fs::copy_options::recursive);
  mode_t old = umask(027);
  RunResult r =
      runStubsmith({"-d", "api/server.go", "-u", "impl", "-o", "fresh.go"}, tmp.path() / "case");
  umask(old);
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat st;
  ASSERT_EQ(stat((tmp.path() / "case" / "fresh.go").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// -o naming a FIFO: with a reader the text goes to it whole, though it is
// more than a pipe holds; without one the run stops at once, where it would
// otherwise lose the text or wait forever.
TEST(Output, FifoGetsTheTextOnlyWithAReader) {
  TempDir tmp;
  const fs::path root = tmp.path() / "p";
  writeLargeProject(root);
  const std::vector<std::string> args = {"-d", "api/server.go", "-u", "impl", "-o", "out.go"};
  RunResult file = runStubsmith(args, root);
  ASSERT_EQ(file.status, 0) << file.err;
  const std::string want = slurp(root / "out.go").value();
  ASSERT_GT(want.size(), size_t{1} << 17);
  fs::remove(root / "out.go");
  ASSERT_EQ(mkfifo((root / "out.go").c_str(), 0644), 0);

  RunResult alone = runStubsmith(args, root);
  EXPECT_EQ(alone.status, 1);
  EXPECT_EQ(stripPrefixes(alone.err), "open out.go: no such device or address\n");

  // The reader: this process, reading until the run has ended and the FIFO is drained.
  int rd = open((root / "out.go").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(rd, 0);
  pid_t pid = startStubsmith(args, root, tmp.path() / "ast", -1);
  std::string got;
  int status = -1;
  for (char buf[65536];;) {
    ssize_t n = read(rd, buf, sizeof buf);
    if (n > 0) {
      got.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (status >= 0) break;  // ended before this read: all is read
    int st;
    if (waitpid(pid, &st, WNOHANG) == pid) status = exitStatus(st);
    else usleep(1000);
  }
  close(rd);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(got.size(), want.size());
  EXPECT_TRUE(got == want);
}

// The demo command (the example's //go:generate line, run in its lspimpl
// directory) reproduces the committed stubs.go, which the README shows.
TEST(Output, ExampleProjectReproducesCommittedStubs) {
  const fs::path example = TESTDATA_DIR "/../../examples/langserver";
  TempDir tmp;
  fs::copy(example, tmp.path() / "langserver", fs::copy_options::recursive);
  RunResult r = runStubsmith({"-d", "../internal/lsp/protocol/server.go", "-u", ".", "-o", "stubs.go"},
                             tmp.path() / "langserver/lspimpl");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string want = slurp(example / "lspimpl/stubs.go").value();
  EXPECT_EQ(slurp(tmp.path() / "langserver/lspimpl/stubs.go"), want);
  const std::string readme = slurp(TESTDATA_DIR "/../../README.md").value();
  const std::string intro = "writes `stubs.go`:\n\n```go\n";
  size_t at = readme.find(intro);
  ASSERT_NE(at, std::string::npos);
  at += intro.size();
  EXPECT_EQ(readme.substr(at, readme.find("```", at) - at), want);
}

// What no stub could implement, or what would not compile, stops the run
// with exit status 1 and leaves an existing output file as it was. The
// messages are the reference tool's.
TEST(Output, StopsWhereNoStubWouldBuild) {
  struct Stop {
    const char* decl;
    const char* msg;
    bool stdlib = false;  // reads the standard library, found through the go command on PATH
  };
  const Stop cases[] = {
      {"type Server[T any] interface{ Hover(T) error }",
       "Server has type parameters: generic interfaces are not supported"},
      {"type Server interface{ Hover() error; foo() }", "Server has the unexported method foo"},
      {"type Server interface{ Hover(x hidden) error }", "Hover uses hidden, which is not exported"},
      {"type Server interface{ Hover(x [n]int) error }", "Hover uses n, which is not exported"},
      {"type Server interface{ Hover(x yaml.Node) error }", "\"api/server.go\" imports no package yaml"},
      {"type Server interface{ Hover() error; *io.Closer }",
       "Server embeds *io.Closer: embedded interfaces are not supported"},
      {"type Server interface{ Hover() error; time.Duration }",
       "Server embeds time.Duration: time.Duration is not an interface", true},
      {"type Server interface{ atomic.Pointer[int] }",
       "Server embeds atomic.Pointer[int]: atomic.Pointer[int] is not an interface", true},
      {"type Server interface{ testing.TB }", "Server has the unexported method private", true},
      {"type Server interface{ fmt.Nope }", "no type Nope in \"fmt\"", true},
      // A result's zero value reads its package as an embedded name does.
      {"type Server interface{ Hover() (fmt.Nope, error) }", "no type Nope in \"fmt\"", true},
      {"type Server interface{ Hover() (x.Y, error) }",
       "cannot find package \"example.com/nowhere/x\" (x.Y in api/server.go)"},
      {"type Server interface{ x.Y }", "cannot find package \"example.com/nowhere/x\" (x.Y in api/server.go)"},
      {"type Server interface{ yaml.Node }", "\"api/server.go\" imports no package yaml"},
      {"type Server interface{ A }\ntype A interface{ B }\ntype B interface{ A }",
       "Server embeds A: embedded interfaces are not supported"},
      // Grouped names count one each, in the interface and in the implementation.
      {"type Server interface{ Rename(ctx context.Context, oldName, newName string) error }",
       "rename in impl/a.go declares 2 parameters, want 3"},
  };
  const bool go = haveGo();
  for (const auto& [decl, msg, stdlib] : cases) {
    if (stdlib && !go) continue;
    SCOPED_TRACE(decl);
    TempDir tmp;
    fs::create_directories(tmp.path() / "api");
    fs::create_directories(tmp.path() / "impl");
    spit(tmp.path() / "api/server.go",
         std::string("package protocol\n\nimport (\n\t\"context\"\n\t\"fmt\"\n\t\"io\"\n\t\"sync/atomic\"\n"
                     "\t\"testing\"\n\t\"time\"\n\n\t\"example.com/nowhere/x\"\n)\n\n") +
             decl + "\n");
    spit(tmp.path() / "impl/a.go",
         "package lspimpl\n\nfunc (s *Server) rename(ctx context.Context, names string) error { return nil }\n");
    spit(tmp.path() / "out.go", "kept\n");
    RunResult r = runStubsmith({"-d", "api/server.go", "-u", "impl", "-o", "out.go"}, tmp.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(stripPrefixes(r.err), std::string(msg) + "\n");
    EXPECT_EQ(slurp(tmp.path() / "out.go"), "kept\n");
  }
}

}  // namespace
