/*
 * Tests clean_path against a table of lexical path cleanings, and parse_dir against real
 * directories built per test. The ParseDir fixture makes a fresh directory under /tmp in SetUp and
 * removes it in TearDown. put writes a file, creating any parent directories. parse runs parse_dir
 * and renders the package table as one line per package with its file names, or as "error: "
 * followed by the error text. The tests cover which files count and in what order, how file names
 * are built from the given directory, error wording, which failure wins, special files and
 * dangling links.
 */
#include "gosyntax/parsedir.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "gosyntax/parser.h"

namespace gosyntax {
namespace {

namespace fs = std::filesystem;

TEST(CleanPath, MatchesGoLexicalCleaning) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "."},
      {"abc", "abc"},
      {"abc/def", "abc/def"},
      {".", "."},
      {"..", ".."},
      {"../..", "../.."},
      {"../../abc", "../../abc"},
      {"/abc", "/abc"},
      {"/", "/"},
      {"abc/", "abc"},
      {"a/b/c/", "a/b/c"},
      {"../../abc/", "../../abc"},
      {"abc//def//ghi", "abc/def/ghi"},
      {"//abc", "/abc"},
      {"///abc", "/abc"},
      {"//abc//", "/abc"},
      {"abc//", "abc"},
      {"abc/./def", "abc/def"},
      {"/./abc/def", "/abc/def"},
      {"abc/.", "abc"},
      {"./abc", "abc"},
      {"abc/def/ghi/../jkl", "abc/def/jkl"},
      {"abc/def/../ghi/../jkl", "abc/jkl"},
      {"abc/def/..", "abc"},
      {"abc/def/../..", "."},
      {"/abc/def/../..", "/"},
      {"abc/def/../../..", ".."},
      {"/abc/def/../../..", "/"},
      {"abc/def/../../../ghi/jkl/../../../mno", "../../mno"},
      {"/../abc", "/abc"},
      {"/../../abc/..", "/"},
      {"abc/./../def", "def"},
      {"abc//./../def", "def"},
      {"abc/../../././../def", "../../def"},
      {"impl/a.go", "impl/a.go"},
      {"./impl/a.go", "impl/a.go"},
      {"impl/../impl/a.go", "impl/a.go"},
      {"./a.go", "a.go"},
      {"../x/a.go", "../x/a.go"},
      {"/abs//x/../y/a.go", "/abs/y/a.go"},
      {"impl/.go", "impl/.go"},
      {"impl/..go", "impl/..go"},
  };
  // The input is streamed with each failure so a mismatch names the case that broke.
  for (const auto& [in, want] : cases) EXPECT_EQ(clean_path(in), want) << "in: " << in;
}

class ParseDir : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX suffix in place, so the template must be a writable array rather
    // than a string literal.
    char tmpl[] = "/tmp/parsedir-test-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void put(const std::string& name, const std::string& text) {
    fs::create_directories((dir_ / name).parent_path());
    // The temporary stream flushes and closes at the end of this statement, so the file is
    // complete before parse reads it.
    std::ofstream(dir_ / name) << text;
  }
  /// "pkg: file file ..." per package, or the error text.
  std::string parse(const std::string& dir) {
    FileSet fset;
    PackageTable table;
    std::string err;
    if (!parse_dir(fset, dir, 0, &table, &err)) return "error: " + err;
    std::string out;
    // Lines come out in the table's iteration order, which the expected strings require to be
    // sorted by package name.
    for (const auto& [pkg, files] : table.packages) {
      out += pkg + ":";
      for (const DirFile& f : files) out += " " + f.name;
      out += "\n";
    }
    return out;
  }
  fs::path dir_;
};

// Only names ending in lowercase ".go" are read: x.GO and README would fail to parse, and sub/ is
// not descended into. Names sort bytewise, so ".go" precedes "B.go", and a bare ".go" still counts
// as a Go file.
TEST_F(ParseDir, GroupsByPackageInNameOrder) {
  put("b.go", "package p\n");
  put("a.go", "package p\n");
  put("B.go", "package q\n");
  put("c_test.go", "package p_test\n");
  put(".go", "package q\n");
  put("x.GO", "not go at all {\n");
  put("README", "not go at all {\n");
  put("sub/d.go", "package p\n");
  std::string d = dir_.string();
  EXPECT_EQ(parse(d), "p: " + d + "/a.go " + d + "/b.go\n" +  //
                          "p_test: " + d + "/c_test.go\n" +     //
                          "q: " + d + "/.go " + d + "/B.go\n");
  // A doubled slash, "sub/.." and "./" are cleaned away, so the output matches the plain directory
  // exactly.
  EXPECT_EQ(parse(d + "//sub/.././"), parse(d));
}

