#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "diag.h"
#include "flags.h"
#include "gobuild/locate.h"
#include "gobuild/package.h"
#include "gosyntax/printer.h"
#include "gosyntax/quote.h"
#include "gosyntax/source.h"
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

// ---------------------------------------------------------------------------
// Where names are met: the declaring file, the other files of its package,
// and the files of the packages its interface reaches.

/// A package other than the declaring one, located and read once a name
/// needs it.
struct OtherPackage {
  std::string path;  ///< its import path
  gobuild::Package files;
};

/// The file a name is met in. pkg is null for the declaring package.
struct Scope {
  const File* file = nullptr;
  std::string_view path;  ///< the file's name in messages
  OtherPackage* pkg = nullptr;
};

// The file whose interface is being read.
File* declaringFile = nullptr;
std::string declaringDir;  // absolute
// The declaring file's top-level types, and the other files of its package.
std::unordered_map<std::string_view, const TypeSpec*> ownTypes;
std::unique_ptr<gobuild::Package> siblings;
// The packages read, by directory; a package is read once per run. And
// where each import path was found from each directory (null: nowhere).
std::map<std::string, std::unique_ptr<OtherPackage>> packages;
std::map<std::pair<std::string, std::string>, OtherPackage*> located;

Scope declaringScope() { return {declaringFile, def, nullptr}; }

Scope scopeOf(const gobuild::TypeDecl& d, OtherPackage* pkg) {
  return d.spec == nullptr ? Scope{} : Scope{d.file, *d.path, pkg};
}

/// The import path that file's imports give the qualifier q: the import
/// named q, else the one whose path suggests q; none when there is none.
std::optional<std::string> importOf(const Scope& s, std::string_view q) {
  const List<ImportSpec>& imports = s.file->Imports;
  for (int32_t i = 0; i < imports.len; ++i) {
    const ImportSpec* spec = imports[i];
    std::string path;
    if (!unquote(spec->Path->Value, &path)) continue;
    bool named = spec->Name != nullptr ? spec->Name->Name == q : gobuild::suggestedName(path) == q;
    if (named) return path;
  }
  return std::nullopt;
}

/// The package of import path as the go command finds it for the files of
/// the declaring directory (a file of the Go tree itself: for its own
/// directory, where the tree's vendored packages are found). Null when it is
/// not found.
OtherPackage* loadPackage(const std::string& path, const Scope& s) {
  const std::string root = gobuild::goRoot();
  std::string from = declaringDir;
  if (s.pkg != nullptr && !root.empty() && s.pkg->files.dir().starts_with(root + "/src/")) {
    from = s.pkg->files.dir();
  }
  // Each path is looked up once from each directory.
  auto [found, added] = located.try_emplace({path, from});
  if (!added) return found->second;
  std::string dir = gobuild::findPackage(path, from);
  if (dir.empty()) return nullptr;
  // Another package's files are those the go command builds: its target
  // takes the go command's settings file into account, the run's does not.
  static const gobuild::BuildContext goTarget = gobuild::goBuildContext();
  std::unique_ptr<OtherPackage>& p = packages[dir];
  if (!p) p.reset(new OtherPackage{path, gobuild::Package(dir, goTarget)});
  return found->second = p.get();
}

/// The declaration of an unqualified type name of s's package: in the
/// declaring package, the declaring file's first.
gobuild::TypeDecl lookupIdent(std::string_view name, const Scope& s) {
  if (s.pkg != nullptr) return s.pkg->files.findType(name);
  auto it = ownTypes.find(name);
  if (it != ownTypes.end()) return {it->second, declaringFile, &def};
  return siblings->findType(name);
}

/// A declaration found, with the scope of the file that holds it.
struct Found {
  gobuild::TypeDecl decl;
  Scope scope;
};

/// The declaration of Q.N as met in s. A package that cannot be found, or
/// that declares no type N, stops the run; so does a file that imports no
/// package Q, unless unimported, when the result is empty.
Found lookupQualified(std::string_view q, std::string_view n, const Scope& s, bool unimported = false) {
  std::optional<std::string> path = importOf(s, q);
  if (!path) {
    if (unimported) return {};
    FATAL(quote(s.path) + " imports no package " + std::string(q));
  }
  OtherPackage* pkg = loadPackage(*path, s);
  if (pkg == nullptr) {
    FATAL("cannot find package " + quote(*path) + " (" + std::string(q) + "." + std::string(n) + " in " +
          std::string(s.path) + ")");
  }
  gobuild::TypeDecl d = pkg->files.findType(n);
  if (d.spec == nullptr) FATAL("no type " + std::string(n) + " in " + quote(*path));
  return {d, scopeOf(d, pkg)};
}

