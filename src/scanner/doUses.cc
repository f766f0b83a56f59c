#include <sys/stat.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diag.h"
#include "flags.h"
#include "gobuild/buildtags.h"
#include "gosyntax/parsedir.h"
#include "gosyntax/parser.h"
#include "gosyntax/position.h"
#include "gosyntax/quote.h"
#include "gosyntax/source.h"
#include "gosyntax/unicode.h"
#include "phases.h"
#include "registry.h"

using namespace gosyntax;

namespace {

/// Whether a method's receiver list declares it on typ itself: the type of
/// its first receiver is typ, or an instance of it, behind any number of
/// pointers and parentheses.
bool onTyp(const FieldList* recv) {
  if (recv == nullptr || recv->List_.empty()) return false;
  const Node* t = recv->List_[0]->Type;
  while (t != nullptr) {
    switch (t->kind) {
      case NodeKind::StarExpr:
        t = static_cast<const StarExpr*>(t)->X;
        continue;
      case NodeKind::ParenExpr:
        t = static_cast<const ParenExpr*>(t)->X;
        continue;
      case NodeKind::IndexExpr:
        t = static_cast<const IndexExpr*>(t)->X;
        continue;
      case NodeKind::IndexListExpr:
        t = static_cast<const IndexListExpr*>(t)->X;
        continue;
      case NodeKind::Ident:
        return static_cast<const Ident*>(t)->Name == typ;
      default:
        return false;
    }
  }
  return false;
}

/// The records by Name: an interface may declare one name twice.
using ByName = std::unordered_map<std::string_view, std::vector<Function*>>;

/// Attaches every unexported method of file that some record expects, and
/// marks the records whose exported method the file declares on typ. A
/// stub calls its implementation through the receiver, so a function
/// without one is never an implementation.
void scanFile(const DirFile& df, const ByName& names) {
  const List<Decl>& decls = df.file->Decls;
  for (int32_t i = 0; i < decls.len; ++i) {
    Node* d = decls.data[i];
    if (d->kind != NodeKind::FuncDecl) continue;
    auto* fn = static_cast<FuncDecl*>(d);
    if (fn->Recv == nullptr) continue;
    std::string_view name = fn->Name->Name;
    if (is_exported(name)) {
      auto w = names.find(name);
      if (w == names.end() || !onTyp(fn->Recv)) continue;
      for (Function* f : w->second) f->Written = df.name;
      continue;
    }
    auto it = byname.find(std::string(name));
    if (it == byname.end()) continue;
    Function* f = it->second;
    if (!f->Found.empty()) FATAL("found " + f->Internal + " in " + f->Found + " and " + df.name);
    f->Found = df.name;
    const FieldList* params = fn->Type->Params;
    for (int32_t j = 0; params != nullptr && j < params->List_.len; ++j) {
      const Field* p = params->List_[j];
      if (p->Names.empty()) f->paramnames.emplace_back();
      for (int32_t k = 0; k < p->Names.len; ++k) f->paramnames.emplace_back(p->Names[k]->Name);
    }
  }
}

}  // namespace

void doUses() {
  FileSet fset;
  PackageTable table;
  std::string err;
  // The file being regenerated is not read, under any name that leads to it:
  // whatever an earlier run or a merge left in it must not decide what it
  // becomes.
  struct stat outSt;
  bool outExists = stat(out.c_str(), &outSt) == 0;
  auto scanned = [&](std::string_view name, const std::string& path) {
    if (!gobuild::compiled_file(target, name, path)) return false;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return true;
    return !(outExists && same_file(st, outSt));
  };
  // Resolution is not needed to find declarations by name, but it can fail
  // (scopes nested too deeply), and such a file must stop the run.
  if (!parse_dir(fset, use, 0, &table, &err, scanned)) FATAL(quote(use) + ":" + err);
  // Package lspimpl, or else the one package that is not a test package.
  auto pkg = table.packages.find("lspimpl");
  if (pkg == table.packages.end()) {
    for (auto it = table.packages.begin(); it != table.packages.end(); ++it) {
      if (it->first.ends_with("_test")) continue;
      if (pkg != table.packages.end()) {
        pkg = table.packages.end();
        break;
      }
      pkg = it;
    }
  }
  // Naming the wrong directory must not silently turn every forwarding stub
  // into a not-implemented one.
  if (pkg == table.packages.end()) FATAL(quote(use) + ": no package lspimpl");
  implPackage = pkg->first;
  ByName names;
  for (Function* f : types) names[f->Name].push_back(f);
  for (const DirFile& df : pkg->second) scanFile(df, names);
}