TEST_F(ParseDir, NamesFilesByTheCleanedDirectory) {
  put("impl/a.go", "package lspimpl\n");
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  // File names join the cleaned directory as given, so a relative directory yields relative names
  // and "." yields a bare "a.go".
  EXPECT_EQ(parse("impl"), "lspimpl: impl/a.go\n");
  EXPECT_EQ(parse("./impl/"), "lspimpl: impl/a.go\n");
  EXPECT_EQ(parse("impl/../impl"), "lspimpl: impl/a.go\n");
  ASSERT_EQ(chdir("impl"), 0);
  EXPECT_EQ(parse("."), "lspimpl: a.go\n");
  EXPECT_EQ(parse("../impl"), "lspimpl: ../impl/a.go\n");
  // Leaves the working directory before TearDown deletes the temporary tree, so later tests do not
  // run inside a removed directory.
  ASSERT_EQ(chdir("/"), 0);
}

TEST_F(ParseDir, ReportsFailuresInGoWording) {
  std::string d = dir_.string();
  EXPECT_EQ(parse(d + "/nope"), "error: open " + d + "/nope: no such file or directory");
  put("file", "");
  // A regular file given as the directory fails at fdopendir, and that message carries no path.
  EXPECT_EQ(parse(d + "/file"), "error: fdopendir: not a directory");
  put("x.go/a.go", "package p\n");
  // A directory named x.go is treated as a source file, and reading it fails.
  EXPECT_EQ(parse(d), "error: read " + d + "/x.go: is a directory");
}

TEST_F(ParseDir, FirstFailingFileInNameOrderWins) {
  put("b.go", "package p\nfunc (\n");
  put("a.go", "package p\nvar = 1\nvar = 2\n");
  put("0.go", "package p\n");
  std::string d = dir_.string();
  // a.go's "var = 1" fails at column 5, then "var = 2" adds one more error. a.go sorts before
  // b.go, so its first error plus the count of the rest is reported, and b.go's failure is not.
  EXPECT_EQ(parse(d + "/"), "error: " + d + "/a.go:2:5: expected 'IDENT', found '=' (and 1 more errors)");
}

// A FIFO, a socket or a device named *.go, directly or through a link, is
// refused unread: opening it for reading could block the run.
TEST_F(ParseDir, SpecialFilesAreRefusedWithoutBlocking) {
  // Unhandled, SIGALRM terminates the process, so a read that blocks ends the run instead of
  // hanging it.
  alarm(20);  // a regression blocks: end it as a failure
  put("a.go", "package p\n");
  const fs::path fifo = dir_ / "fifo", sock = dir_ / "sock", x = dir_ / "x.go";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // sun_path needs room for a terminating NUL; the copy writes at most size-1 bytes into the
  // zero-filled addr.
  ASSERT_LT(sock.string().size(), sizeof addr.sun_path);
  sock.string().copy(addr.sun_path, sizeof addr.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const std::string d = dir_.string(), want = "error: read " + d + "/x.go: not a regular file";
  // Each special file is moved to x.go and then moved back, so the later loop can still link to it
  // under its own name.
  for (const fs::path& special : {fifo, sock}) {
    fs::rename(special, x);
    EXPECT_EQ(parse(d), want) << special;
    fs::rename(x, special);
  }
  // Links to the FIFO, the socket and two character devices must all be refused with the same
  // message.
  for (const fs::path& target : {fifo, sock, fs::path("/dev/zero"), fs::path("/dev/null")}) {
    fs::create_symlink(target, x);
    EXPECT_EQ(parse(d), want) << target;
    fs::remove(x);
  }
  // Named as the directory itself.
  EXPECT_EQ(parse(fifo.string()), "error: fdopendir: not a directory");
  close(fd);
  // Cancels the pending alarm once the test has passed the blocking risks.
  alarm(0);
}

TEST_F(ParseDir, DanglingLinkFailsToOpen) {
  put("a.go", "package p\n");
  // The relative target resolves inside the test directory, where nothing named "nowhere" exists.
  fs::create_symlink("nowhere", dir_ / "b.go");
  std::string d = dir_.string();
  EXPECT_EQ(parse(d), "error: open " + d + "/b.go: no such file or directory");
}

}  // namespace
}  // namespace gosyntax
