// Small syntax trees built by hand, for the tests of the stages after the
// parser.
#pragma once

#include <initializer_list>
#include <string_view>

#include "gosyntax/arena.h"
#include "gosyntax/ast.h"

namespace gosyntax {

struct TreeBuilder {
  Ident* id(std::string_view name, Pos p = 1) {
    Ident* i = a.make<Ident>();
    i->Name = name;
    i->NamePos = p;
    return i;
  }
  /// A non-nil list of items.
  template <class T>
  List<T> list(std::initializer_list<Node*> items) {
    List<T> l;
    l.len = static_cast<int32_t>(items.size());
    l.data = a.array<Node*>(items.size());
    int k = 0;
    for (Node* n : items) l.data[k++] = n;
    l.nonnil = true;
    return l;
  }
  /// func name() { body }
  FuncDecl* func(Ident* name, std::initializer_list<Node*> body) {
    FuncDecl* f = a.make<FuncDecl>();
    f->Name = name;
    f->Type = a.make<FuncType>();
    f->Type->Func = 1;
    f->Body = a.make<BlockStmt>();
    f->Body->List_ = list<Stmt>(body);
    return f;
  }
  ExprStmt* use(Node* x) {
    ExprStmt* s = a.make<ExprStmt>();
    s->X = x;
    return s;
  }
  /// package p; decls
  File* file(std::initializer_list<Node*> decls) {
    File* f = a.make<File>();
    f->Name = id("p");
    f->Decls = list<Decl>(decls);
    return f;
  }

  Arena a;
};

}  // namespace gosyntax
