#include "gobuild/pkgdir.h"

#include <algorithm>
#include <vector>

#include "gobuild/gofiles.h"
#include "gosyntax/arena.h"
#include "gosyntax/errors.h"
#include "gosyntax/position.h"
#include "gosyntax/scanner.h"

namespace gobuild {
namespace {

using gosyntax::Token;

/// Reads tokens of the head of a file: package clause, then import
/// declarations.
class HeadReader {
 public:
  explicit HeadReader(std::string_view text) : text_(text) {
    file_ = fset_.add_file("x.go", static_cast<int64_t>(text.size()));
    scanner_.init(file_, text, &errors_, gosyntax::Scanner::HeadOnly, &arena_);
    next();
  }

  // Head = "package" Ident ";" { "import" ( Spec | "(" { Spec ";" } ")" ) ";" } .
  bool read(GoHeader* out) {
    if (tok_ != Token::PACKAGE) return false;
    next();
    if (tok_ != Token::IDENT) return false;
    out->name = std::string(lit_);
    next();
    if (tok_ != Token::SEMICOLON) return false;
    next();
    while (tok_ == Token::IMPORT) {
      next();
      if (tok_ == Token::LPAREN) {
        next();
        while (tok_ != Token::RPAREN) {
          if (!spec(out)) return false;
          if (tok_ == Token::SEMICOLON) next();
          else if (tok_ != Token::RPAREN) return false;
        }
        next();
      } else if (!spec(out)) {
        return false;
      }
      if (tok_ != Token::SEMICOLON && tok_ != Token::EOF_) return false;
      if (tok_ == Token::SEMICOLON) next();
    }
    // What go build reads stops before the current token.
    out->end = std::min(static_cast<size_t>(file_->offset(pos_)), text_.size());
    if (text_.substr(0, out->end).find('\0') != std::string_view::npos) return false;
    return errors_.empty();
  }

 private:
  // Spec = [ Ident | "." ] String .
  bool spec(GoHeader* out) {
    if (tok_ == Token::IDENT || tok_ == Token::PERIOD) next();
    if (tok_ != Token::STRING) return false;
    if (lit_ == "\"C\"" || lit_ == "`C`") out->imports_c = true;
    next();
    return true;
  }

  void next() { tok_ = scanner_.scan(&pos_, &lit_); }

  std::string_view text_;
  gosyntax::FileSet fset_;
  gosyntax::SourceFile* file_ = nullptr;
  gosyntax::Arena arena_;
  gosyntax::ErrorList errors_;
  gosyntax::Scanner scanner_;
  Token tok_ = Token::EOF_;
  gosyntax::Pos pos_ = gosyntax::NoPos;
  std::string_view lit_;
};

/// The first bytes of a Go file: enough for the head of nearly every file
/// (a test's is all that is read of it).
constexpr size_t kHeadBytes = 4096;

/// Reads the head of the Go file `name` of dir into *head, and the text it
/// was read from into *text. A file a build compiles is read whole (a
/// lookup in the package searches it next); of another, its start in buf,
/// or all of it when the head may go on past that.
bool readFileHead(const std::string& dir, const std::string& name, bool all, std::span<char> buf,
                  std::string_view* text, GoHeader* head) {
  GoText t = all ? goFileText(dir, name) : goFileStart(dir, name, buf);
  if (!t.ok) return false;
  // A head cut short may end early or not parse: read it all.
  const size_t margin = 256;
  if (!t.whole && !(readGoHeader(t.text, head) && head->end + margin < t.text.size())) {
    t = goFileText(dir, name);
    if (!t.ok || !t.whole) return false;
  }
  *text = t.text;
  return t.whole ? readGoHeader(t.text, head) : true;
}

}  // namespace

bool readGoHeader(std::string_view text, GoHeader* out) {
  *out = GoHeader();
  HeadReader reader(text);
  return reader.read(out);
}

bool hasGoFiles(const std::string& dir) {
  const std::vector<GoEntry>* entries = goEntries(dir);
  if (entries == nullptr) return false;
  return std::any_of(entries->begin(), entries->end(), [](const GoEntry& e) { return e.kind != GoEntry::Directory; });
}

bool isPackageDir(const BuildContext& ctx, const std::string& dir) {
  const std::vector<GoEntry>* entries = goEntries(dir);
  if (entries == nullptr) return false;
  std::string package;             // of the first admitted non-test file
  std::vector<std::string> tests;  // package names of admitted test files
  size_t admitted = 0;
  std::vector<char> buf(kHeadBytes);
  for (const GoEntry& e : *entries) {
    const std::string& n = e.name;
    if (e.kind == GoEntry::Dangling) return false;
    if (e.kind == GoEntry::Directory || n[0] == '_' || n[0] == '.') continue;
    if (!good_os_arch_file(ctx, n)) continue;
    if (e.kind != GoEntry::Regular) return false;  // a FIFO, socket or device
    const bool test = n.ends_with("_test.go");
    std::string_view text;
    GoHeader head;
    if (!readFileHead(dir, n, !test, buf, &text, &head)) return false;
    if (!should_build(ctx, text)) continue;
    if (head.imports_c && !ctx.cgo) continue;
    if (head.name == "documentation") continue;
    ++admitted;
    if (test) {
      tests.push_back(head.name);
    } else if (package.empty()) {
      package = head.name;
    } else if (head.name != package) {
      return false;
    }
  }
  for (const std::string& t : tests) {
    if (!package.empty() && t != package && t != package + "_test") return false;
  }
  return admitted > 0;
}

}  // namespace gobuild
