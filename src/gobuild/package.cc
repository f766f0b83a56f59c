#include "gobuild/package.h"

#include <sys/stat.h>

#include <algorithm>

#include "gobuild/gofiles.h"
#include "gosyntax/errors.h"
#include "gosyntax/parser.h"
#include "gosyntax/source.h"
#include "gosyntax/unicode.h"

using namespace gosyntax;

namespace gobuild {

Package::Package(std::string dir, const BuildContext& target, std::string only_package,
                 const struct stat* skip)
    : dir_(std::move(dir)), target_(target), only_package_(std::move(only_package)) {
  if (skip != nullptr) skip_ = *skip;
}

namespace {

// The trees of every package read: a run keeps them to its end. The first
// block is a huge page, not a page fault every 4 KB of a tree.
Arena& trees() {
  static Arena a;
  static bool reserved = false;
  if (!reserved) a.reserve(kHugePage);
  reserved = true;
  return a;
}

}  // namespace

void Package::list() {
  listed_ = true;
  const std::vector<GoEntry>* entries = goEntries(dir_);
  if (entries == nullptr) return;
  for (const GoEntry& e : *entries) {
    // Tests and files of other platforms are never opened; nor is anything
    // but a regular file (a FIFO would block, and a lookup never stops the run).
    if (e.kind != GoEntry::Regular || !compiled_name(target_, e.name)) continue;
    struct stat st;
    if (skip_ && stat((dir_ + "/" + e.name).c_str(), &st) == 0 && same_file(st, *skip_)) continue;
    const GoText& t = goFileText(dir_, e.name);
    if (!t.ok || !t.whole) continue;
    Source& s = sources_.emplace_back();
    s.name = e.name;
    s.text = t.text;
  }
}

void Package::parse(Source& s) {
  s.parsed = true;
  // The build constraints are read only now: most files never get here.
  if (!compiled_source(target_, s.name, s.text)) return;
  s.path = clean_path(dir_ + "/" + s.name);
  ErrorList errors;
  File* f = parse_file(fset_, s.path, s.text, SkipObjectResolution, trees(), errors);
  if (!errors.empty() || f == nullptr || f->Name == nullptr) return;
  if (!only_package_.empty() && f->Name->Name != only_package_) return;
  s.file = f;
  // A name declared twice in one file keeps its first declaration.
  for (const TypeSpec* spec : typeSpecs(f)) s.types.emplace(spec->Name->Name, spec);
}

TypeDecl Package::findType(std::string_view name) {
  if (!listed_) list();
  for (Source& s : sources_) {
    if (!s.parsed) {
      if (!mayDeclare(s.text, name)) continue;
      parse(s);
    }
    auto it = s.types.find(name);
    if (it != s.types.end()) return {it->second, s.file, &s.path};
  }
  return {};
}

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

bool mayDeclare(std::string_view text, std::string_view name) {
  // A byte that can be part of an identifier (any non-ASCII byte counts).
  auto word = [](unsigned char c) {
    return c >= 0x80 || c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
  };
  if (name.empty()) return false;
  for (size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
    size_t end = at + name.size();
    if ((at > 0 && word(text[at - 1])) || (end < text.size() && word(text[end]))) continue;
    // A type spec goes on with a type, "=" or type parameters, on the same
    // line: not with a line's end, as an embedded field does, nor with
    // what ends an operand or a statement.
    size_t q = end;
    while (q < text.size() && (text[q] == ' ' || text[q] == '\t' || text[q] == '\r')) ++q;
    if (q == text.size() || std::string_view("\n;,.:)}").find(text[q]) != std::string_view::npos) continue;
    // What stands before the name, white space (line breaks included) aside.
    size_t p = at;
    bool newline = false;
    while (p > 0 && (text[p - 1] == ' ' || text[p - 1] == '\t' || text[p - 1] == '\r' || text[p - 1] == '\n')) {
      newline |= text[--p] == '\n';
    }
    if (p == 0 || newline) return true;
    // The keyword type ends at p, white space aside.
    auto afterType = [&](size_t p) {
      while (p > 0 && (text[p - 1] == ' ' || text[p - 1] == '\t' || text[p - 1] == '\r' || text[p - 1] == '\n')) --p;
      return p >= 4 && text.substr(p - 4, 4) == "type" && (p == 4 || !word(text[p - 5]));
    };
    char c = text[p - 1];
    if (c == ';' || (c == '/' && p >= 2 && text[p - 2] == '*') || (c == '(' && afterType(p - 1)) || afterType(p))
      return true;
  }
  return false;
}

namespace {

bool majorVersion(std::string_view elem) {
  return elem.size() >= 2 && elem[0] == 'v' &&
         std::all_of(elem.begin() + 1, elem.end(), [](char c) { return c >= '0' && c <= '9'; });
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
    auto [r, size] = decode_rune(elem.substr(end));
    if (size == 0 || !(r == '_' || is_letter(r) || is_digit(r))) break;
    if (r == 0xFFFD && size == 1) break;
    end += static_cast<size_t>(size);
  }
  return std::string(elem.substr(0, end));
}

}  // namespace gobuild
