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

/// What stands at p: its kind, link count, mode and content or target.
std::string describe(const path& p) {
  struct stat st;
  if (lstat(p.c_str(), &st) != 0) return "nothing";
  if (S_ISLNK(st.st_mode)) return "link to " + helpers::fs::read_symlink(p).string();
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? "directory" : "special";
  char mode[8];
  snprintf(mode, sizeof mode, "%04o", st.st_mode & 07777);
  return std::to_string(st.st_nlink) + " link(s), mode " + mode + ": " + slurp(p).value_or("?");
}

// The path is refused as it stands before the open, and nothing there
// changes: neither what stands at it nor what a link there leads to.
TEST(OpenDumpFile, RefusesAllButOwnRegularFileOfOneLink) {
  struct Case {
    const char* name;
    std::function<void(const path& ast, const path& other)> plant;
    std::string message;  // after "open <path>: "
    std::string after;    // what stands at the path and at other afterwards
  } cases[] = {
      {"link to a file",
       [](const path& ast, const path& other) {
         spit(other, "precious\n");
         helpers::fs::create_symlink(other, ast);
       },
       "too many levels of symbolic links", "link to OTHER|1 link(s), mode 0644: precious\n"},
      {"dangling link", [](const path& ast, const path& other) { helpers::fs::create_symlink(other, ast); },
       "too many levels of symbolic links", "link to OTHER|nothing"},
      {"hard link",
       [](const path& ast, const path& other) {
         spit(other, "precious\n");
         helpers::fs::create_hard_link(other, ast);
       },
       "has more than one link", "2 link(s), mode 0644: precious\n|2 link(s), mode 0644: precious\n"},
      {"directory", [](const path& ast, const path&) { helpers::fs::create_directory(ast); }, "is a directory",
       "directory|nothing"},
      {"fifo", [](const path& ast, const path&) { mkfifo(ast.c_str(), 0644); }, "not a regular file",
       "special|nothing"},
      {"socket", [](const path& ast, const path&) { ASSERT_TRUE(helpers::bindSocket(ast)); }, "not a regular file",
       "special|nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    helpers::TempDir tmp;
    const path ast = tmp.path() / "ast", other = tmp.path() / "other";
    mode_t mask = umask(022);
    c.plant(ast, other);
    umask(mask);
    std::string err;
    EXPECT_EQ(openDumpFile(ast, &err), -1);
    EXPECT_EQ(err, "open " + ast.string() + ": " + c.message);
    std::string after = describe(ast) + "|" + describe(other);
    helpers::replaceAll(after, other.string(), "OTHER");
    EXPECT_EQ(after, c.after);
  }
}

// A Go source or module file is refused by its name alone, before anything
// is opened: whatever stands there (nothing, a file, a link, a directory)
// is left as it was, and a missing directory on the way is not reported.
TEST(OpenDumpFile, GoSourceAndModuleFilesAreRefusedByName) {
  helpers::TempDir tmp;
  const path dir = tmp.path();
  spit(dir / "server.go", "package api\n");
  spit(dir / "go.mod", "module m\n");
  helpers::fs::create_symlink("nowhere", dir / "link.go");
  helpers::fs::create_directory(dir / "sub.go");
  for (const char* name : {"server.go", "go.mod", "link.go", "sub.go", "new.go", ".go", "go.sum", "go.work",
                           "go.work.sum", "server.go/", "server.go//", "missing/x.go", "missing/go.mod/"}) {
    SCOPED_TRACE(name);
    const std::string p = (dir / name).string();
    std::string err;
    EXPECT_EQ(openDumpFile(p, &err), -1);
    EXPECT_EQ(err, "open " + p + ": is a Go source or module file");
  }
  EXPECT_EQ(describe(dir / "server.go"), "1 link(s), mode 0644: package api\n");
  EXPECT_EQ(describe(dir / "go.mod"), "1 link(s), mode 0644: module m\n");
  EXPECT_EQ(describe(dir / "link.go"), "link to nowhere");
  EXPECT_EQ(describe(dir / "new.go"), "nothing");
  // Only the base name counts, and only these names.
  for (const char* name : {"x.GO", "x.go.bak", "go.mod.old", "x.go/.", "x.go/ast", "gomod", "x_go"}) {
    EXPECT_FALSE(goFileName(name)) << name;
  }
  EXPECT_TRUE(goFileName("/a.go"));
  EXPECT_FALSE(goFileName("/"));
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

TEST(OpenDumpFile, AnotherUsersFileIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
  helpers::TempDir tmp;
  const path ast = tmp.path() / "ast";
  spit(ast, "theirs\n");
  ASSERT_EQ(chown(ast.c_str(), 65534, 65534), 0);
  std::string err;
  EXPECT_EQ(openDumpFile(ast, &err), -1);
  EXPECT_EQ(err, "open " + ast.string() + ": owned by another user");
  EXPECT_EQ(slurp(ast), "theirs\n");
}

TEST(OpenDumpFile, MissingDirectoryIsReported) {
  helpers::TempDir tmp;
  const path ast = tmp.path() / "no/ast";
  std::string err;
  EXPECT_EQ(openDumpFile(ast, &err), -1);
  EXPECT_EQ(err, "open " + ast.string() + ": no such file or directory");
}

// A new file and an existing one of its owner are both readable by the
// owner alone, whatever the file-creation mask, and empty once opened.
TEST(OpenDumpFile, ModeIsOwnerOnly) {
  for (bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "existing" : "new");
    helpers::TempDir tmp;
    const path ast = tmp.path() / "ast";
    mode_t mask = umask(0);
    if (existing) spit(ast, "earlier\n");
    std::string err;
    int fd = openDumpFile(ast, &err);
    umask(mask);
    ASSERT_GE(fd, 0) << err;
    EXPECT_EQ(describe(ast), "1 link(s), mode 0600: ");
    close(fd);
  }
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

// The dump replaces a longer earlier file exactly, holds the lock while it
// is written, and gives it up when complete.
TEST(WriteDumpFile, ReplacesEarlierFileUnderTheLock) {
  helpers::TempDir tmp;
  Tree tree("package p\n\ntype Server interface{ A(x int) error }\n");
  const path ast = tmp.path() / "ast";
  spit(ast, std::string(1 << 20, 'x'));
  std::string err;
  int fd = openDumpFile(ast, &err);
  ASSERT_GE(fd, 0) << err;
  int other = open(ast.c_str(), O_RDONLY);
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), -1);
  EXPECT_EQ(errno, EWOULDBLOCK);
  EXPECT_EQ(writeDumpFile(fd, tree.fset, tree.file), 0);
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(slurp(ast), tree.dump(tmp.path()));
  close(other);
  close(fd);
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
