#include "gosyntax/resolver.h"

#include "gosyntax/arena.h"
#include "gosyntax/ast.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gosyntax {
namespace {

constexpr int kMaxScopeDepth = 1000;

struct ScopeTooDeep {
  Pos pos;
};

/// Interns names: each distinct text gets a small dense number.
class NameTable {
 public:
  void reserve(size_t n) { ids_.reserve(n); }

  uint32_t intern(std::string_view s) {
    return ids_.try_emplace(s, static_cast<uint32_t>(ids_.size())).first->second;
  }

 private:
  std::unordered_map<std::string_view, uint32_t> ids_;
};

/// A stack of nested scopes over interned names, the outermost (depth 0)
/// always open; closing a scope drops its bindings.
class ScopeStack {
 public:
  ScopeStack() : scopes_(1) {}

  void open() { scopes_.emplace_back(); }
  void close() { scopes_.pop_back(); }
  int depth() const { return static_cast<int>(scopes_.size()) - 1; }

  /// The object named in any open scope, innermost first.
  Object* lookup(uint32_t name) const {
    for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s) {
      if (auto f = s->find(name); f != s->end()) return f->second;
    }
    return nullptr;
  }

  /// The object named in the innermost scope only.
  Object* lookup_top(uint32_t name) const {
    auto f = scopes_.back().find(name);
    return f == scopes_.back().end() ? nullptr : f->second;
  }

  /// Inserts obj into the innermost scope unless the name is there already;
  /// returns the object already there, or nullptr.
  Object* insert(uint32_t name, Object* obj) {
    auto [f, fresh] = scopes_.back().try_emplace(name, obj);
    return fresh ? nullptr : f->second;
  }

 private:
  std::vector<std::unordered_map<uint32_t, Object*>> scopes_;
};

const Node* unparen(const Node* n) {
  while (n != nullptr && n->kind == NodeKind::ParenExpr) n = static_cast<const ParenExpr*>(n)->X;
  return n;
}

class Resolver {
 public:
  explicit Resolver(Arena& arena) : arena_(arena) {}

  void reserve_names(size_t n) { names_.reserve(n); }

  void run(File* file) {
    for (int32_t i = 0; i < file->Decls.len; ++i) walk(file->Decls.data[i]);

    // Package-level names may be used before their declaration: settle the
    // identifiers no scope knew against the complete file scope. Each is
    // fetched a few ahead: they lie all over the tree.
    int32_t kept = 0;
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < unresolved_.size(); ++i) {
      if (i + kAhead < unresolved_.size()) __builtin_prefetch(unresolved_[i + kAhead].ident);
      Ident* id = unresolved_[i].ident;
      uint32_t name = unresolved_[i].name;
      id->Obj = name < pkg_.size() ? pkg_[name] : nullptr;
      if (id->Obj == nullptr) unresolved_[kept++] = unresolved_[i];
    }
    if (collected_any_) {
      file->Unresolved.nonnil = true;
      file->Unresolved.len = kept;
      file->Unresolved.data = arena_.array<Node*>(static_cast<size_t>(kept));
      for (int32_t i = 0; i < kept; ++i) file->Unresolved.data[i] = unresolved_[i].ident;
    }

