/*
 * Tests the Go parser by running parse_file on sources and checking its error text, error counts
 * and tree shapes. Each test fills a Parsed holder through parse, then reads either the joined
 * error text or the nodes reached from the returned File. Fixture tests pair each NAME.go with
 * NAME.err, or split one table file into cases. Other tests use repeat to build deep nesting and
 * check where the nesting limit is reported and how that error interacts with earlier ones.
 */
#include "gosyntax/parser.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gosyntax/dump.h"
#include "gosyntax/stack.h"
#include "helpers.h"

namespace gosyntax {
namespace {

// Holds everything parse_file is given, so the tree, its positions and its errors can be inspected
// together for as long as the holder lives.
struct Parsed {
  FileSet fset;
  Arena arena;
  ErrorList errors;
  File* file = nullptr;
  // An empty list reads "ok", the same convention as the fixtures; otherwise only the first error
  // is shown, with a count of the rest, e.g. "x.go:2:11: expected ';', found b (and 1 more
  // errors)".
  std::string text() const { return errors.empty() ? "ok" : errors.text(); }
};

// Parses on a large stack, as the program does.
void parse(Parsed& p, std::string_view name, std::string_view src, unsigned mode = 0) {
  // The nesting tests go up to a million levels, which a recursive descent parser could not
  // survive on a default thread stack.
  run_with_large_stack(
      [&] { p.file = parse_file(p.fset, name, src, mode, p.arena, p.errors); });
}

std::string parse_text(std::string_view src) {
  Parsed p;
  parse(p, "x.go", src);
  return p.text();
}

using helpers::slurp;

// Every fixture NAME.go under testdata/syntax has the reference's error text
// (or "ok") in NAME.err.
TEST(ParserTest, ErrorTextsMatchFixtures) {
  std::string dir = std::string(TESTDATA_DIR) + "/syntax";
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  ASSERT_NE(d, nullptr);
  // readdir also returns "." and ".." and any non-Go files; only names longer than ".go" that end
  // in it are kept.
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n.size() > 3 && n.compare(n.size() - 3, 3, ".go") == 0) names.push_back(n);
  }
  closedir(d);
  // readdir order is unspecified, so sorting keeps failure output stable between runs.
  std::sort(names.begin(), names.end());
  // Guards against a wrong or empty directory making the loop pass vacuously.
  ASSERT_GT(names.size(), 50u);
  for (const std::string& n : names) {
    // value() throws when the .err file is missing, which fails the test instead of comparing
    // against nothing.
    std::string want = slurp(dir + "/" + n.substr(0, n.size() - 3) + ".err").value();
    Parsed p;
    parse(p, n, slurp(dir + "/" + n).value());
    // The .err files end in a newline that text() does not produce.
    EXPECT_EQ(p.text() + "\n", want) << n;
  }
}

// testdata/syntax/generic_errors.txt is a table of cases: "=== NAME", the
// source of case.go, "--- want", then every error the reference reports, or
// "ok".
TEST(ParserTest, GenericErrorTableMatchesReference) {
  std::istringstream table(slurp(std::string(TESTDATA_DIR) + "/syntax/generic_errors.txt").value());
  struct Case {
    std::string name, src, want;
  };
  std::vector<Case> cases;
  // Points at the string now being filled; it stays null until the first header, so lines before
  // it are ignored. It is reset right after each push_back, so reallocation of cases cannot leave
  // it dangling.
  std::string* part = nullptr;
  for (std::string line; std::getline(table, line);) {
    if (line.rfind("=== ", 0) == 0) {
      cases.push_back({line.substr(4), "", ""});
      part = &cases.back().src;
    } else if (line == "--- want" && !cases.empty()) {
      part = &cases.back().want;
    } else if (part != nullptr) {
      *part += line + "\n";
    }
  }
  ASSERT_GT(cases.size(), 40u);
  for (const Case& c : cases) {
    Parsed p;
    parse(p, "case.go", c.src);
    std::string got;
    // Unlike text(), this lists every error, one per line, so the table checks all of them.
    for (const auto& e : p.errors.list) got += e.str() + "\n";
    if (got.empty()) got = "ok\n";
    EXPECT_EQ(got, c.want) << c.name;
  }
}

TEST(ParserTest, AllErrorsKeepsEveryErrorAndNeverStops) {
  std::string src = "package p\n";
  // Each line carries two errors, so 14 lines give the 28 that AllErrors must keep.
  for (int i = 0; i < 14; i++) src += "var _ = a b; var _ = c d\n";
  Parsed p;
  parse(p, "x.go", src, AllErrors);
  EXPECT_EQ(p.errors.size(), 28u);
  Parsed q;
  parse(q, "x.go", src);
  EXPECT_EQ(q.errors.size(), 11u);  // one per line, then it stops
}

std::string repeat(std::string_view s, int n) {
  std::string out;
  // Reserving up front avoids repeated regrowth for strings of hundreds of thousands of
  // characters.
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; i++) out += s;
  return out;
}

