#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "diag.h"
#include "flags.h"
#include "gosyntax/printer.h"
#include "gosyntax/quote.h"
#include "gosyntax/token.h"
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

// The names of Go's universe block that a type or a constant expression can
// use without a qualifier.
bool predeclared(std::string_view name) {
  static const std::unordered_set<std::string_view> universe = {
      "any",     "bool",    "byte",   "comparable", "complex64", "complex128", "error",
      "float32", "float64", "int",    "int8",       "int16",     "int32",      "int64",
      "rune",    "string",  "uint",   "uint8",      "uint16",    "uint32",     "uint64",
      "uintptr", "true",    "false",  "iota",       "nil",       "append",     "cap",
      "close",   "complex", "copy",   "delete",     "imag",      "len",        "make",
      "new",     "panic",   "print",  "println",    "real",      "recover"};
  return universe.count(name) != 0;
}

/// How the generated file writes the names of a type of the declaring
/// package: exported ones qualified, predeclared ones as they are. What the
/// text uses goes to the record whose type it is.
class Qualifier : public NameWriter {
 public:
  explicit Qualifier(Function* f) : f_(f) {}

  void ident(std::string& out, std::string_view name) override {
    if (is_exported(name)) {
      f_->ownPackage = true;
      out += ::qualifier;
      out += '.';
    } else if (!predeclared(name)) {
      // Another package can neither name it nor implement a method that uses it.
      FATAL(f_->Name + " uses " + std::string(name) + ", which is not exported");
    }
    out += name;
  }
  void qualifier(std::string_view q) override { f_->qualifiers.emplace(q); }
  [[noreturn]] void unsupported(const Node* e) override { ::unsupported(e); }

 private:
  Function* f_;
};

// The file whose interface is being read, for the declarations an embedded
// name refers to.
File* declaring = nullptr;

// The top-level type declarations of a file, in order.
std::vector<const TypeSpec*> typeSpecs(const File* f) {
  std::vector<const TypeSpec*> out;
  for (int32_t i = 0; i < f->Decls.len; ++i) {
    const Node* d = f->Decls.data[i];
    if (d->kind != NodeKind::GenDecl || static_cast<const GenDecl*>(d)->Tok != Token::TYPE) continue;
    const List<Spec>& specs = static_cast<const GenDecl*>(d)->Specs;
    for (int32_t j = 0; j < specs.len; ++j) {
      auto* s = static_cast<const TypeSpec*>(specs.data[j]);
      if (s->Name != nullptr) out.push_back(s);
    }
  }
  return out;
}

// The top-level interface of the declaring file that an embedded name
// stands for, when it has no type parameters and is not an alias.
const InterfaceType* embeddable(const Node* embedded) {
  if (embedded == nullptr || embedded->kind != NodeKind::Ident || declaring == nullptr) return nullptr;
  std::string_view name = static_cast<const Ident*>(embedded)->Name;
  for (const TypeSpec* s : typeSpecs(declaring)) {
    if (s->Name->Name != name) continue;
    bool generic = s->TypeParams != nullptr && s->TypeParams->List_.len > 0;
    if (generic || s->Assign || s->Type == nullptr || s->Type->kind != NodeKind::InterfaceType) return nullptr;
    return static_cast<const InterfaceType*>(s->Type);
  }
  return nullptr;
}

// The top-level type declarations of the declaring package by name: the
// declaring file's, then those of its other files, read only when a name is
// not among the first.
class Declared {
 public:
  void reset(const File* file) {
    specs_.clear();
    file_ = file;
    read_ = others_read_ = false;
  }

  const TypeSpec* find(std::string_view name) {
    if (!read_ && file_ != nullptr) add(file_);
    read_ = true;
    auto it = specs_.find(name);
    if (it == specs_.end() && !others_read_ && file_ != nullptr && file_->Name != nullptr) {
      others_read_ = true;
      for (const File* f : otherFilesOfPackage(file_->Name->Name)) add(f);
      it = specs_.find(name);
    }
    return it == specs_.end() ? nullptr : it->second;
  }

 private:
  // A name declared twice keeps its first declaration.
  void add(const File* f) {
    for (const TypeSpec* s : typeSpecs(f)) specs_.emplace(s->Name->Name, s);
  }

  std::unordered_map<std::string_view, const TypeSpec*> specs_;
  const File* file_ = nullptr;
  bool read_ = false, others_read_ = false;
};

Declared declared;

std::string predeclaredZero(std::string_view name) {
  static const std::unordered_set<std::string_view> numeric = {
      "int",   "int8",    "int16",   "int32",     "int64",      "uint", "uint8", "uint16", "uint32",
      "uint64", "uintptr", "float32", "float64", "complex64", "complex128", "byte", "rune"};
  if (name == "string") return "\"\"";
  if (name == "bool") return "false";
  return numeric.count(name) ? "0" : "nil";
}

// One entry per name of each field (one for an unnamed field).
void entries(Function* rec, const FieldList* list, std::vector<std::string>* texts,
             std::vector<std::string>* zeros) {
  for (int32_t i = 0; list != nullptr && i < list->List_.len; ++i) {
    const Field* f = list->List_[i];
    std::string text = whatis(f->Type, rec);
    std::string zero = zeros ? zeroValue(f->Type, text) : std::string();
    for (int32_t k = 0; k < std::max<int32_t>(1, f->Names.len); ++k) {
      texts->push_back(text);
      if (zeros) zeros->push_back(zero);
    }
  }
}

