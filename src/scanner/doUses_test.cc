#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "flags.h"
#include "phases.h"
#include "registry.h"

namespace {

namespace fs = std::filesystem;

class DoUses : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/douses-test-XXXXXX";
    dir_ = mkdtemp(tmpl);
    use = dir_.string();
    out.clear();
    typ = "Server";
    types.clear();
    byname.clear();
    implPackage.clear();
  }
  void TearDown() override { fs::remove_all(dir_); }
  void put(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
  }
  Function* record(const std::string& internal) {
    Function* f = newFunction();
    f->Name = f->Internal = internal;
    types.push_back(f);
    byname[internal] = f;
    return f;
  }
  /// A record for the interface method name (exported, ASCII).
  Function* method(const std::string& name) {
    Function* f = record(std::string(1, static_cast<char>(name[0] - 'A' + 'a')) + name.substr(1));
    f->Name = name;
    return f;
  }
  std::string file(const std::string& name) { return use + "/" + name; }
  fs::path dir_;
};

TEST_F(DoUses, AttachesFileAndEveryParameterName) {
  Function* init = record("initialize");
  Function* rename = record("rename");
  Function* hover = record("hover");
  Function* exit = record("exit");
  Function* blank = record("blank");
  Function* shadowed = record("other");
  Function* missing = record("missing");
  Function* other = record("other");
  put("a.go",
      "package lspimpl\n"
      "func (s *Server) initialize(ctx context.Context, params *protocol.InitializeParams) error { return nil }\n"
      "func (*Server) rename(ctx context.Context, a, b string) error { return nil }\n"
      "func (x T) hover(context.Context, *protocol.HoverParams) {}\n"
      "func (T) blank(_ int, x int) {}\n"
      "func Missing() {}\n"
      "var missing = 1\n"
      "type unrelated int\n");
  put("b.go", "package lspimpl\nfunc (Server) exit() {}\nfunc (x *Other[T]) other(o int) {}\n");
  put("c.go", "package lspimpl_x\nfunc (Server) missing(m int) {}\n");
  doUses();
  EXPECT_EQ(init->Found, file("a.go"));
  EXPECT_EQ(init->paramnames, (std::vector<std::string>{"ctx", "params"}));
  EXPECT_EQ(rename->paramnames, (std::vector<std::string>{"ctx", "a", "b"}));
  EXPECT_EQ(hover->Found, file("a.go"));
  EXPECT_EQ(hover->paramnames, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(exit->Found, file("b.go"));
  EXPECT_TRUE(exit->paramnames.empty());
  EXPECT_EQ(blank->paramnames, (std::vector<std::string>{"_", "x"}));
  EXPECT_EQ(missing->Found, "");
  EXPECT_EQ(shadowed->Found, "");  // no longer in the index
  EXPECT_EQ(other->Found, file("b.go"));
  EXPECT_EQ(other->paramnames, std::vector<std::string>{"o"});
}

using DoUsesDeath = DoUses;

TEST_F(DoUsesDeath, SecondImplementationStopsNamingBothFilesInNameOrder) {
  record("initialize");
  put("b.go", "package lspimpl\nfunc (s *Server) initialize() {}\n");
  put("a.go", "package lspimpl\nfunc (o other) initialize() {}\n");
  EXPECT_EXIT(doUses(), testing::ExitedWithCode(1),
              ": found initialize in " + file("a.go") + " and " + file("b.go") + "\n$");
}

// A stub calls s.name(...): a function without a receiver neither
// implements a method nor makes a second implementation.
TEST_F(DoUses, PlainFunctionsNeverImplement) {
  Function* hover = record("hover");
  Function* exit = record("exit");
  put("a.go", "package lspimpl\nfunc hover(a int) {}\nfunc exit() {}\n");
  put("b.go", "package lspimpl\nfunc (s *Server) hover(b int) {}\n");
  put("c.go", "package lspimpl\nfunc hover(c int) {}\n");
  doUses();
  EXPECT_EQ(hover->Found, file("b.go"));
  EXPECT_EQ(hover->paramnames, std::vector<std::string>{"b"});
  EXPECT_EQ(exit->Found, "");
}

// An exported method declared on typ itself (any pointer, parentheses or
// type arguments around it), in any scanned file, marks every record of its
// name as written; one on another type, or an exported function, does not.
// Implementations are still attached and checked for duplicates.
TEST_F(DoUses, ExportedMethodsOnTheTypeMarkTheirRecords) {
  Function* ping = method("Ping");
  Function* pong = method("Pong");
  Function* wait = method("Wait");
  Function* twice1 = method("Twice");
  Function* twice2 = method("Twice");
  Function* exit = method("Exit");
  Function* hover = method("Hover");
  Function* open = method("Open");
  Function* close = method("Close");
  Function* save = method("Save");
  put("a.go",
      "package lspimpl\n"
      "func (s *Server) Ping() {}\n"
      "func (Server) Pong(x int) {}\n"
      "func (s *Server[T]) Wait() {}\n"
      "func (s Server[K, V]) Twice() {}\n"
      "func (s *Server) pong(a, b int) {}\n");
  put("b.go",
      "package lspimpl\n"
      "func (s (*Server)) Exit() {}\n"
      "func (o *Other) Hover() {}\n"
      "func (s *Server) hover() {}\n"
      "func Open() {}\n"
      "func (s *pkg.Server) Close() {}\n"
      "func (s []Server) Save() {}\n");
  put("c.go", "package other\nfunc (s *Server) Hover() {}\n");
  doUses();
  for (Function* f : {ping, pong, wait, twice1, twice2}) EXPECT_EQ(f->Written, file("a.go")) << f->Name;
  EXPECT_EQ(exit->Written, file("b.go"));
  for (Function* f : {hover, open, close, save}) EXPECT_EQ(f->Written, "") << f->Name;
  EXPECT_EQ(pong->Found, file("a.go"));
  EXPECT_EQ(hover->Found, file("b.go"));
}

// Package lspimpl when there is one, else the one package whose name does
// not end in _test; none or several stop the run.
TEST_F(DoUsesDeath, ChoosesTheImplementingPackage) {
  struct Case {
    std::vector<std::string> packages;  // of a.go, b.go, ...
    std::string want;                   // empty: the run stops
  };
  const Case cases[] = {
      {{"lspimpl", "other"}, "lspimpl"},
      {{"kvimpl"}, "kvimpl"},
      {{"kvimpl_test", "kvimpl"}, "kvimpl"},
      {{"lspimpl_test", "main"}, "main"},
      {{"kvimpl", "other"}, ""},
      {{"a_test", "b_test"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    std::string names;
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    types.clear();
    byname.clear();
    Function* hover = record("hover");
    for (size_t i = 0; i < c.packages.size(); ++i) {
      names += c.packages[i] + " ";
      std::string name(1, static_cast<char>('a' + i));
      put(name + ".go", "package " + c.packages[i] + "\nfunc (s *Server) hover(" + name + " int) {}\n");
    }
    if (c.want.empty()) {
      EXPECT_EXIT(doUses(), testing::ExitedWithCode(1), ": \"" + use + "\": no package lspimpl\n$") << names;
      continue;
    }
    doUses();
    EXPECT_EQ(implPackage, c.want) << names;
    // The chosen package's first file holds the implementation.
    auto first = std::find(c.packages.begin(), c.packages.end(), c.want) - c.packages.begin();
    EXPECT_EQ(hover->paramnames, std::vector<std::string>{std::string(1, static_cast<char>('a' + first))})
        << names;
  }
}

TEST_F(DoUsesDeath, ParseFailureIsQuotedDirectoryThenError) {
  put("a.go", "package lspimpl\n");
  put("z.go", "package other\nfunc (\n");
  EXPECT_EXIT(doUses(), testing::ExitedWithCode(1),
              ": \"" + use + "\":" + file("z.go") + ":2:.*\n$");
}

// Tests, files named with a leading "_" or "." and the file being
// regenerated (under any name that leads to it) are never parsed: their
// syntax errors and implementations do not count.
TEST_F(DoUses, SkipsWhatGoBuildLeavesOutAndTheOutputFile) {
  Function* exit = record("exit");
  put("a.go", "package lspimpl\nfunc (s *Server) exit() {}\n");
  for (const char* name : {"a_test.go", "_a.go", ".a.go", "stubs.go"})
    put(name, "package lspimpl\nfunc (s *Server) exit() {}\nfunc (\n");
  fs::create_symlink("nowhere", dir_ / ".#stubs.go");
  fs::create_symlink("stubs.go", dir_ / "link.go");
  fs::create_hard_link(dir_ / "stubs.go", dir_ / "hard.go");
  out = use + "/../" + dir_.filename().string() + "/link.go";
  doUses();
  EXPECT_EQ(exit->Found, file("a.go"));
}

// Only the files compiled for the target are parsed: those left out by
// their names or constraints may hold duplicates and syntax errors.
TEST_F(DoUses, ReadsOnlyWhatTheTargetCompiles) {
  const std::string broken = "func (\n";
  put("server.go", "package lspimpl\n");
  put("x_linux.go", "package lspimpl\nfunc (s *Server) exit(onLinux int) {}\n");
  put("x_windows.go", "package lspimpl\nfunc (s *Server) exit(onWindows int) {}\n");
  put("y_arm64.go", "package lspimpl\nfunc (s *Server) hover(onArm int) {}\n" + broken);
  put("z.go", "//go:build extra && !cgo\n\npackage lspimpl\nfunc (s *Server) hover(tagged int) {}\n");
  put("gen.go", "//go:build ignore\n\npackage main\n" + broken);
  struct Case {
    gobuild::BuildContext ctx;
    std::string exit, hover;  // the first parameter name of each, or empty
  };
  const Case cases[] = {
      {gobuild::build_context("linux", "amd64", nullptr, nullptr), "onLinux", ""},
      {gobuild::build_context("windows", "amd64", "0", "-tags=extra"), "onWindows", "tagged"},
      {gobuild::build_context("plan9", "amd64", "1", "-tags=extra"), "", ""},
  };
  const gobuild::BuildContext saved = target;
  for (const Case& c : cases) {
    types.clear();
    byname.clear();
    Function* exit = record("exit");
    Function* hover = record("hover");
    target = c.ctx;
    doUses();
    EXPECT_EQ(exit->paramnames, c.exit.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.exit});
    EXPECT_EQ(hover->paramnames, c.hover.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.hover});
  }
  target = saved;
}

}  // namespace