// The nesting limit counts what Go's parser counts: each operand level of
// an expression and each level of a type, but not literal values.
TEST(ParserTest, NestingLimitMatchesReference) {
  struct Case {
    std::function<std::string(int)> make;
    int n;
    std::string want;
  };
  auto parens = [](int n) { return "package p\nvar _ = " + repeat("(", n) + "x" + repeat(")", n) + "\n"; };
  auto stars = [](int n) { return "package p\nvar _ = " + repeat("*", n) + "x\n"; };
  auto ptypes = [](int n) { return "package p\nvar _ " + repeat("*", n) + "int\n"; };
  auto slices = [](int n) { return "package p\nvar _ " + repeat("[]", n) + "int\n"; };
  auto sums = [](int n) { return "package p\nvar _ = x" + repeat("+x", n) + "\n"; };
  auto index = [](int n) { return "package p\nvar _ = x" + repeat("[0]", n) + "\n"; };
  auto lits = [](int n) { return "package p\nvar _ = T" + repeat("{", n) + repeat("}", n) + "\n"; };
  auto instances = [](int n) { return "package p\nvar _ " + repeat("T[", n) + "int" + repeat("]", n) + "\n"; };
  auto constraints = [](int n) {
    return "package p\nfunc f[P " + repeat("T[", n) + "int" + repeat("]", n) + "]() {}\n";
  };
  // For ptypes with 100000, "var _ " takes columns 1 to 6 and the stars fill columns 7 to 100006,
  // so the error column 100007 is where the type after the last star starts. The 1000000 case
  // reports the same column, so parsing stops at the first level that goes too deep.
  const Case cases[] = {
      {parens, 5000, "ok"},
      {parens, 99998, "ok"},
      {parens, 99999, "x.go:2:100009: exceeded max nesting depth"},
      {parens, 1000000, "x.go:2:100009: exceeded max nesting depth"},
      {stars, 99998, "ok"},
      {stars, 99999, "x.go:2:100009: exceeded max nesting depth"},
      {ptypes, 99999, "ok"},
      {ptypes, 100000, "x.go:2:100007: exceeded max nesting depth"},
      {ptypes, 1000000, "x.go:2:100007: exceeded max nesting depth"},
      {slices, 100000, "x.go:2:200007: exceeded max nesting depth"},
      {sums, 200000, "x.go:2:200008: exceeded max nesting depth"},
      {index, 100000, "x.go:2:300003: exceeded max nesting depth"},
      {lits, 100000, "ok"},
      {instances, 99999, "ok"},
      {instances, 100000, "x.go:2:200007: exceeded max nesting depth"},
      {constraints, 99999, "ok"},
      {constraints, 100000, "x.go:2:200010: exceeded max nesting depth"},
      // Beyond the reference (which runs out of stack), but never a crash.
      {lits, 1000000, "x.go:2:100010: exceeded max nesting depth"},
  };
  // n is streamed so a failure shows which depth broke.
  for (const Case& c : cases) EXPECT_EQ(parse_text(c.make(c.n)), c.want) << c.n;
}

TEST(ParserTest, NestingErrorIsDroppedOnTheLineOfAnEarlierError) {
  // 100005 levels is past the depth where 99999 parens already fail.
  std::string deep = repeat("(", 100005) + "x" + repeat(")", 100005);
  EXPECT_EQ(parse_text("package p\nvar _ = f(a : " + deep + ")\n"),
            "x.go:2:13: missing ',' in argument list");
  EXPECT_EQ(parse_text("package p\nvar _ = a b\nvar _ = " + deep + "\n"),
            "x.go:2:11: expected ';', found b (and 1 more errors)");
}

TEST(ParserTest, IfElseChainsCountNesting) {
  // Each " else if" adds a level, so about 100000 links trip the limit exactly as nested parens
  // would.
  std::string src = "package p\nfunc f() { if x {}" + repeat(" else if x {}", 99997) + "}\n";
  EXPECT_EQ(parse_text(src), "x.go:2:1299978: exceeded max nesting depth");
}

