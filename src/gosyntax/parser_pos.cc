// Start and end positions of nodes, as Go's Pos() and End() methods give them.
#include "gosyntax/ast.h"

namespace gosyntax {

namespace {

// Unchecked downcast: the caller must already have matched n->kind to N, because a mismatch is not
// detected.
template <class N>
const N* as(const Node* n) {
  return static_cast<const N*>(n);
}

}  // namespace

// Over 80 lines: one case per node kind, read best as one table.
Pos node_pos(const Node* n) {
  // A null node has no position. Most nodes that begin with a child, such as calls, selectors and
  // binary expressions, recurse into that child, so the position comes from the leftmost leaf.
  if (n == nullptr) return NoPos;
  switch (n->kind) {
    case NodeKind::Comment: return as<Comment>(n)->Slash;
    case NodeKind::CommentGroup: {
      auto* g = as<CommentGroup>(n);
      // An empty group has no position. Otherwise the group starts at its first comment.
      return g->List_.len > 0 ? node_pos(g->List_.data[0]) : NoPos;
    }
    case NodeKind::Field: {
      auto* f = as<Field>(n);
      // A field starts at its first name. An anonymous field starts at its type, and a field with
      // neither has no position.
      if (f->Names.len > 0) return node_pos(f->Names.data[0]);
      return f->Type != nullptr ? node_pos(f->Type) : NoPos;
    }
    case NodeKind::FieldList: {
      auto* f = as<FieldList>(n);
      // A list without an opening bracket, such as an unparenthesised result list, starts at its
      // first field.
      if (f->Opening != NoPos) return f->Opening;
      return f->List_.len > 0 ? node_pos(f->List_.data[0]) : NoPos;
    }
    case NodeKind::BadExpr: return as<BadExpr>(n)->From;
    case NodeKind::Ident: return as<Ident>(n)->NamePos;
    case NodeKind::Ellipsis: return as<Ellipsis>(n)->Ellipsis_;
    case NodeKind::BasicLit: return as<BasicLit>(n)->ValuePos;
    case NodeKind::FuncLit: return node_pos(as<FuncLit>(n)->Type);
    case NodeKind::CompositeLit: {
      auto* c = as<CompositeLit>(n);
      return c->Type != nullptr ? node_pos(c->Type) : c->Lbrace;
    }
    case NodeKind::ParenExpr: return as<ParenExpr>(n)->Lparen;
    case NodeKind::SelectorExpr: return node_pos(as<SelectorExpr>(n)->X);
    case NodeKind::IndexExpr: return node_pos(as<IndexExpr>(n)->X);
    case NodeKind::IndexListExpr: return node_pos(as<IndexListExpr>(n)->X);
    case NodeKind::SliceExpr: return node_pos(as<SliceExpr>(n)->X);
    case NodeKind::TypeAssertExpr: return node_pos(as<TypeAssertExpr>(n)->X);
    case NodeKind::CallExpr: return node_pos(as<CallExpr>(n)->Fun);
    case NodeKind::StarExpr: return as<StarExpr>(n)->Star;
    case NodeKind::UnaryExpr: return as<UnaryExpr>(n)->OpPos;
    case NodeKind::BinaryExpr: return node_pos(as<BinaryExpr>(n)->X);
    case NodeKind::KeyValueExpr: return node_pos(as<KeyValueExpr>(n)->Key);
    case NodeKind::ArrayType: return as<ArrayType>(n)->Lbrack;
    case NodeKind::StructType: return as<StructType>(n)->Struct;
    case NodeKind::FuncType: {
      auto* f = as<FuncType>(n);
      // A function type without the func keyword starts at its parameters. If it has no parameters
      // either, the unset Func position is returned.
      if (f->Func != NoPos || f->Params == nullptr) return f->Func;
      return node_pos(f->Params);
    }
    case NodeKind::InterfaceType: return as<InterfaceType>(n)->Interface;
    case NodeKind::MapType: return as<MapType>(n)->Map;
    case NodeKind::ChanType: return as<ChanType>(n)->Begin;
    case NodeKind::BadStmt: return as<BadStmt>(n)->From;
    case NodeKind::DeclStmt: return node_pos(as<DeclStmt>(n)->Decl_);
    case NodeKind::EmptyStmt: return as<EmptyStmt>(n)->Semicolon;
    case NodeKind::LabeledStmt: return node_pos(as<LabeledStmt>(n)->Label);
    case NodeKind::ExprStmt: return node_pos(as<ExprStmt>(n)->X);
    case NodeKind::SendStmt: return node_pos(as<SendStmt>(n)->Chan);
    case NodeKind::IncDecStmt: return node_pos(as<IncDecStmt>(n)->X);
    case NodeKind::AssignStmt: {
      auto* a = as<AssignStmt>(n);
      return a->Lhs.len > 0 ? node_pos(a->Lhs.data[0]) : NoPos;
    }
    case NodeKind::GoStmt: return as<GoStmt>(n)->Go;
    case NodeKind::DeferStmt: return as<DeferStmt>(n)->Defer;
    case NodeKind::ReturnStmt: return as<ReturnStmt>(n)->Return;
    case NodeKind::BranchStmt: return as<BranchStmt>(n)->TokPos;
    case NodeKind::BlockStmt: return as<BlockStmt>(n)->Lbrace;
    case NodeKind::IfStmt: return as<IfStmt>(n)->If;
    case NodeKind::CaseClause: return as<CaseClause>(n)->Case;
    case NodeKind::SwitchStmt: return as<SwitchStmt>(n)->Switch;
    case NodeKind::TypeSwitchStmt: return as<TypeSwitchStmt>(n)->Switch;
    case NodeKind::CommClause: return as<CommClause>(n)->Case;
    case NodeKind::SelectStmt: return as<SelectStmt>(n)->Select;
    case NodeKind::ForStmt: return as<ForStmt>(n)->For;
    case NodeKind::RangeStmt: return as<RangeStmt>(n)->For;
    case NodeKind::ImportSpec: {
      auto* s = as<ImportSpec>(n);
      // An import with a local name starts at that name; otherwise it starts at the path.
      return s->Name != nullptr ? node_pos(s->Name) : node_pos(s->Path);
    }
    case NodeKind::ValueSpec: {
      auto* s = as<ValueSpec>(n);
      return s->Names.len > 0 ? node_pos(s->Names.data[0]) : NoPos;
    }
    case NodeKind::TypeSpec: return node_pos(as<TypeSpec>(n)->Name);
    case NodeKind::BadDecl: return as<BadDecl>(n)->From;
    case NodeKind::GenDecl: return as<GenDecl>(n)->TokPos;
    // A declaration starts where its function type starts, which is the func keyword when that
    // position is set.
    case NodeKind::FuncDecl: return node_pos(as<FuncDecl>(n)->Type);
    case NodeKind::File: return as<File>(n)->Package;
    default: return NoPos;
  }
}

namespace {

// The end of an expression or a type.
Pos expr_end(const Node* n) {
  // End positions point one past the last character. An identifier "abc" at position 10 ends at
  // 13.
  switch (n->kind) {
    case NodeKind::BadExpr: return as<BadExpr>(n)->To;
    case NodeKind::Ident: {
      auto* i = as<Ident>(n);
      return i->NamePos + static_cast<Pos>(i->Name.size());
    }
    case NodeKind::Ellipsis: {
      auto* e = as<Ellipsis>(n);
      // A bare "..." with no element type ends three characters after it starts.
      return e->Elt != nullptr ? node_end(e->Elt) : e->Ellipsis_ + 3;
    }
    case NodeKind::BasicLit: {
      auto* b = as<BasicLit>(n);
      return b->ValuePos + static_cast<Pos>(b->Value.size());
    }
    case NodeKind::FuncLit: return node_end(as<FuncLit>(n)->Body);
    // Bracketed forms end one past their closing character, so a closing ')' at 20 gives 21.
    case NodeKind::CompositeLit: return as<CompositeLit>(n)->Rbrace + 1;
    case NodeKind::ParenExpr: return as<ParenExpr>(n)->Rparen + 1;
    case NodeKind::SelectorExpr: return node_end(as<SelectorExpr>(n)->Sel);
    case NodeKind::IndexExpr: return as<IndexExpr>(n)->Rbrack + 1;
    case NodeKind::IndexListExpr: return as<IndexListExpr>(n)->Rbrack + 1;
    case NodeKind::SliceExpr: return as<SliceExpr>(n)->Rbrack + 1;
    case NodeKind::TypeAssertExpr: return as<TypeAssertExpr>(n)->Rparen + 1;
    case NodeKind::CallExpr: return as<CallExpr>(n)->Rparen + 1;
    case NodeKind::StarExpr: return node_end(as<StarExpr>(n)->X);
    case NodeKind::UnaryExpr: return node_end(as<UnaryExpr>(n)->X);
    case NodeKind::BinaryExpr: return node_end(as<BinaryExpr>(n)->Y);
    case NodeKind::KeyValueExpr: return node_end(as<KeyValueExpr>(n)->Value);
    case NodeKind::ArrayType: return node_end(as<ArrayType>(n)->Elt);
    case NodeKind::StructType: return node_end(as<StructType>(n)->Fields);
    case NodeKind::FuncType: {
      auto* f = as<FuncType>(n);
      // A function without results ends at the end of its parameter list.
      return f->Results != nullptr ? node_end(f->Results) : node_end(f->Params);
    }
    case NodeKind::InterfaceType: return node_end(as<InterfaceType>(n)->Methods);
    case NodeKind::MapType: return node_end(as<MapType>(n)->Value);
    case NodeKind::ChanType: return node_end(as<ChanType>(n)->Value);
    default: return NoPos;
  }
}

// The end of a statement.
Pos stmt_end(const Node* n) {
  // Statements that end in a child statement, block or expression recurse into it, so the end
  // comes from the rightmost leaf.
  switch (n->kind) {
    case NodeKind::BadStmt: return as<BadStmt>(n)->To;
    case NodeKind::DeclStmt: return node_end(as<DeclStmt>(n)->Decl_);
    case NodeKind::EmptyStmt: {
      auto* e = as<EmptyStmt>(n);
      // A semicolon inserted at a newline has zero width, while a written ';' covers one
      // character.
      return e->Implicit ? e->Semicolon : e->Semicolon + 1;
    }
    case NodeKind::LabeledStmt: return node_end(as<LabeledStmt>(n)->Stmt_);
    case NodeKind::ExprStmt: return node_end(as<ExprStmt>(n)->X);
    case NodeKind::SendStmt: return node_end(as<SendStmt>(n)->Value);
    // "++" and "--" are both two characters wide.
    case NodeKind::IncDecStmt: return as<IncDecStmt>(n)->TokPos + 2;
    case NodeKind::AssignStmt: {
      auto* a = as<AssignStmt>(n);
      // An assignment with no right-hand side has no end position.
      return a->Rhs.len > 0 ? node_end(a->Rhs.data[a->Rhs.len - 1]) : NoPos;
    }
    case NodeKind::GoStmt: return node_end(as<GoStmt>(n)->Call);
    case NodeKind::DeferStmt: return node_end(as<DeferStmt>(n)->Call);
    case NodeKind::ReturnStmt: {
      auto* r = as<ReturnStmt>(n);
      // With no results, the statement is just the keyword: "return" at 100 ends at 106.
      return r->Results.len > 0 ? node_end(r->Results.data[r->Results.len - 1]) : r->Return + 6;
    }
    case NodeKind::BranchStmt: {
      auto* b = as<BranchStmt>(n);
      if (b->Label != nullptr) return node_end(b->Label);
      // The width of the keyword's spelling: "break" at 40 ends at 45.
      return b->TokPos + static_cast<Pos>(token_string(b->Tok).size());
    }
    case NodeKind::BlockStmt: {
      auto* b = as<BlockStmt>(n);
      // A block without a closing brace ends at its last statement. An empty one ends just after
      // '{'.
      if (b->Rbrace != NoPos) return b->Rbrace + 1;
      if (b->List_.len > 0) return node_end(b->List_.data[b->List_.len - 1]);
      return b->Lbrace + 1;
    }
    case NodeKind::IfStmt: {
      auto* s = as<IfStmt>(n);
      return s->Else != nullptr ? node_end(s->Else) : node_end(s->Body);
    }
    case NodeKind::CaseClause: {
      auto* c = as<CaseClause>(n);
      // An empty clause ends just after its colon; otherwise it ends at its last statement.
      return c->Body.len > 0 ? node_end(c->Body.data[c->Body.len - 1]) : c->Colon + 1;
    }
    case NodeKind::SwitchStmt: return node_end(as<SwitchStmt>(n)->Body);
    case NodeKind::TypeSwitchStmt: return node_end(as<TypeSwitchStmt>(n)->Body);
    case NodeKind::CommClause: {
      auto* c = as<CommClause>(n);
      return c->Body.len > 0 ? node_end(c->Body.data[c->Body.len - 1]) : c->Colon + 1;
    }
    case NodeKind::SelectStmt: return node_end(as<SelectStmt>(n)->Body);
    case NodeKind::ForStmt: return node_end(as<ForStmt>(n)->Body);
    case NodeKind::RangeStmt: return node_end(as<RangeStmt>(n)->Body);
    default: return NoPos;
  }
}

// The end of a comment, a field, an import, value or type spec, a declaration or a file.
Pos other_end(const Node* n) {
  switch (n->kind) {
    case NodeKind::Comment: {
      auto* c = as<Comment>(n);
      return c->Slash + static_cast<Pos>(c->Text.size());
    }
    case NodeKind::CommentGroup: {
      auto* g = as<CommentGroup>(n);
      return g->List_.len > 0 ? node_end(g->List_.data[g->List_.len - 1]) : NoPos;
    }
    case NodeKind::Field: {
      auto* f = as<Field>(n);
      // A field ends at its tag if it has one, then its type, then its last name.
      if (f->Tag != nullptr) return node_end(f->Tag);
      if (f->Type != nullptr) return node_end(f->Type);
      return f->Names.len > 0 ? node_end(f->Names.data[f->Names.len - 1]) : NoPos;
    }
    case NodeKind::FieldList: {
      auto* f = as<FieldList>(n);
      if (f->Closing != NoPos) return f->Closing + 1;
      return f->List_.len > 0 ? node_end(f->List_.data[f->List_.len - 1]) : NoPos;
    }
    case NodeKind::ImportSpec: {
      auto* s = as<ImportSpec>(n);
      // EndPos, when set, takes precedence over the end of the path.
      return s->EndPos != NoPos ? s->EndPos : node_end(s->Path);
    }
    case NodeKind::ValueSpec: {
      auto* s = as<ValueSpec>(n);
      if (s->Values.len > 0) return node_end(s->Values.data[s->Values.len - 1]);
      if (s->Type != nullptr) return node_end(s->Type);
      return s->Names.len > 0 ? node_end(s->Names.data[s->Names.len - 1]) : NoPos;
    }
    case NodeKind::TypeSpec: return node_end(as<TypeSpec>(n)->Type);
    case NodeKind::BadDecl: return as<BadDecl>(n)->To;
    case NodeKind::GenDecl: {
      auto* d = as<GenDecl>(n);
      // A parenthesised declaration ends after ')'. Otherwise it ends where its first spec ends.
      if (d->Rparen != NoPos) return d->Rparen + 1;
      return d->Specs.len > 0 ? node_end(d->Specs.data[0]) : NoPos;
    }
    case NodeKind::FuncDecl: {
      auto* d = as<FuncDecl>(n);
      return d->Body != nullptr ? node_end(d->Body) : node_end(d->Type);
    }
    case NodeKind::File: {
      auto* f = as<File>(n);
      // A file with no declarations ends at its package name.
      if (f->Decls.len > 0) return node_end(f->Decls.data[f->Decls.len - 1]);
      return node_end(f->Name);
    }
    default: return NoPos;
  }
}

}  // namespace

Pos node_end(const Node* n) {
  if (n == nullptr) return NoPos;
  // Dispatch relies on NodeKind order. BadExpr through ChanType must be exactly the expression and
  // type kinds, and BadStmt through RangeStmt exactly the statement kinds. Reordering the enum
  // would send nodes to the wrong switch and yield NoPos.
  if (n->kind >= NodeKind::BadExpr && n->kind <= NodeKind::ChanType) return expr_end(n);
  if (n->kind >= NodeKind::BadStmt && n->kind <= NodeKind::RangeStmt) return stmt_end(n);
  return other_end(n);
}

}  // namespace gosyntax
