/*
 * Checks the order in which walk and walk_with offer nodes, using hand-built trees and one parsed
 * file. Each test records what the visitor receives, nullptr included, as a space-separated string
 * and compares it with the expected sequence; one test counts visits instead.
 */
#include "gosyntax/walk.h"

#include <gtest/gtest.h>

#include <string>

#include "gosyntax/arena.h"
#include "gosyntax/parser.h"

namespace gosyntax {
namespace {

// Gives an identifier's own name, nil for the end-of-children signal, and otherwise the described
// type name without its first five characters, which the expected strings show as bare names like
// ExprStmt.
std::string name_of(Node* n) {
  if (n == nullptr) return "nil";
  if (n->kind == NodeKind::Ident) return std::string(static_cast<Ident*>(n)->Name);
  return std::string(describe(n->kind).type_name + 5);
}

TEST(Walk, OrderSkippingAndNil) {
  Arena a;
  auto id = [&](std::string_view s) {
    Ident* i = a.make<Ident>();
    i->Name = s;
    return i;
  };
  // f(x, y) with an object on x that the walk must not follow.
  CallExpr* call = a.make<CallExpr>();
  call->Fun = id("f");
  Ident* x = id("x");
  x->Obj = a.make<Object>();
  Node** args = a.array<Node*>(2);
  args[0] = x;
  args[1] = id("y");
  call->Args = List<Expr>{args, 2, true};
  BinaryExpr* bin = a.make<BinaryExpr>();
  bin->X = call;
  bin->Y = id("z");
  ExprStmt* st = a.make<ExprStmt>();
  st->X = bin;

  std::string seen;
  walk(st, [&](Node* n) {
    seen += name_of(n) + " ";
    return true;
  });
  // Every entered node, leaves included, is closed by one nil: f, x and y each close at once, then
  // the call, the binary expression and the statement; x's object never appears.
  EXPECT_EQ(seen, "ExprStmt BinaryExpr CallExpr f nil x nil y nil nil z nil nil nil ");

  seen.clear();
  walk_with(st, [&](Node* n) {
    seen += name_of(n) + " ";
    // Refusing the call skips its children and also its closing nil, so only z and the two outer
    // closings follow.
    return n == nullptr || n->kind != NodeKind::CallExpr;
  });
  EXPECT_EQ(seen, "ExprStmt BinaryExpr CallExpr z nil nil nil ");
}

TEST(Walk, FileSkipsResolutionData) {
  Arena a;
  File* f = a.make<File>();
  Ident* name = a.make<Ident>();
  name->Name = "p";
  f->Name = name;
  Ident* u = a.make<Ident>();
  u->Name = "u";
  Node** un = a.array<Node*>(1);
  un[0] = u;
  f->Unresolved = List<Ident>{un, 1, true};
  // Unresolved and Scope_ are filled in so that the count shows the walk treats neither as a
  // child.
  f->Scope_ = a.make<Scope>();
  int count = 0;
  walk(f, [&](Node* n) {
    if (n != nullptr) ++count;
    return true;
  });
  EXPECT_EQ(count, 2);  // the file and its name only
}

// Type parameters and type argument lists are children like any other: the
// walk meets them where the source has them.
TEST(Walk, VisitsTypeParametersAndTypeArguments) {
  FileSet fset;
  Arena arena;
  ErrorList errors;
  File* f = parse_file(fset, "x.go",
                       "package p\n"
                       "func F[T any](x T) { G[T, int](x) }\n"
                       "type L[E ~int | ~uint] []E\n",
                       SkipObjectResolution, arena, errors);
  ASSERT_TRUE(errors.empty()) << errors.text();
  std::string seen;
  walk(f, [&](Node* n) {
    if (n != nullptr) seen += name_of(n) + " ";
    return true;
  });
  EXPECT_EQ(seen,
            "File p FuncDecl F FuncType FieldList Field T any FieldList Field x T "
            "BlockStmt ExprStmt CallExpr IndexListExpr G T int x "
            "GenDecl TypeSpec L FieldList Field E BinaryExpr UnaryExpr int UnaryExpr uint ArrayType E ");
}

}  // namespace
}  // namespace gosyntax
