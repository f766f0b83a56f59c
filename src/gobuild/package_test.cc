#include "gobuild/package.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "gobuild/pkgdir.h"
#include "gosyntax/source.h"
#include "helpers.h"

namespace gobuild {
namespace {

using namespace helpers;

TEST(SuggestedName, LastElementAsAnIdentifier) {
  const std::pair<const char*, const char*> names[] = {
      {"context", "context"}, {"a/b/v2", "b"}, {"a/v2", "a"},   {"v2", "v2"},  {"a/v1x", "v1x"},
      {"a/go-x", "x"},        {"a/gox", "gox"}, {"a/x.y", "x"}, {"a/x-y", "x"}, {"a/ünï", "ünï"},
      {"a/go-", ""},
  };
  for (const auto& [path, want] : names) EXPECT_EQ(suggestedName(path), want) << path;
}

// Every place a type spec can name the type passes; uses of it mostly not.
TEST(MayDeclare, WhereATypeSpecCanStand) {
  for (const char* text : {"type Conn interface", "type\tConn int", "type\n\tConn int", "type (\n\tA int\n\tConn int\n)",
                           "type (Conn int)", "type (A int; Conn int)", "type /* c */ Conn int", "Conn int",
                           "type X[T any] struct{}; type Conn = X[int]", "type Conn[T any] int",
                           "type Conn /* c */ int", "type Conn\t\r*int"}) {
    EXPECT_TRUE(mayDeclare(text, "Conn")) << text;
  }
  for (const char* text : {"type Conns interface", "type xConn interface", "type _Conn int; Conn2",
                           "type éConn int", "func f(c Conn) {}", "var x = net.Conn(nil)", "x := []Conn{}",
                           "atype Conn", "anything", "func f(Conn)", "// Conn is", "type T struct { f(Conn) }",
                           "\ttype r struct {\n\t\tConn\n\t\terror\n\t}", "type Conn", "x(\nConn)",
                           "x{\nConn: c}", "x(\nConn, y)", "f(\nConn.Read)", "{ Conn }", "type (\n\tConn;"}) {
    EXPECT_FALSE(mayDeclare(text, "Conn")) << text;
  }
  EXPECT_FALSE(mayDeclare("type  int", ""));
}

// The first declaration in file order among the files go build compiles;
// tests, files left out for the target and files that do not parse are
// passed over, and so are files of another package when one is named.
TEST(Package, FindsTheFirstDeclarationOfCompiledFiles) {
  TempDir tmp;
  spit(tmp.path() / "a_test.go", "package p\ntype T struct{ InTest int }\n");
  spit(tmp.path() / "b.go", "package p\ntype T struct{ B int }\n");
  spit(tmp.path() / "a.go", "package p\nfunc f() { type T int }\ntype U int\n");
  spit(tmp.path() / "a_windows.go", "package p\ntype T struct{ Windows int }\n");
  spit(tmp.path() / "0.go", "package p\ntype T struct{ broken\n");
  spit(tmp.path() / "c.go", "package p\ntype (\n\tV int\n\tT float64\n)\n");
  spit(tmp.path() / "1.go", "package other\ntype V string\n");
  spit(tmp.path() / "_x.go", "package p\ntype V bool\n");
  BuildContext target = build_context("linux", "amd64", nullptr, nullptr);
  Package pkg(tmp.path().string(), target);
  TypeDecl t = pkg.findType("T");
  ASSERT_NE(t.spec, nullptr);
  EXPECT_EQ(*t.path, (tmp.path() / "b.go").string());
  EXPECT_EQ(t.spec->Type->kind, gosyntax::NodeKind::StructType);
  EXPECT_EQ(*pkg.findType("V").path, (tmp.path() / "1.go").string());
  EXPECT_EQ(pkg.findType("W").spec, nullptr);
  EXPECT_EQ(pkg.findType("f").spec, nullptr);

  Package only(tmp.path().string(), target, "p");
  EXPECT_EQ(*only.findType("V").path, (tmp.path() / "c.go").string());
}

// A file too large to read whole is passed over by lookups, and only its
// start is read: its head still makes the directory a package.
TEST(Package, PassesOverAFileTooLargeToRead) {
  TempDir tmp;
  spit(tmp.path() / "a.go", "package p\ntype T int\n");
  const std::filesystem::path big = tmp.path() / "b.go";
  spit(big, "package p\ntype U int\n");
  ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(gosyntax::kMaxFileSize) + 1), 0);  // sparse
  BuildContext target = build_context("linux", "amd64", nullptr, nullptr);
  EXPECT_TRUE(isPackageDir(target, tmp.path().string()));
  Package pkg(tmp.path().string(), target);
  EXPECT_NE(pkg.findType("T").spec, nullptr);
  EXPECT_EQ(pkg.findType("U").spec, nullptr);
}

}  // namespace
}  // namespace gobuild