bool generic(const TypeSpec* s) { return s->TypeParams != nullptr && s->TypeParams->List_.len > 0; }

// The name of an instance: G in G[A] and in G[A, B].
const Node* instanceBase(const Node* t) {
  if (t->kind == NodeKind::IndexExpr) return static_cast<const IndexExpr*>(t)->X;
  if (t->kind == NodeKind::IndexListExpr) return static_cast<const IndexListExpr*>(t)->X;
  return t;
}

const Node* unparen(const Node* t) {
  while (t != nullptr && t->kind == NodeKind::ParenExpr) t = static_cast<const ParenExpr*>(t)->X;
  return t;
}

// ---------------------------------------------------------------------------
// Rendering.

/// How the generated file writes the names of a type met in scope:
/// exported names of the declaring package qualified with its name, those
/// of another package with a mention of it, predeclared names as they are.
class Qualifier : public NameWriter {
 public:
  Qualifier(Function* f, const Scope& scope) : f_(f), scope_(scope) {}

  void ident(std::string& out, std::string_view name) override {
    if (is_exported(name)) {
      if (scope_.pkg == nullptr) {
        f_->ownPackage = true;
        out += ownQualifier;
      } else {
        out += mention(scope_.pkg->path, scope_.file->Name->Name);
      }
      out += '.';
    } else if (!predeclared(name)) {
      // Another package can neither name it nor implement a method that uses it.
      FATAL(f_->Name + " uses " + std::string(name) + ", which is not exported");
    }
    out += name;
  }
  void qualifier(std::string& out, std::string_view q) override {
    // The declaring file's own qualifiers are settled with its imports.
    if (scope_.file == declaringFile) {
      f_->qualifiers.emplace(q);
      out += q;
      return;
    }
    std::optional<std::string> path = importOf(scope_, q);
    if (!path) FATAL(quote(scope_.path) + " imports no package " + std::string(q));
    out += mention(*path, q);
  }
  [[noreturn]] void unsupported(const Node* e) override { ::unsupported(e); }

 private:
  Function* f_;
  const Scope& scope_;
};

/// The text of a type of f's method met in s. The declaring file's
/// qualifiers, and whether the declaring package is named, go to f.
std::string render(const Node* type, Function* f, const Scope& s) {
  Qualifier names(f, s);
  return type_string(type, names);
}

std::string predeclaredZero(std::string_view name) {
  static const std::unordered_set<std::string_view> numeric = {
      "int",   "int8",    "int16",   "int32",     "int64",      "uint", "uint8", "uint16", "uint32",
      "uint64", "uintptr", "float32", "float64", "complex64", "complex128", "byte", "rune"};
  if (name == "string") return "\"\"";
  if (name == "bool") return "false";
  return numeric.count(name) ? "0" : "nil";
}

/// The zero value of a result type met in s whose text is text: nil, "",
/// false, 0, or text followed by "{}" for arrays with a length and structs
/// (without the parentheses that enclose the whole text, which a composite
/// literal cannot have). A declared name gives what its declared type gives,
/// followed through the declarations of its package and of the packages
/// they name; a name of a package the file does not import, or of a
/// declaration cycle, gives nil. A package that cannot be found, or that
/// declares no such type, stops the run as for an embedded name.
std::string zeroValue(const Node* type, const std::string& text, Scope s) {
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
    Found next;
    switch (t->kind) {
      case NodeKind::ParenExpr:
        t = static_cast<const ParenExpr*>(t)->X;
        continue;
      case NodeKind::IndexExpr:  // an instance: its generic type decides
      case NodeKind::IndexListExpr:
        t = instanceBase(t);
        continue;
      case NodeKind::StructType:
        return literal();
      case NodeKind::ArrayType:
        return static_cast<const ArrayType*>(t)->Len != nullptr ? literal() : "nil";
      case NodeKind::Ident: {
        std::string_view name = static_cast<const Ident*>(t)->Name;
        if (predeclared(name)) return predeclaredZero(name);
        gobuild::TypeDecl d = lookupIdent(name, s);
        next = {d, scopeOf(d, s.pkg)};
        break;
      }
      case NodeKind::SelectorExpr: {
        auto* sel = static_cast<const SelectorExpr*>(t);
        if (sel->X->kind != NodeKind::Ident) return "nil";
        // A package the file does not import: the name stays unknown.
        next = lookupQualified(static_cast<const Ident*>(sel->X)->Name, sel->Sel->Name, s, true);
        break;
      }
      default:
        return "nil";
    }
    const TypeSpec* spec = next.decl.spec;
    if (spec == nullptr || std::find(followed.begin(), followed.end(), spec) != followed.end()) return "nil";
    followed.push_back(spec);
    t = spec->Type;
    s = next.scope;
  }
  return "nil";
}

