#include <string>

#include "diag.h"
#include "flags.h"
#include "gosyntax/printer.h"
#include "gosyntax/unicode.h"
#include "gosyntax/walk.h"
#include "reader/reader.h"
#include "registry.h"

using namespace gosyntax;

namespace {

[[noreturn]] void unsupported(const Node* n) {
  std::string msg = "Fatal ";
  msg += n ? describe(n->kind).type_name : "<nil>";
  FATAL(msg);
}

}  // namespace

bool typeMet = false;

std::string lowered(std::string_view name) {
  std::string out;
  if (name.empty()) return out;
  unsigned char c = name[0];
  if (c < 0x80) {
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : static_cast<char>(c);
    out += name.substr(1);
    return out;
  }
  auto [r, size] = decode_rune(name);
  if (size <= 1) return std::string(name);  // not UTF-8: left as it is
  append_rune(out, to_lower(r));
  out += name.substr(size);
  return out;
}

std::string whatis(Node* type) {
  std::string out;
  for (Node* e = type;;) {
    if (e == nullptr) unsupported(e);
    switch (e->kind) {
      case NodeKind::StarExpr:
        out += '*';
        e = static_cast<StarExpr*>(e)->X;
        continue;
      case NodeKind::ArrayType:
        out += "[]";
        e = static_cast<ArrayType*>(e)->Elt;
        continue;
      case NodeKind::Ident: {
        std::string_view name = static_cast<Ident*>(e)->Name;
        if (is_exported(name)) out += qualifier + ".";
        out += name;
        return out;
      }
      case NodeKind::SelectorExpr: {
        auto* sel = static_cast<SelectorExpr*>(e);
        out += whatis(sel->X);
        out += '.';
        out += sel->Sel->Name;
        return out;
      }
      case NodeKind::InterfaceType:
        out += "interface{}";
        return out;
      default:
        unsupported(e);
    }
  }
}

void walkTypes(File* file) {
  if (file->func_lits) {
    walk_with(file, inter);
    return;
  }
  for (int32_t i = 0; i < file->Decls.len; ++i) {
    Node* d = file->Decls.data[i];
    if (d->kind == NodeKind::FuncDecl) {
      walk_with(d, inter);
    } else if (d->kind == NodeKind::GenDecl) {
      const List<Spec>& specs = static_cast<GenDecl*>(d)->Specs;
      for (int32_t j = 0; j < specs.len; ++j) inter(specs.data[j]);
    }
  }
}

bool inter(Node* node) {
  if (node == nullptr || node->kind != NodeKind::TypeSpec) return true;
  auto* spec = static_cast<TypeSpec*>(node);
  if (spec->Name == nullptr || spec->Name->Name != typ) return true;
  typeMet = true;
  if (spec->Type == nullptr || spec->Type->kind != NodeKind::InterfaceType) {
    FATAL(typ + " is not an interface type");
  }
  FieldList* methods = static_cast<InterfaceType*>(spec->Type)->Methods;
  for (int32_t i = 0; methods != nullptr && i < methods->List_.len; ++i) {
    Field* m = methods->List_[i];
    if (m->Names.empty()) {
      FATAL(typ + " embeds " + expr_string(m->Type) + ": embedded interfaces are not supported");
    }
    if (m->Type == nullptr || m->Type->kind != NodeKind::FuncType) unsupported(m->Type);
    auto* sig = static_cast<FuncType*>(m->Type);
    Function* f = newFunction();
    f->Name = m->Names[0]->Name;
    f->Internal = lowered(f->Name);
    if (sig->Params != nullptr) {
      for (int32_t j = 0; j < sig->Params->List_.len; ++j) {
        f->paramtypes.push_back(whatis(sig->Params->List_[j]->Type));
      }
    }
    if (sig->Results != nullptr) {
      for (int32_t j = 0; j < sig->Results->List_.len; ++j) {
        f->Results.push_back(whatis(sig->Results->List_[j]->Type));
      }
    }
    types.push_back(f);
    byname[f->Internal] = f;
  }
  return false;
}
