#include "gobuild/pkgdir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "gosyntax/arena.h"
#include "gosyntax/errors.h"
#include "gosyntax/position.h"
#include "gosyntax/scanner.h"
#include "gosyntax/source.h"

namespace gobuild {
namespace {

using gosyntax::Token;

/// The names of dir's entries that end in ".go", sorted; false when dir
/// cannot be read.
bool goNames(const std::string& dir, std::vector<std::string>* names) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return false;
  while (dirent* e = readdir(d)) {
    std::string_view n = e->d_name;
    if (n.size() > 3 && n.ends_with(".go")) names->emplace_back(n);
  }
  closedir(d);
  std::sort(names->begin(), names->end());
  return true;
}

/// Reads tokens of the head of a file: package clause, then import
/// declarations.
class HeadReader {
 public:
  explicit HeadReader(std::string_view text) : text_(text) {
    file_ = fset_.add_file("x.go", static_cast<int64_t>(text.size()));
    scanner_.init(file_, text, &errors_, 0, &arena_);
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

/// The first bytes of a Go file: enough for the head of nearly every file.
constexpr size_t kHeadBytes = 16384;

/// Up to kHeadBytes of the regular file at path; *whole tells whether that
/// is all of it. False when it cannot be read.
bool readStart(const std::string& path, std::string* out, bool* whole) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // Read into a buffer of the stack: filling a string of that size first
  // would cost more than reading the head of a small file.
  char buf[kHeadBytes + 1];
  size_t got = 0;
  while (ok && got < sizeof buf) {
    ssize_t n = read(fd, buf + got, sizeof buf - got);
    if (n < 0) ok = false;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  *whole = got <= kHeadBytes;
  out->assign(buf, std::min(got, kHeadBytes));
  return ok;
}

/// Reads the head of the Go file at path into *head and the text it was
/// read from into *text: the file's start, or all of it when the head may
/// go on past that.
bool readFileHead(const std::string& path, std::string* text, GoHeader* head) {
  bool whole = false;
  if (!readStart(path, text, &whole)) return false;
  // A head cut short may end early or not parse: read it all.
  const size_t margin = 256;
  if (whole || (readGoHeader(*text, head) && head->end + margin < text->size())) {
    return whole ? readGoHeader(*text, head) : true;
  }
  std::string err;
  return gosyntax::read_file(path, text, &err, true) && readGoHeader(*text, head);
}

}  // namespace

bool readGoHeader(std::string_view text, GoHeader* out) {
  *out = GoHeader();
  HeadReader reader(text);
  return reader.read(out);
}

bool hasGoFiles(const std::string& dir) {
  std::vector<std::string> names;
  if (!goNames(dir, &names)) return false;
  for (const std::string& n : names) {
    struct stat st;
    if (stat((dir + "/" + n).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return true;
  }
  return false;
}

bool isPackageDir(const BuildContext& ctx, const std::string& dir) {
  std::vector<std::string> names;
  if (!goNames(dir, &names)) return false;
  std::string package;             // of the first admitted non-test file
  std::vector<std::string> tests;  // package names of admitted test files
  size_t admitted = 0;
  for (const std::string& n : names) {
    const std::string path = dir + "/" + n;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;  // a dangling link
    if (S_ISDIR(st.st_mode) || n[0] == '_' || n[0] == '.') continue;
    if (!good_os_arch_file(ctx, n)) continue;
    std::string text;
    GoHeader head;
    if (!readFileHead(path, &text, &head)) return false;
    if (!should_build(ctx, text)) continue;
    if (head.imports_c && !ctx.cgo) continue;
    if (head.name == "documentation") continue;
    ++admitted;
    if (n.ends_with("_test.go")) {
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