// ---------------------------------------------------------------------------
// The methods of the interface, embedded interfaces expanded.

/// A method of the interface and the file that declares it; sig is null for
/// the Error method of an embedded error.
struct Method {
  std::string_view name;
  const FuncType* sig;
  Scope scope;
};

/// What an embedded element stands for: an interface, the predeclared
/// error, or nothing (any).
struct Embedded {
  const InterfaceType* iface = nullptr;
  Scope scope;
  bool error = false;
};

[[noreturn]] void notSupported(const std::string& written) {
  FATAL(typ + " embeds " + written + ": embedded interfaces are not supported");
}

/// Follows the declaration found for the embedded element written through
/// aliases and types defined by other named types, each in the file that
/// declares it, to the interface it is.
Embedded follow(Found f, const std::string& written) {
  std::vector<const TypeSpec*> seen;
  auto notInterface = [&] { FATAL(typ + " embeds " + written + ": " + written + " is not an interface"); };
  for (;;) {
    const TypeSpec* spec = f.decl.spec;
    if (std::find(seen.begin(), seen.end(), spec) != seen.end()) notInterface();
    seen.push_back(spec);
    const Node* t = unparen(spec->Type);
    if (t == nullptr) notInterface();
    if (t->kind == NodeKind::InterfaceType) {
      if (generic(spec)) FATAL(typ + " embeds " + written + ": generic interfaces are not supported");
      return {static_cast<const InterfaceType*>(t), f.scope};
    }
    const Node* base = unparen(instanceBase(t));
    if (base->kind == NodeKind::Ident) {
      std::string_view name = static_cast<const Ident*>(base)->Name;
      gobuild::TypeDecl d = lookupIdent(name, f.scope);
      if (d.spec == nullptr) {
        if (name == "error") return {nullptr, {}, true};
        if (name == "any") return {};
        if (predeclared(name)) notInterface();
        if (f.scope.pkg == nullptr) notSupported(written);
        FATAL("no type " + std::string(name) + " in " + quote(f.scope.pkg->path));
      }
      f = {d, scopeOf(d, f.scope.pkg)};
    } else if (base->kind == NodeKind::SelectorExpr &&
               static_cast<const SelectorExpr*>(base)->X->kind == NodeKind::Ident) {
      auto* sel = static_cast<const SelectorExpr*>(base);
      f = lookupQualified(static_cast<const Ident*>(sel->X)->Name, sel->Sel->Name, f.scope);
    } else {
      notInterface();
    }
  }
}

/// What the embedded element e, met in s, stands for. The declaring file's
/// own names keep their narrower rule: an interface declared there without
/// type parameters, and no alias.
Embedded resolveEmbedded(const Node* e, const Scope& s) {
  std::string written = expr_string(e);
  const Node* base = instanceBase(e);
  if (base->kind == NodeKind::SelectorExpr && static_cast<const SelectorExpr*>(base)->X->kind == NodeKind::Ident) {
    auto* sel = static_cast<const SelectorExpr*>(base);
    return follow(lookupQualified(static_cast<const Ident*>(sel->X)->Name, sel->Sel->Name, s), written);
  }
  if (base->kind != NodeKind::Ident || (s.file == declaringFile && base != e)) notSupported(written);
  std::string_view name = static_cast<const Ident*>(base)->Name;
  if (s.file == declaringFile) {
    auto it = ownTypes.find(name);
    if (it != ownTypes.end()) {
      const TypeSpec* spec = it->second;
      if (generic(spec) || spec->Assign || spec->Type == nullptr || spec->Type->kind != NodeKind::InterfaceType)
        notSupported(written);
      return {static_cast<const InterfaceType*>(spec->Type), s};
    }
  }
  gobuild::TypeDecl d = lookupIdent(name, s);
  if (d.spec != nullptr) return follow({d, scopeOf(d, s.pkg)}, written);
  if (name == "error") return {nullptr, {}, true};
  if (name == "any") return {};
  if (s.pkg == nullptr) notSupported(written);
  FATAL("no type " + std::string(name) + " in " + quote(s.pkg->path));
}

/// Lists the methods of an interface in place, those of embedded interfaces
/// among them. A method whose name is already listed is left out, and so is
/// one that an interface being expanded declares itself (its own method
/// wins, wherever it stands). An interface met again while it is being
/// expanded stops the run; one expanded before is not expanded again: its
/// methods are already listed.
class Collector {
 public:
  std::vector<Method> methods;

