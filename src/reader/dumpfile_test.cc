#include "reader/dumpfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <functional>
#include <utility>

#include "gosyntax/arena.h"
#include "gosyntax/dump.h"
#include "gosyntax/errors.h"
#include "gosyntax/parser.h"
#include "helpers.h"

namespace {

using namespace gosyntax;
using helpers::fs::path;
using helpers::slurp;
using helpers::spit;

TEST(DumpPath, EnvironmentWhenSetAndNotEmpty) {
  const char* saved = getenv("STUBSMITH_AST");
  std::string keep = saved ? saved : "";
  unsetenv("STUBSMITH_AST");
  EXPECT_EQ(dumpPath(), "/tmp/ast");
  setenv("STUBSMITH_AST", "", 1);
  EXPECT_EQ(dumpPath(), "/tmp/ast");
  setenv("STUBSMITH_AST", "rel/dump", 1);
  EXPECT_EQ(dumpPath(), "rel/dump");
  if (saved) setenv("STUBSMITH_AST", keep.c_str(), 1); else unsetenv("STUBSMITH_AST");
}

// Only the base name counts, and only the names of Go source and module
// files; which paths are refused for it, the whole runs show.
TEST(OpenDumpFile, GoFileNames) {
  for (const char* name : {"x.GO", "x.go.bak", "go.mod.old", "x.go/.", "x.go/ast", "gomod", "x_go", "/"}) {
    EXPECT_FALSE(goFileName(name)) << name;
  }
  for (const char* name : {"/a.go", ".go", "go.mod", "go.sum", "go.work", "go.work.sum", "x.go/", "x.go//"}) {
    EXPECT_TRUE(goFileName(name)) << name;
  }
}

// Every step before the first byte is written can stop the run, with the
// step named: here a file of the process's own that refuses a change of
// mode, whose content a write would change.
TEST(OpenDumpFile, FileThatRefusesItsModeIsNotWritten) {
  std::string comm = slurp("/proc/self/comm").value_or("");
  if (comm.empty()) GTEST_SKIP() << "no /proc here";
  std::string err;
  EXPECT_EQ(openDumpFile("/proc/self/comm", &err), -1);
  EXPECT_EQ(err, "chmod /proc/self/comm: operation not permitted");
  EXPECT_EQ(slurp("/proc/self/comm"), comm);
}

TEST(OpenDumpFile, MissingDirectoryIsReported) {
  helpers::TempDir tmp;
  const path ast = tmp.path() / "no/ast";
  std::string err;
  EXPECT_EQ(openDumpFile(ast, &err), -1);
  EXPECT_EQ(err, "open " + ast.string() + ": no such file or directory");
}

/// A parsed file; the tree refers to the source, which it keeps.
struct Tree {
  std::string src;
  FileSet fset;
  Arena arena;
  File* file = nullptr;
  explicit Tree(std::string text) : src(std::move(text)) {
    ErrorList errors;
    file = parse_file(fset, "x.go", src, 0, arena, errors);
  }
  /// The dump as dump_tree writes it into a fresh file, of a tree parsed
  /// anew (a tree is dumped once).
  std::string dump(const path& dir) const {
    const path p = dir / "fresh";
    int fd = open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    Tree fresh(src);
    dump_tree(fd, fresh.fset, fresh.file);
    close(fd);
    return slurp(p).value();
  }
};

// A new file and a longer earlier one of its owner that anyone may write
// are, once opened, empty, readable by the owner alone whatever the
// file-creation mask, and locked; the dump fills the file exactly and gives
// up the lock when complete.
TEST(WriteDumpFile, OwnerOnlyAndLockedUntilComplete) {
  for (bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "earlier file" : "new file");
    // A tree is dumped once: each round has one of its own.
    Tree tree("package p\n\ntype Server interface{ A(x int) error }\n");
    helpers::TempDir tmp;
    const path ast = tmp.path() / "ast";
    mode_t mask = umask(0);
    if (earlier) spit(ast, std::string(1 << 20, 'x'));
    std::string err;
    int fd = openDumpFile(ast, &err);
    umask(mask);
    ASSERT_GE(fd, 0) << err;
    EXPECT_EQ(helpers::describe(ast), "file own, 1 link(s), mode 0600: ");
    int other = open(ast.c_str(), O_RDONLY);
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);
    EXPECT_EQ(writeDumpFile(fd, tree.fset, tree.file), 0);
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(slurp(ast), tree.dump(tmp.path()));
    close(other);
    close(fd);
  }
}

// A write that fails (here past a file size limit) empties the file and
// returns the reason.
TEST(WriteDumpFile, FailedWriteEmptiesTheFile) {
  helpers::TempDir tmp;
  std::string src = "package p\n\ntype Server interface {\n";
  for (int i = 0; i < 500; ++i) src += "\tMethod" + std::to_string(i) + "(x int) error\n";
  Tree tree(src + "}\n");
  const path ast = tmp.path() / "ast";
  spit(ast, std::string(100, 'x'));
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit r{16384, 16384};
    setrlimit(RLIMIT_FSIZE, &r);
    std::string err;
    int fd = openDumpFile(ast, &err);
    _exit(fd < 0 ? 255 : writeDumpFile(fd, tree.fset, tree.file));
  }
  int st = 0;
  waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), EFBIG);
  EXPECT_EQ(slurp(ast), "");
  EXPECT_GT(tree.dump(tmp.path()).size(), size_t{16384});
}

}  // namespace