bool recorded(std::string_view name, size_t from) {
  for (size_t i = from; i < types.size(); ++i)
    if (types[i]->Name == name) return true;
  return false;
}

/// A method of the interface; sig is null for the Error method of an
/// embedded error.
struct Method {
  std::string_view name;
  const FuncType* sig;
  bool embedded;
};

/// Lists the methods of iface in place, those of embedded interfaces among
/// them. open holds the interfaces being expanded, so that one embedding
/// itself stops instead of recursing.
void collect(const InterfaceType* iface, bool embedded, std::vector<Method>* out,
             std::vector<const InterfaceType*>* open) {
  const FieldList* list = iface->Methods;
  for (int32_t i = 0; list != nullptr && i < list->List_.len; ++i) {
    Field* m = list->List_[i];
    if (!m->Names.empty()) {
      if (m->Type == nullptr || m->Type->kind != NodeKind::FuncType) unsupported(m->Type);
      out->push_back({m->Names[0]->Name, static_cast<const FuncType*>(m->Type), embedded});
      continue;
    }
    const InterfaceType* inner = embeddable(m->Type);
    if (inner != nullptr && std::find(open->begin(), open->end(), inner) == open->end()) {
      open->push_back(inner);
      collect(inner, true, out, open);
      open->pop_back();
      continue;
    }
    std::string_view name = m->Type && m->Type->kind == NodeKind::Ident && inner == nullptr
                                ? static_cast<const Ident*>(m->Type)->Name
                                : std::string_view();
    if (name == "error") out->push_back({"Error", nullptr, true});
    if (name == "error" || name == "any") continue;
    FATAL(typ + " embeds " + expr_string(m->Type) + ": embedded interfaces are not supported");
  }
}

/// Makes the records of the methods. One that comes through embedding is
/// left out when one of its name is already there, or is declared by the
/// interface itself further on: Go merges them into one method, and two
/// stubs of one name would not compile.
void record(const std::vector<Method>& methods) {
  size_t first = types.size();
  auto declared_later = [&methods](size_t from, std::string_view name) {
    for (size_t j = from; j < methods.size(); ++j)
      if (!methods[j].embedded && methods[j].name == name) return true;
    return false;
  };
  for (size_t i = 0; i < methods.size(); ++i) {
    const Method& m = methods[i];
    // Another package could never implement it, and its stub would call itself.
    if (!is_exported(m.name)) FATAL(typ + " has the unexported method " + std::string(m.name));
    if (m.embedded && (recorded(m.name, first) || declared_later(i + 1, m.name))) continue;
    Function* f = newFunction();
    f->Name = m.name;
    f->Internal = lowered(f->Name);
    if (m.sig != nullptr) {
      entries(f, m.sig->Params, &f->paramtypes, nullptr);
      entries(f, m.sig->Results, &f->Results, &f->zeros);
    } else {
      f->Results = {"string"};
      f->zeros = {"\"\""};
    }
    types.push_back(f);
    byname[f->Internal] = f;
  }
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

std::string zeroValue(const Node* type, const std::string& text) {
  // A composite literal's type cannot be parenthesised: the literal of a
  // result written ([2]int) is [2]int{}. The text of (T) is "(" T ")".
  auto literal = [&] {
    std::string_view bare = text;
    for (const Node* t = type; t->kind == NodeKind::ParenExpr && bare.size() >= 2;
         t = static_cast<const ParenExpr*>(t)->X) {
      bare = bare.substr(1, bare.size() - 2);
    }
    return std::string(bare) + "{}";
  };
  std::vector<const TypeSpec*> followed;  // a declaration cycle ends in nil
  for (const Node* t = type; t != nullptr;) {
    switch (t->kind) {
      case NodeKind::ParenExpr:
        t = static_cast<const ParenExpr*>(t)->X;
        continue;
      case NodeKind::IndexExpr:  // an instance: its generic type decides
        t = static_cast<const IndexExpr*>(t)->X;
        continue;
      case NodeKind::IndexListExpr:
        t = static_cast<const IndexListExpr*>(t)->X;
        continue;
      case NodeKind::StructType:
        return literal();
      case NodeKind::ArrayType:
        return static_cast<const ArrayType*>(t)->Len != nullptr ? literal() : "nil";
      case NodeKind::Ident: {
        std::string_view name = static_cast<const Ident*>(t)->Name;
        if (predeclared(name)) return predeclaredZero(name);
        const TypeSpec* s = declared.find(name);
        if (s == nullptr || std::find(followed.begin(), followed.end(), s) != followed.end()) return "nil";
        followed.push_back(s);
        t = s->Type;
        continue;
      }
      default:
        return "nil";
    }
  }
  return "nil";
}

std::string whatis(Node* type, Function* f) {
  Qualifier names(f);
  return type_string(type, names);
}

void walkTypes(File* file) {
  declaring = file;
  declared.reset(file);
  declaredImports.clear();
  for (int32_t i = 0; i < file->Imports.len; ++i) {
    const ImportSpec* s = file->Imports[i];
    Import imp;
    if (s->Name != nullptr) imp.name = s->Name->Name;
    if (!unquote(s->Path->Value, &imp.path)) imp.path = s->Path->Value;
    declaredImports.push_back(std::move(imp));
  }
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
  if (spec->TypeParams != nullptr && spec->TypeParams->List_.len > 0) {
    FATAL(typ + " has type parameters: generic interfaces are not supported");
  }
  std::vector<const InterfaceType*> open = {static_cast<InterfaceType*>(spec->Type)};
  std::vector<Method> methods;
  collect(open[0], false, &methods, &open);
  record(methods);
  return false;
}