  void expand(const InterfaceType* iface, const Scope& s) {
    open_.push_back(iface);
    own_.emplace_back();
    const FieldList* list = iface->Methods;
    for (int32_t i = 0; list != nullptr && i < list->List_.len; ++i) {
      const List<Ident>& names = list->List_[i]->Names;
      for (int32_t k = 0; k < names.len; ++k) own_.back().insert(names[k]->Name);
    }
    for (int32_t i = 0; list != nullptr && i < list->List_.len; ++i) {
      Field* m = list->List_[i];
      if (!m->Names.empty()) {
        if (m->Type == nullptr || m->Type->kind != NodeKind::FuncType) unsupported(m->Type);
        add({m->Names[0]->Name, static_cast<const FuncType*>(m->Type), s}, open_.size() - 1);
        continue;
      }
      if (m->Type == nullptr) unsupported(m->Type);
      Embedded inner = resolveEmbedded(m->Type, s);
      if (inner.error) add({"Error", nullptr, {}}, open_.size());
      if (inner.iface == nullptr || done_.count(inner.iface)) continue;
      if (std::find(open_.begin(), open_.end(), inner.iface) != open_.end()) notSupported(expr_string(m->Type));
      expand(inner.iface, inner.scope);
    }
    done_.insert(iface);
    open_.pop_back();
    own_.pop_back();
  }

 private:
  // Lists m, declared by the interface at depth in open_ (its own method
  // there, or one that interface's embedded element brings).
  void add(const Method& m, size_t depth) {
    for (size_t i = 0; i < depth && i < own_.size(); ++i)
      if (own_[i].count(m.name)) return;
    if (!listed_.insert(m.name).second) return;
    methods.push_back(m);
  }

  std::vector<const InterfaceType*> open_;
  std::vector<std::unordered_set<std::string_view>> own_;
  std::unordered_set<const InterfaceType*> done_;
  std::unordered_set<std::string_view> listed_;
};

bool returnsError(const std::vector<std::string>& results) {
  if (results.empty()) return false;
  const std::string& last = results.back();
  return last == "error" || last == "any" || last == "interface{}";
}

/// One entry per name of each field (one for an unnamed field), rendered
/// in s.
void entries(Function* fn, const FieldList* list, const Scope& s, std::vector<std::string>* texts) {
  for (int32_t i = 0; list != nullptr && i < list->List_.len; ++i) {
    const Field* f = list->List_[i];
    std::string text = render(f->Type, fn, s);
    for (int32_t k = 0; k < std::max<int32_t>(1, f->Names.len); ++k) texts->push_back(text);
  }
}

/// The zero values of the results a stub without implementation returns:
/// those before a last error, any or interface{}; none for a stub that
/// panics.
void zeros(Function* f, const FuncType* sig, const Scope& s) {
  if (!returnsError(f->Results)) return;
  const FieldList* list = sig->Results;
  for (int32_t i = 0; list != nullptr && i < list->List_.len; ++i) {
    const Field* field = list->List_[i];
    for (int32_t k = 0; k < std::max<int32_t>(1, field->Names.len); ++k) {
      size_t at = f->zeros.size();
      if (at + 1 >= f->Results.size()) return;
      f->zeros.push_back(zeroValue(field->Type, f->Results[at], s));
    }
  }
}

/// Makes the records of the methods, in order.
void record(const std::vector<Method>& methods) {
  for (const Method& m : methods) {
    // Another package could never implement it, and its stub would call itself.
    if (!is_exported(m.name)) FATAL(typ + " has the unexported method " + std::string(m.name));
    Function* f = newFunction();
    f->Name = m.name;
    f->Internal = lowered(f->Name);
    if (m.sig != nullptr) {
      entries(f, m.sig->Params, m.scope, &f->paramtypes);
      entries(f, m.sig->Results, m.scope, &f->Results);
      zeros(f, m.sig, m.scope);
    } else {
      f->Results = {"string"};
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

void walkTypes(File* file) {
  declaringFile = file;
  ownTypes.clear();
  for (const TypeSpec* spec : gobuild::typeSpecs(file)) ownTypes.emplace(spec->Name->Name, spec);
  // The declaring file's directory as the go command would be run there.
  std::string abs = absolutePath(def);
  declaringDir = abs.substr(0, std::max<size_t>(1, abs.rfind('/')));
  size_t slash = def.rfind('/');
  std::string dir = slash == std::string::npos ? "." : def.substr(0, slash == 0 ? 1 : slash);
  // The package's other files, without the declaring file under any name:
  // the package reader lists and reads them when a lookup first misses here.
  struct stat self;
  bool selfKnown = stat(def.c_str(), &self) == 0;
  siblings = std::make_unique<gobuild::Package>(dir, target, std::string(file->Name->Name),
                                                selfKnown ? &self : nullptr);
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
  Collector c;
  c.expand(static_cast<InterfaceType*>(spec->Type), declaringScope());
  record(c.methods);
  return false;
}
