#include "gosyntax/resolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gosyntax/arena.h"
#include "gosyntax/tree_builder_test.h"

#if __has_include("gosyntax/parser.h")
#include <unistd.h>

#include <cstdio>

#include "gosyntax/dump.h"
#include "gosyntax/parser.h"
#include "gosyntax/source.h"
#include "gosyntax/stack.h"
#include "helpers.h"
#define HAVE_PARSER 1
#endif

namespace gosyntax {
namespace {

using Build = TreeBuilder;

TEST(Resolve, PackageScopeForwardReferencesAndUnresolved) {
  Build b;
  Ident* use_g = b.id("g");
  Ident* use_int = b.id("int");
  Ident* blank = b.id("_");
  FuncDecl* f = b.func(b.id("f"), {b.use(use_g), b.use(use_int), b.use(blank)});
  FuncDecl* g = b.func(b.id("g"), {});
  FuncDecl* init = b.func(b.id("init"), {});
  File* file = b.file({f, g, init});
  ASSERT_TRUE(resolve_file(file, b.a));

  ASSERT_NE(file->Scope_, nullptr);
  EXPECT_EQ(file->Scope_->Outer, nullptr);
  ASSERT_EQ(file->Scope_->Objects.len, 2);  // init is never declared
  EXPECT_EQ(file->Scope_->Objects.data[0].key, "f");
  EXPECT_EQ(file->Scope_->Objects.data[1].key, "g");
  EXPECT_EQ(use_g->Obj, g->Name->Obj);  // used before its declaration
  EXPECT_EQ(use_g->Obj->Kind, ObjKind::Fun);
  EXPECT_EQ(use_g->Obj->Decl_, g);
  EXPECT_EQ(init->Name->Obj, nullptr);
  EXPECT_EQ(blank->Obj, nullptr);
  ASSERT_EQ(file->Unresolved.len, 1);
  EXPECT_EQ(file->Unresolved[0], use_int);
  EXPECT_TRUE(file->Unresolved.nonnil);
}

// Names are settled against the file scope once it is complete, in the
// order they were met, many more of them than fit in one block of the list
// that holds them meanwhile.
TEST(Resolve, ManyNamesSettledInOrder) {
  Build b;
  constexpr int kUses = 100000;
  std::vector<std::string> names(kUses);
  std::vector<Ident*> uses, missing;
  std::vector<Node*> body;
  for (int k = 0; k < kUses; ++k) {
    names[k] = k % 3 == 0 ? "g" : "u" + std::to_string(k);
    uses.push_back(b.id(names[k]));
    if (k % 3 != 0) missing.push_back(uses.back());
    body.push_back(b.use(uses.back()));
  }
  FuncDecl* f = b.func(b.id("f"), {});
  f->Body->List_.len = kUses;
  f->Body->List_.data = b.a.array<Node*>(kUses);
  std::copy(body.begin(), body.end(), f->Body->List_.data);
  FuncDecl* g = b.func(b.id("g"), {});
  File* file = b.file({f, g});
  ASSERT_TRUE(resolve_file(file, b.a));
  for (int k = 0; k < kUses; k += 3) ASSERT_EQ(uses[k]->Obj, g->Name->Obj) << k;
  ASSERT_EQ(file->Unresolved.len, static_cast<int32_t>(missing.size()));
  for (size_t i = 0; i < missing.size(); ++i) {
    ASSERT_EQ(file->Unresolved[static_cast<int32_t>(i)], missing[i]) << i;
    ASSERT_EQ(missing[i]->Obj, nullptr) << i;
  }
}

TEST(Resolve, UnresolvedStaysNilWhenNothingWasMissing) {
  Build b;
  Ident* use_g = b.id("g");
  File* file = b.file({b.func(b.id("f"), {b.use(use_g)}), b.func(b.id("g"), {})});
  ASSERT_TRUE(resolve_file(file, b.a));
  EXPECT_TRUE(file->Unresolved.nonnil);  // g was collected, then settled
  EXPECT_EQ(file->Unresolved.len, 0);

  Build c;
  File* empty = c.file({c.func(c.id("f"), {})});
  ASSERT_TRUE(resolve_file(empty, c.a));
  EXPECT_FALSE(empty->Unresolved.nonnil);
  EXPECT_TRUE(empty->Scope_->Objects.nonnil);
}

TEST(Resolve, RangeVariablesGetASynthesizedDeclaration) {
  Build b;
  Ident* k = b.id("k", 10);
  Ident* v = b.id("v", 12);
  Ident* xs = b.id("xs");
  RangeStmt* r = b.a.make<RangeStmt>();
  r->Key = k;
  r->Value = v;
  r->Tok = Token::DEFINE;
  r->TokPos = 14;
  r->X = xs;
  r->Body = b.a.make<BlockStmt>();
  Ident* use_k = b.id("k");
  r->Body->List_ = b.list<Stmt>({b.use(use_k)});
  File* file = b.file({b.func(b.id("f"), {r})});
  ASSERT_TRUE(resolve_file(file, b.a));

  ASSERT_NE(k->Obj, nullptr);
  EXPECT_EQ(use_k->Obj, k->Obj);
  ASSERT_EQ(k->Obj->Decl_->kind, NodeKind::AssignStmt);
  auto* as = static_cast<AssignStmt*>(k->Obj->Decl_);
  EXPECT_EQ(v->Obj->Decl_, as);
  ASSERT_EQ(as->Lhs.len, 2);
  EXPECT_EQ(as->Lhs.data[0], k);
  EXPECT_EQ(as->Lhs.data[1], v);
  EXPECT_EQ(as->TokPos, 14);
  EXPECT_EQ(as->Tok, Token::DEFINE);
  ASSERT_EQ(as->Rhs.len, 1);
  auto* rng = static_cast<UnaryExpr*>(as->Rhs.data[0]);
  EXPECT_EQ(rng->Op, Token::RANGE);
  EXPECT_EQ(rng->OpPos, NoPos);
  EXPECT_EQ(rng->X, xs);
}

TEST(Resolve, LabelsAreScopedPerFunctionBody) {
  Build b;
  auto labeled = [&](Ident* l, Node* s) {
    LabeledStmt* ls = b.a.make<LabeledStmt>();
    ls->Label = l;
    ls->Stmt_ = s;
    return ls;
  };
  auto branch = [&](Token t, Ident* l) {
    BranchStmt* br = b.a.make<BranchStmt>();
    br->Tok = t;
    br->Label = l;
    return br;
  };
  Ident* outer = b.id("L");
  Ident* jump_out = b.id("L");   // goto L inside a function literal: not found there
  Ident* jump_here = b.id("L");  // goto L in the function itself, before the label
  FuncLit* lit = b.a.make<FuncLit>();
  lit->Type = b.a.make<FuncType>();
  lit->Body = b.a.make<BlockStmt>();
  lit->Body->List_ = b.list<Stmt>({branch(Token::GOTO, jump_out)});
  FuncDecl* f = b.func(b.id("f"), {branch(Token::GOTO, jump_here), b.use(lit),
                                  labeled(outer, b.a.make<EmptyStmt>())});
  File* file = b.file({f});
  ASSERT_TRUE(resolve_file(file, b.a));
  ASSERT_NE(outer->Obj, nullptr);
  EXPECT_EQ(outer->Obj->Kind, ObjKind::Lbl);
  EXPECT_EQ(jump_here->Obj, outer->Obj);
  EXPECT_EQ(jump_out->Obj, nullptr);
  EXPECT_FALSE(file->Unresolved.nonnil);  // labels are never collected
}

TEST(Resolve, ScopesNestTooDeep) {
  // A function holds its own scope; nested blocks add one each. The file
  // scope counts as the first of at most 1000.
  for (int blocks : {998, 999}) {
    Build b;
    Node* inner = nullptr;
    for (int i = blocks; i >= 1; --i) {
      BlockStmt* s = b.a.make<BlockStmt>();
      s->Lbrace = 100 + i;
      s->List_ = inner ? b.list<Stmt>({inner}) : List<Stmt>{};
      inner = s;
    }
    File* file = b.file({b.func(b.id("f"), {inner})});
    Pos at = NoPos;
    bool ok = false;
    // As in a run: deep enough for a default stack in sanitizer builds.
    run_with_large_stack([&] { ok = resolve_file(file, b.a, &at); });
    EXPECT_EQ(ok, blocks == 998);
    if (!ok) {
      EXPECT_EQ(at, 100 + 999);
    }
  }
}

#ifdef HAVE_PARSER

/// Parses a fixture (with resolution) and compares our dump with the
/// reference's dump of the same file.
TEST(ResolveFixtures, DumpsMatchReference) {
  for (const char* name : {"small", "resolve", "scopes", "directives", "empty", "generic_decls",
                           "generic_exprs", "generic_ambiguity"}) {
    std::string dir = std::string(TESTDATA_DIR) + "/dump/";
    std::string go = name + std::string(".go");
    std::string src = helpers::slurp(dir + go).value();
    std::string want = helpers::slurp(dir + name + ".dump").value();
    // Also parsed with copies of the texts and resolved after the source
    // is gone (overwritten here, so that any view into it would show).
    for (bool copy : {false, true}) {
      std::string got;
      std::string text = src;
      run_with_large_stack([&] {
        FileSet fset;
        Arena arena;
        ErrorList errors;
        File* f;
        if (copy) {
          f = parse_file(fset, go, text, SkipObjectResolution | CopyTexts, arena, errors);
          text.assign(text.size(), '#');
          f = resolve_parsed(fset, f, arena, errors);
        } else {
          f = parse_file(fset, go, text, 0, arena, errors);
        }
        ASSERT_TRUE(errors.empty()) << errors.text();
        FILE* tmp = std::tmpfile();
        ASSERT_EQ(dump_tree(fileno(tmp), fset, f), 0);
        std::rewind(tmp);
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, tmp)) > 0) got.append(buf, n);
        std::fclose(tmp);
      });
      EXPECT_EQ(got, want) << name << (copy ? " with copied texts" : "");
    }
  }
}

