#include "emitter/imports.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "diag.h"
#include "flags.h"
#include "gobuild/locate.h"
#include "gobuild/package.h"
#include "gosyntax/quote.h"
#include "gosyntax/source.h"
#include "reader/reader.h"
#include "registry.h"

using gobuild::suggestedName;

namespace {

// The import that a qualifier of the declaring file names, or null.
const Import* importNamed(std::string_view q) {
  for (const Import& imp : declaredImports) {
    if (imp.name.empty() ? suggestedName(imp.path) == q : imp.name == q) return &imp;
  }
  return nullptr;
}

bool standardLibrary(std::string_view path) {
  return path.substr(0, path.find('/')).find('.') == std::string_view::npos;
}

/// Calls fn(path, qualifier, start, end) for every mention in text, in
/// order; [start, end) is the mention's extent.
template <class Fn>
void mentions(const std::string& text, Fn fn) {
  for (size_t at = text.find(kMentionStart); at != std::string::npos; at = text.find(kMentionStart, at + 1)) {
    size_t q = text.find(kMentionQualifier, at);
    size_t end = text.find(kMentionEnd, at);
    if (q == std::string::npos || end == std::string::npos || q > end) return;
    fn(std::string_view(text).substr(at + 1, q - at - 1), std::string_view(text).substr(q + 1, end - q - 1), at,
       end + 1);
  }
}

/// The texts of a record in the order the generated file writes them.
std::vector<std::string*> texts(Function* f) { return {&f->Param, &f->Result, &f->Unimplemented}; }

void replaceMentions(std::string* text, const std::map<std::string, std::string, std::less<>>& names) {
  if (text->find(kMentionStart) == std::string::npos) return;
  std::string out;
  size_t from = 0;
  mentions(*text, [&](std::string_view path, std::string_view, size_t start, size_t end) {
    out.append(*text, from, start - from);
    out += names.find(path)->second;
    from = end;
  });
  out.append(*text, from);
  *text = std::move(out);
}

/// The import path of the implementing package, for the internal-package
/// rule; empty when it has none.
std::string implementingPath() {
  return gobuild::dirImportPath(absolutePath(use));
}

/// The import declaration of specs, and of the declaring package when
/// ownPath: standard-library packages first; the declaring package, whatever
/// its path, with the others; a name the path suggests left out.
std::string importText(std::vector<Import> specs, bool ownPath) {
  std::vector<std::pair<bool, Import>> named;
  for (Import& spec : specs) {
    if (spec.name == suggestedName(spec.path)) spec.name.clear();
    named.emplace_back(!standardLibrary(spec.path), std::move(spec));
  }
  if (ownPath) named.emplace_back(true, Import{"", importPath});
  if (named.empty()) return "";
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? b.first : a.second.path < b.second.path;
  });
  std::string text = "import (\n";
  for (size_t i = 0; i < named.size(); ++i) {
    if (i > 0 && named[i].first && !named[i - 1].first) text += '\n';
    const Import& spec = named[i].second;
    text += '\t';
    if (!spec.name.empty()) text += spec.name + ' ';
    gosyntax::append_quoted(text, spec.path);
    text += '\n';
  }
  return text + ")\n\n";
}

}  // namespace

std::string importDecl(const std::vector<Function*>& stubs) {
  std::set<std::string> used;
  bool ownPath = false;
  for (const Function* f : stubs) {
    used.insert(f->qualifiers.begin(), f->qualifiers.end());
    ownPath = ownPath || f->ownPackage;
  }
  std::vector<Import> specs;
  std::map<std::string, std::string, std::less<>> names;  // path to its name here
  std::set<std::string, std::less<>> taken;
  for (const std::string& q : used) {
    const Import* imp = importNamed(q);
    if (imp == nullptr) FATAL(gosyntax::quote(def) + " imports no package " + q);
    specs.push_back(*imp);
    names.emplace(imp->path, q);
    taken.insert(q);
  }
  if (ownPath) taken.insert(ownQualifier);

  // Other packages' paths, with the qualifier of their first mention.
  std::set<std::string, std::less<>> mentioned;
  std::map<std::string, std::string, std::less<>> first;
  for (Function* f : stubs) {
    for (std::string* text : texts(f)) {
      mentions(*text, [&](std::string_view path, std::string_view q, size_t, size_t) {
        mentioned.emplace(path);
        if (names.find(path) == names.end()) first.emplace(path, q);
      });
    }
  }
  auto declaredImport = [](std::string_view path) -> const Import* {
    for (const Import& imp : declaredImports)
      if (imp.path == path) return &imp;
    return nullptr;
  };
  // The paths other packages' files name: the implementing package must be
  // allowed to import them (the declaring file's own are as it wrote them).
  if (!mentioned.empty()) {
    if (std::string importer = implementingPath(); !importer.empty()) {
      for (const std::string& path : mentioned) {
        if (!gobuild::mayImport(importer, path))
          FATAL("stubs need " + gosyntax::quote(path) + ", an internal package that " + importer +
                " cannot import");
      }
    }
  }
  std::vector<std::string_view> order;
  for (const auto& [path, q] : first)
    if (declaredImport(path) != nullptr) order.push_back(path);
  for (const auto& [path, q] : first)
    if (declaredImport(path) == nullptr) order.push_back(path);
  for (std::string_view path : order) {
    const Import* imp = declaredImport(path);
    // A blank or dot import gives the package no name to refer to it by.
    bool named = imp != nullptr && !imp->name.empty() && imp->name != "_" && imp->name != ".";
    std::string base = named ? imp->name : first.find(path)->second;
    std::string name = base;
    for (int k = 2; taken.count(name); ++k) name = base + std::to_string(k);
    taken.insert(name);
    names.emplace(path, name);
    specs.push_back({name, std::string(path)});
  }
  if (!mentioned.empty()) {
    for (Function* f : stubs)
      for (std::string* text : texts(f)) replaceMentions(text, names);
  }
  return importText(std::move(specs), ownPath);
}
