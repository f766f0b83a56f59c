#include "emitter/imports.h"

#include <algorithm>
#include <set>
#include <vector>

#include "diag.h"
#include "flags.h"
#include "gosyntax/quote.h"
#include "gosyntax/unicode.h"
#include "registry.h"

namespace {

bool majorVersion(std::string_view elem) {
  return elem.size() >= 2 && elem[0] == 'v' &&
         std::all_of(elem.begin() + 1, elem.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The import that a qualifier names, or null.
const Import* importNamed(std::string_view q) {
  for (const Import& imp : declaredImports) {
    if (imp.name.empty() ? suggestedName(imp.path) == q : imp.name == q) return &imp;
  }
  return nullptr;
}

bool standardLibrary(std::string_view path) {
  return path.substr(0, path.find('/')).find('.') == std::string_view::npos;
}

}  // namespace

std::string suggestedName(std::string_view path) {
  size_t slash = path.rfind('/');
  std::string_view elem = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (majorVersion(elem) && slash != std::string_view::npos) {
    std::string_view head = path.substr(0, slash);
    size_t before = head.rfind('/');
    elem = before == std::string_view::npos ? head : head.substr(before + 1);
  }
  if (elem.starts_with("go-")) elem.remove_prefix(3);
  size_t end = 0;
  while (end < elem.size()) {
    auto [r, size] = gosyntax::decode_rune(elem.substr(end));
    if (size == 0 || !(r == '_' || gosyntax::is_letter(r) || gosyntax::is_digit(r))) break;
    if (r == 0xFFFD && size == 1) break;
    end += static_cast<size_t>(size);
  }
  return std::string(elem.substr(0, end));
}

std::string importDecl(const std::vector<Function*>& stubs) {
  std::set<std::string> used;
  bool ownPackage = false;
  for (const Function* f : stubs) {
    used.insert(f->qualifiers.begin(), f->qualifiers.end());
    ownPackage = ownPackage || f->ownPackage;
  }
  // Standard-library packages first; the declaring package, whatever its
  // path, with the others.
  std::vector<std::pair<bool, Import>> named;
  for (const std::string& q : used) {
    const Import* imp = importNamed(q);
    if (imp == nullptr) FATAL(gosyntax::quote(def) + " imports no package " + q);
    Import spec = *imp;
    if (spec.name == suggestedName(spec.path)) spec.name.clear();
    named.emplace_back(!standardLibrary(spec.path), std::move(spec));
  }
  if (ownPackage) named.emplace_back(true, Import{"", importPath});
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