/// Scopes nested past the limit fail the parse with the resolver's error,
/// also on top of syntax errors.
TEST(ResolveFixtures, ScopeDepthErrors) {
  struct Case {
    std::string src;
    std::string want;
  };
  auto nest = [](const std::string& open, const std::string& close, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += open;
    for (int i = 0; i < n; ++i) s += close;
    return s;
  };
  auto generic_group = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "A" + std::to_string(i) + "[T any] int\n";
    return s;
  };
  const Case cases[] = {
      {"package p\nfunc f() {" + nest("{", "}", 998) + "}\n", ""},
      {"package p\nfunc f() {" + nest("{", "}", 999) + "}\n",
       "deep.go:2:1009: exceeded max scope depth during object resolution"},
      {"package p\nvar x " + nest("func(", ")", 1200) + "\n",
       "deep.go:2:5002: exceeded max scope depth during object resolution"},
      // Each generic type of a group keeps its parameters' scope open to
      // the end of the group.
      {"package p\ntype (\n" + generic_group(999) + ")\n", ""},
      {"package p\ntype (\n" + generic_group(1000) + ")\n",
       "deep.go:1002:1: exceeded max scope depth during object resolution"},
      {"package p\nvar x = " + nest("func(){", "}", 1200) + "x\n",
       "deep.go:2:7002: exceeded max scope depth during object resolution (and 1 more errors)"},
  };
  for (const Case& c : cases) {
    std::string text;
    run_with_large_stack([&] {
      FileSet fset;
      Arena arena;
      ErrorList errors;
      parse_file(fset, "deep.go", c.src, 0, arena, errors);
      text = errors.text();
    });
    EXPECT_EQ(text, c.want);
  }
}

#endif

}  // namespace
}  // namespace gosyntax
