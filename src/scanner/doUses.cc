#include <sys/stat.h>

#include <string>

#include "diag.h"
#include "flags.h"
#include "gosyntax/buildtags.h"
#include "gosyntax/parsedir.h"
#include "gosyntax/parser.h"
#include "gosyntax/position.h"
#include "gosyntax/quote.h"
#include "gosyntax/unicode.h"
#include "phases.h"
#include "registry.h"

using namespace gosyntax;

namespace {

/// Attaches every unexported function of file that some record expects.
void scanFile(const DirFile& df) {
  const List<Decl>& decls = df.file->Decls;
  for (int32_t i = 0; i < decls.len; ++i) {
    Node* d = decls.data[i];
    if (d->kind != NodeKind::FuncDecl) continue;
    auto* fn = static_cast<FuncDecl*>(d);
    std::string_view name = fn->Name->Name;
    if (is_exported(name)) continue;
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
    if (!compiled_file(target, name, path)) return false;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return true;
    return !(outExists && st.st_dev == outSt.st_dev && st.st_ino == outSt.st_ino);
  };
  // Resolution is not needed to find declarations by name, but it can fail
  // (scopes nested too deeply), and such a file must stop the run.
  if (!parse_dir(fset, use, 0, &table, &err, scanned)) FATAL(quote(use) + ":" + err);
  auto pkg = table.packages.find("lspimpl");
  // Naming the wrong directory must not silently turn every forwarding stub
  // into a not-implemented one.
  if (pkg == table.packages.end()) FATAL(quote(use) + ": no package lspimpl");
  for (const DirFile& df : pkg->second) scanFile(df);
}