    // Sorted by name (each name is there once), comparing the entries'
    // own keys rather than going through each object.
    Scope* scope = arena_.make<Scope>();
    scope->Objects.nonnil = true;
    scope->Objects.len = static_cast<int32_t>(pkg_order_.size());
    scope->Objects.data = arena_.array<ObjectEntry>(pkg_order_.size());
    for (size_t i = 0; i < pkg_order_.size(); ++i) {
      scope->Objects.data[i] = ObjectEntry{pkg_order_[i]->Name, pkg_order_[i]};
    }
    std::sort(scope->Objects.data, scope->Objects.data + pkg_order_.size(),
              [](const ObjectEntry& a, const ObjectEntry& b) { return a.key < b.key; });
    file->Scope_ = scope;
  }

 private:
  struct Unresolved {
    Ident* ident;
    uint32_t name;
  };

  // ---- scopes ----

  void open_scope(Pos pos) {
    if (locals_.depth() + 2 > kMaxScopeDepth) throw ScopeTooDeep{pos};
    locals_.open();
  }
  void close_scope() { locals_.close(); }

  void open_label_scope() {
    labels_.open();
    targets_start_.push_back(targets_.size());
  }

  void close_label_scope() {
    size_t start = targets_start_.back();
    targets_start_.pop_back();
    for (size_t i = start; i < targets_.size(); ++i) {
      Ident* id = targets_[i];
      id->Obj = labels_.lookup_top(names_.intern(id->Name));
    }
    targets_.resize(start);
    labels_.close();
  }

  Object* new_object(ObjKind kind, std::string_view name, Node* decl) {
    Object* obj = arena_.make<Object>();
    obj->Kind = kind;
    obj->Name = name;
    obj->Decl_ = decl;
    return obj;
  }

  enum class Into { Top, Package, Labels };

  /// Inserts obj into a scope unless the name is taken there; returns the
  /// object that holds the name already, or nullptr.
  Object* insert(Into where, uint32_t name, Object* obj) {
    if (where == Into::Labels) return labels_.insert(name, obj);
    if (where == Into::Top && locals_.depth() > 0) return locals_.insert(name, obj);
    if (name >= pkg_.size()) pkg_.resize(name + 1, nullptr);
    if (pkg_[name] != nullptr) return pkg_[name];
    pkg_[name] = obj;
    pkg_order_.push_back(obj);
    return nullptr;
  }

  void declare(Node* decl, ObjData data, Into where, ObjKind kind, Ident* id, bool visible = true) {
    if (id == nullptr) return;
    Object* obj = new_object(kind, id->Name, decl);
    obj->Data = data;
    id->Obj = obj;
    if (visible && id->Name != "_") insert(where, names_.intern(id->Name), obj);
  }

  /// Declares the names of a field list. Fields, methods and parameters of
  /// a scope that closes right after them (struct, interface and bare
  /// function types) can never be looked up, as their types are resolved
  /// before they are declared: they get objects but skip the scope.
  void declare_list(FieldList* list, ObjKind kind, bool visible = true) {
    if (list == nullptr) return;
    for (int32_t i = 0; i < list->List_.len; ++i) {
      Field* f = list->List_[i];
      if (f == nullptr) continue;
      for (int32_t j = 0; j < f->Names.len; ++j) declare(f, ObjData{}, Into::Top, kind, f->Names[j], visible);
    }
  }

  void resolve_list(FieldList* list) {
    if (list == nullptr) return;
    for (int32_t i = 0; i < list->List_.len; ++i) {
      Field* f = list->List_[i];
      if (f != nullptr) walk(f->Type);
    }
  }

  void short_var_decl(AssignStmt* as) {
    for (int32_t i = 0; i < as->Lhs.len; ++i) {
      Node* x = as->Lhs.data[i];
      if (x == nullptr || x->kind != NodeKind::Ident) continue;
      Ident* id = static_cast<Ident*>(x);
      Object* obj = new_object(ObjKind::Var, id->Name, as);
      id->Obj = obj;
      if (id->Name != "_") {
        if (Object* alt = insert(Into::Top, names_.intern(id->Name), obj)) id->Obj = alt;
      }
    }
  }

  void resolve(Ident* id, bool collect) {
    if (id->Name == "_") return;
    uint32_t name = names_.intern(id->Name);
    Object* obj = locals_.lookup(name);
    if (obj == nullptr && name < pkg_.size()) obj = pkg_[name];
    if (obj != nullptr) {
      // A receiver's type parameter stops the search but is never linked.
      if (obj->Decl_ == nullptr || obj->Decl_->kind != NodeKind::Ident) id->Obj = obj;
      return;
    }
    if (collect) {
      collected_any_ = true;
      unresolved_.push_back(Unresolved{id, name});
    }
  }

  // ---- traversal ----

  template <class T>
  void walk_list(const List<T>& l) {
    for (int32_t i = 0; i < l.len; ++i) walk(l.data[i]);
  }

  void walk_func_type(FuncType* t, bool visible) {
    if (t == nullptr) return;
    resolve_list(t->Params);
    resolve_list(t->Results);
    declare_list(t->Params, ObjKind::Var, visible);
    declare_list(t->Results, ObjKind::Var, visible);
  }

  void walk_body(BlockStmt* body) {
    if (body == nullptr) return;
    open_label_scope();
    walk_list(body->List_);
    close_label_scope();
  }

  void walk_field_list(FieldList* list, ObjKind kind) {
    if (list == nullptr) return;
    resolve_list(list);
    declare_list(list, kind, false);
  }

  /// Type parameters can refer to each other: declared first, then their
  /// constraints resolved.
  void walk_tparams(FieldList* list) {
    declare_list(list, ObjKind::Typ);
    resolve_list(list);
  }

  /// A receiver's type parameters, "(r *T[P, Q])", are declared (with the
  /// identifier itself as their declaration, see resolve) before the rest of
  /// the receiver is resolved.
  void walk_recv(FieldList* recv) {
    if (recv == nullptr || recv->List_.len == 0 || recv->List_[0] == nullptr) return;
    Node* typ = recv->List_[0]->Type;
    if (typ != nullptr && typ->kind == NodeKind::StarExpr) typ = static_cast<StarExpr*>(typ)->X;
    Node* const* params = nullptr;
    int32_t nparams = 0;
    Node* base = typ;
    if (typ != nullptr && typ->kind == NodeKind::IndexExpr) {
      auto* ix = static_cast<IndexExpr*>(typ);
      params = &ix->Index;
      nparams = 1;
      base = ix->X;
    } else if (typ != nullptr && typ->kind == NodeKind::IndexListExpr) {
      auto* il = static_cast<IndexListExpr*>(typ);
      params = il->Indices.data;
      nparams = il->Indices.len;
      base = il->X;
    }
    // Plain names are declared; then the base type is resolved, and any
    // parameter that is not a plain name.
    for (int32_t i = 0; i < nparams; ++i) {
      Node* p = params[i];
      if (p != nullptr && p->kind == NodeKind::Ident) {
        auto* id = static_cast<Ident*>(p);
        Object* obj = new_object(ObjKind::Typ, id->Name, id);
        if (id->Name != "_") insert(Into::Top, names_.intern(id->Name), obj);
      }
    }
    walk(base);
    for (int32_t i = 0; i < nparams; ++i) {
      if (params[i] != nullptr && params[i]->kind != NodeKind::Ident) walk(params[i]);
    }
    for (int32_t i = 1; i < recv->List_.len; ++i) {
      if (recv->List_[i] != nullptr) walk(recv->List_[i]->Type);
    }
  }

  /// The default: children in order.
  void walk_children(Node* n) {
    const NodeDesc& d = describe(n->kind);
    char* base = reinterpret_cast<char*>(n);
    for (const FieldDesc* f = d.fields, *e = d.fields + d.count; f != e; ++f) {
      if (!f->child) continue;
      if (f->kind == FieldKind::Node) {
        walk(*reinterpret_cast<Node**>(base + f->offset));
      } else if (f->kind == FieldKind::List) {
        walk_list(*reinterpret_cast<const AnyList*>(base + f->offset));
      }
    }
  }

  void walk(Node* n) {
    if (n == nullptr) return;
    if (n->kind >= NodeKind::BadStmt && n->kind <= NodeKind::RangeStmt) {
      walk_stmt(n);
      return;
    }
    switch (n->kind) {
      case NodeKind::Ident:
        resolve(static_cast<Ident*>(n), true);
        return;
      case NodeKind::FuncLit: {
        auto* f = static_cast<FuncLit*>(n);
        open_scope(node_pos(f));
        walk_func_type(f->Type, true);
        walk_body(f->Body);
        close_scope();
        return;
      }
      case NodeKind::SelectorExpr:
        walk(static_cast<SelectorExpr*>(n)->X);
        return;
      case NodeKind::StructType: {
        auto* s = static_cast<StructType*>(n);
        open_scope(s->Struct);
        walk_field_list(s->Fields, ObjKind::Var);
        close_scope();
        return;
      }
      case NodeKind::FuncType: {
        auto* t = static_cast<FuncType*>(n);
        open_scope(node_pos(t));
        walk_func_type(t, false);
        close_scope();
        return;
      }
      case NodeKind::CompositeLit:
        walk_composite_lit(static_cast<CompositeLit*>(n));
        return;
      case NodeKind::InterfaceType: {
        auto* t = static_cast<InterfaceType*>(n);
        open_scope(t->Interface);
        walk_field_list(t->Methods, ObjKind::Fun);
        close_scope();
        return;
      }
      case NodeKind::GenDecl:
        walk_gen_decl(static_cast<GenDecl*>(n));
        return;
      case NodeKind::FuncDecl:
        walk_func_decl(static_cast<FuncDecl*>(n));
        return;
      default:
        walk_children(n);
        return;
    }
  }

  void walk_composite_lit(CompositeLit* c) {
    walk(c->Type);
    for (int32_t i = 0; i < c->Elts.len; ++i) {
      Node* e = c->Elts.data[i];
      if (e != nullptr && e->kind == NodeKind::KeyValueExpr) {
        auto* kv = static_cast<KeyValueExpr*>(e);
        // Keys may name struct fields: resolved when a scope knows the
        // name, but never collected as unresolved.
        if (kv->Key != nullptr && kv->Key->kind == NodeKind::Ident) {
          resolve(static_cast<Ident*>(kv->Key), false);
        } else {
          walk(kv->Key);
        }
        walk(kv->Value);
      } else {
        walk(e);
      }
    }
  }

  void walk_stmt(Node* n) {
    switch (n->kind) {
      case NodeKind::LabeledStmt: {
        auto* l = static_cast<LabeledStmt*>(n);
        declare(l, ObjData{}, Into::Labels, ObjKind::Lbl, l->Label);
        walk(l->Stmt_);
        return;
      }
      case NodeKind::AssignStmt: {
        auto* a = static_cast<AssignStmt*>(n);
        walk_list(a->Rhs);
        if (a->Tok == Token::DEFINE) {
          short_var_decl(a);
        } else {
          walk_list(a->Lhs);
        }
        return;
      }
      case NodeKind::BranchStmt: {
        auto* b = static_cast<BranchStmt*>(n);
        if (b->Tok != Token::FALLTHROUGH && b->Label != nullptr && !targets_start_.empty()) {
          targets_.push_back(b->Label);
        }
        return;
      }
      case NodeKind::BlockStmt: {
        auto* b = static_cast<BlockStmt*>(n);
        open_scope(b->Lbrace);
        walk_list(b->List_);
        close_scope();
        return;
      }
      case NodeKind::IfStmt:
        walk_if(static_cast<IfStmt*>(n));
        return;
      case NodeKind::CaseClause: {
        auto* c = static_cast<CaseClause*>(n);
        walk_list(c->List_);
        open_scope(c->Case);
        walk_list(c->Body);
        close_scope();
        return;
      }
      case NodeKind::SwitchStmt:
        walk_switch(static_cast<SwitchStmt*>(n));
        return;
      case NodeKind::TypeSwitchStmt:
        walk_type_switch(static_cast<TypeSwitchStmt*>(n));
        return;
      case NodeKind::CommClause: {
        auto* c = static_cast<CommClause*>(n);
        open_scope(c->Case);
        walk(c->Comm);
        walk_list(c->Body);
        close_scope();
        return;
      }
      case NodeKind::SelectStmt: {
        auto* s = static_cast<SelectStmt*>(n);
        if (s->Body != nullptr) walk_list(s->Body->List_);
        return;
      }
      case NodeKind::ForStmt:
        walk_for(static_cast<ForStmt*>(n));
        return;
      case NodeKind::RangeStmt:
        walk_range(static_cast<RangeStmt*>(n));
        return;
      default:
        walk_children(n);
        return;
    }
  }

  void walk_if(IfStmt* s) {
    open_scope(s->If);
    walk(s->Init);
    walk(s->Cond);
    walk(s->Body);
    walk(s->Else);
    close_scope();
  }

  void walk_for(ForStmt* s) {
    open_scope(s->For);
    walk(s->Init);
    walk(s->Cond);
    walk(s->Post);
    walk(s->Body);
    close_scope();
  }

  void walk_switch(SwitchStmt* s) {
    open_scope(s->Switch);
    walk(s->Init);
    // With an init statement the tag gets a scope of its own, kept open
    // over the body.
    bool extra = s->Tag != nullptr && s->Init != nullptr;
    if (extra) open_scope(node_pos(s->Tag));
    walk(s->Tag);
    if (s->Body != nullptr) walk_list(s->Body->List_);
    if (extra) close_scope();
    close_scope();
  }

  void walk_type_switch(TypeSwitchStmt* s) {
    if (s->Init != nullptr) {
      open_scope(s->Switch);
      walk(s->Init);
    }
    open_scope(node_pos(s->Assign));
    walk(s->Assign);
    if (s->Body != nullptr) walk_list(s->Body->List_);
    close_scope();
    if (s->Init != nullptr) close_scope();
  }

  void walk_range(RangeStmt* s) {
    open_scope(s->For);
    walk(s->X);
    Node* lhs[2];
    int32_t n = 0;
    if (s->Key != nullptr) lhs[n++] = s->Key;
    if (s->Value != nullptr) lhs[n++] = s->Value;
    if (n > 0) {
      if (s->Tok == Token::DEFINE) {
        // The variables are declared by an assignment made up for them,
        // "Key, Value := range X", which becomes their declaration.
        auto* as = arena_.make<AssignStmt>();
        as->Lhs.data = arena_.array<Node*>(static_cast<size_t>(n));
        std::memcpy(as->Lhs.data, lhs, sizeof(Node*) * static_cast<size_t>(n));
        as->Lhs.len = n;
        as->Lhs.nonnil = true;
        as->TokPos = s->TokPos;
        as->Tok = Token::DEFINE;
        auto* rng = arena_.make<UnaryExpr>();
        rng->Op = Token::RANGE;
        rng->X = s->X;
        as->Rhs.data = arena_.array<Node*>(1);
        as->Rhs.data[0] = rng;
        as->Rhs.len = 1;
        as->Rhs.nonnil = true;
        for (int32_t i = 0; i < n; ++i) {
          const Node* x = unparen(lhs[i]);
          if (x != nullptr && x->kind != NodeKind::Ident) walk(const_cast<Node*>(x));
        }
        short_var_decl(as);
      } else {
        for (int32_t i = 0; i < n; ++i) walk(lhs[i]);
      }
    }
    walk(s->Body);
    close_scope();
  }

  void walk_gen_decl(GenDecl* d) {
    if (d->Tok == Token::CONST || d->Tok == Token::VAR) {
      ObjKind kind = d->Tok == Token::VAR ? ObjKind::Var : ObjKind::Con;
      for (int32_t i = 0; i < d->Specs.len; ++i) {
        Node* sp = d->Specs.data[i];
        if (sp == nullptr || sp->kind != NodeKind::ValueSpec) continue;
        auto* spec = static_cast<ValueSpec*>(sp);
        walk_list(spec->Values);
        walk(spec->Type);
        for (int32_t j = 0; j < spec->Names.len; ++j) {
          declare(spec, ObjData{true, static_cast<uint32_t>(i)}, Into::Top, kind, spec->Names[j]);
        }
      }
    } else if (d->Tok == Token::TYPE) {
      // A generic type's parameters get a scope that stays open to the end
      // of the declaration: later specs of a group see them, and declare
      // their own names in it.
      int opened = 0;
      for (int32_t i = 0; i < d->Specs.len; ++i) {
        Node* sp = d->Specs.data[i];
        if (sp == nullptr || sp->kind != NodeKind::TypeSpec) continue;
        auto* spec = static_cast<TypeSpec*>(sp);
        declare(spec, ObjData{}, Into::Top, ObjKind::Typ, spec->Name);
        if (spec->TypeParams != nullptr) {
          open_scope(node_pos(spec));
          ++opened;
          walk_tparams(spec->TypeParams);
        }
        walk(spec->Type);
      }
      while (opened-- > 0) close_scope();
    }
  }

  void walk_func_decl(FuncDecl* d) {
    open_scope(node_pos(d));
    walk_recv(d->Recv);
    if (d->Type != nullptr && d->Type->TypeParams != nullptr) walk_tparams(d->Type->TypeParams);
    if (d->Type != nullptr) {
      resolve_list(d->Type->Params);
      resolve_list(d->Type->Results);
    }
    declare_list(d->Recv, ObjKind::Var);
    if (d->Type != nullptr) {
      declare_list(d->Type->Params, ObjKind::Var);
      declare_list(d->Type->Results, ObjKind::Var);
    }
    walk_body(d->Body);
    if (d->Recv == nullptr && d->Name != nullptr && d->Name->Name != "init") {
      declare(d, ObjData{}, Into::Package, ObjKind::Fun, d->Name);
    }
    close_scope();
  }

  Arena& arena_;
  NameTable names_;
  ScopeStack locals_;  // every scope below the file scope
  ScopeStack labels_;  // one scope per function body
  std::vector<Object*> pkg_;        // file scope, by interned name
  std::vector<Object*> pkg_order_;  // file scope, in order of declaration
  std::vector<Ident*> targets_;     // branch labels waiting for their function's end
  std::vector<size_t> targets_start_;
  std::vector<Unresolved> unresolved_;
  bool collected_any_ = false;
};

}  // namespace

bool resolve_file(File* file, Arena& arena, Pos* error_pos) {
  if (file == nullptr) return true;
  Resolver r(arena);
  // A distinct name or so per declaration; the table grows past that.
  r.reserve_names(static_cast<size_t>(file->Decls.len));
  try {
    r.run(file);
  } catch (const ScopeTooDeep& e) {
    if (error_pos != nullptr) *error_pos = e.pos;
    return false;
  }
  return true;
}

}  // namespace gosyntax