TEST(ParserTest, TreeShapes) {
  Parsed p;
  parse(p,
        "x.go",
        "package p\n"
        "import (\n\tf \"fmt\"\n\t. \"os\"\n)\n"
        "func g(a, b int, c ...string) (x int) {\n"
        "\tfor range m {}\n"
        "\tfor k := range m {}\n"
        "\tfor {}\n"
        "\t_ = s[1:2:3]\n"
        "\tf.Println(c...)\n"
        "\t;\n"
        "}\n");
  // Asserted first so the casts below never walk a tree built during error recovery.
  ASSERT_EQ(p.text(), "ok");
  File* f = p.file;
  ASSERT_EQ(f->Imports.len, 2);
  EXPECT_EQ(f->Imports[0]->Name->Name, "f");
  EXPECT_EQ(f->Imports[1]->Name->Name, ".");
  // A plain import spec leaves EndPos unset.
  EXPECT_EQ(f->Imports[0]->EndPos, NoPos);
  ASSERT_EQ(f->Decls.len, 2);
  auto* fn = static_cast<FuncDecl*>(f->Decls.data[1]);
  ASSERT_EQ(fn->Type->Params->List_.len, 2);
  EXPECT_EQ(fn->Type->Params->List_[0]->Names.len, 2);
  EXPECT_EQ(fn->Type->Params->List_[1]->Type->kind, NodeKind::Ellipsis);
  List<Stmt> body = fn->Body->List_;
  ASSERT_EQ(body.len, 6);
  // The casts are unchecked, so kind is asserted before any field is read.
  auto* r0 = reinterpret_cast<RangeStmt*>(body.data[0]);
  ASSERT_EQ(r0->kind, NodeKind::RangeStmt);
  EXPECT_EQ(r0->Key, nullptr);
  // "for range m" has no key or assignment, so Tok stays ILLEGAL and TokPos stays NoPos.
  EXPECT_EQ(r0->Tok, Token::ILLEGAL);
  EXPECT_EQ(r0->TokPos, NoPos);
  auto* r1 = reinterpret_cast<RangeStmt*>(body.data[1]);
  EXPECT_EQ(r1->Tok, Token::DEFINE);
  EXPECT_NE(r1->Key, nullptr);
  EXPECT_EQ(r1->Value, nullptr);
  auto* loop = reinterpret_cast<ForStmt*>(body.data[2]);
  ASSERT_EQ(loop->kind, NodeKind::ForStmt);
  EXPECT_FALSE(loop->Body->List_.nonnil);  // nil, not empty
  auto* slice = static_cast<SliceExpr*>(reinterpret_cast<AssignStmt*>(body.data[3])->Rhs.data[0]);
  EXPECT_TRUE(slice->Slice3);
  auto* call = static_cast<CallExpr*>(reinterpret_cast<ExprStmt*>(body.data[4])->X);
  EXPECT_NE(call->Ellipsis, NoPos);
  auto* empty = reinterpret_cast<EmptyStmt*>(body.data[5]);
  ASSERT_EQ(empty->kind, NodeKind::EmptyStmt);
  // An explicit ";" gives an EmptyStmt that is not Implicit.
  EXPECT_FALSE(empty->Implicit);
}

TEST(ParserTest, CommentsAttachAsDocAndLineComments) {
  const char* src =
      "// Package p.\n"
      "package p\n"
      "\n"
      "// T is documented.\n"
      "type T struct {\n"
      "\t// A is a field.\n"
      "\tA int // line comment of A\n"
      "\n"
      "\tB int\n"
      "}\n"
      "\n"
      "/* detached */\n"
      "\n"
      "func F() {} // after F\n";
  Parsed p;
  // Comments are only collected and attached with ParseComments.
  parse(p, "x.go", src, ParseComments);
  ASSERT_EQ(p.text(), "ok");
  File* f = p.file;
  ASSERT_NE(f->Doc, nullptr);
  EXPECT_EQ(f->Doc->List_[0]->Text, "// Package p.");
  // Six comment groups: the package doc, T's doc, A's doc, A's line comment, the detached block
  // and the one after F.
  EXPECT_EQ(f->Comments.len, 6);
  auto* gd = static_cast<GenDecl*>(f->Decls.data[0]);
  ASSERT_NE(gd->Doc, nullptr);
  EXPECT_EQ(gd->Doc->List_[0]->Text, "// T is documented.");
  auto* st = static_cast<StructType*>(static_cast<TypeSpec*>(gd->Specs.data[0])->Type);
  Field* a = st->Fields->List_[0];
  ASSERT_NE(a->Doc, nullptr);
  EXPECT_EQ(a->Doc->List_[0]->Text, "// A is a field.");
  ASSERT_NE(a->Comment_, nullptr);
  EXPECT_EQ(a->Comment_->List_[0]->Text, "// line comment of A");
  // B is preceded by a blank line, so no doc group attaches to it.
  EXPECT_EQ(st->Fields->List_[1]->Doc, nullptr);
  auto* fn = static_cast<FuncDecl*>(f->Decls.data[1]);
  EXPECT_EQ(fn->Doc, nullptr);  // a blank line separates the comment

  Parsed q;
  parse(q, "x.go", src);
  // Without ParseComments the list stays nil, not merely empty.
  EXPECT_FALSE(q.file->Comments.nonnil);
  EXPECT_EQ(q.file->Doc, nullptr);
}

TEST(ParserTest, NodeEndsFollowGo) {
  Parsed p;
  // "package p\n" is ten bytes and "var v = " eight, so the 13-byte expression a.b[1] + f(x) spans
  // offsets 18 to 30.
  parse(p, "x.go", "package p\nvar v = a.b[1] + f(x)\n");
  auto* spec = static_cast<ValueSpec*>(static_cast<GenDecl*>(p.file->Decls.data[0])->Specs.data[0]);
  Node* e = spec->Values.data[0];
  // Base 1: offset 18 is "a", the expression ends before offset 31.
  EXPECT_EQ(node_pos(e), 1 + 18);
  EXPECT_EQ(node_end(e), 1 + 31);
}

}  // namespace
}  // namespace gosyntax
