#include "gobuild/package.h"

#include <gtest/gtest.h>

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

TEST(HoldsWord, OnlyWholeWords) {
  EXPECT_TRUE(holdsWord("type Conn interface", "Conn"));
  EXPECT_TRUE(holdsWord("Conn", "Conn"));
  EXPECT_TRUE(holdsWord("x(Conn)", "Conn"));
  EXPECT_FALSE(holdsWord("type Conns interface", "Conn"));
  EXPECT_FALSE(holdsWord("type xConn interface", "Conn"));
  EXPECT_FALSE(holdsWord("type _Conn int; Conn2", "Conn"));
  EXPECT_FALSE(holdsWord("type éConn int", "Conn"));
  EXPECT_FALSE(holdsWord("anything", ""));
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
  gosyntax::BuildContext target = gosyntax::build_context("linux", "amd64", nullptr, nullptr);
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

}  // namespace
}  // namespace gobuild
