#include "gobuild/buildtags.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>

#include "gosyntax/source.h"  // kMaxFileSize
#include "gosyntax/unicode.h"

namespace gobuild {

using namespace gosyntax;

namespace {

using Names = std::span<const std::string_view>;

// The go command's lists. "unix" is a tag but never a file-name element.
constexpr std::string_view kKnownOS[] = {"aix",   "android", "darwin", "dragonfly", "freebsd", "hurd",
                            "illumos", "ios",   "js",     "linux",     "nacl",    "netbsd",
                            "openbsd", "plan9", "solaris", "windows",  "zos"};
constexpr std::string_view kUnixOS[] = {"aix",   "android", "darwin", "dragonfly", "freebsd", "hurd",
                           "illumos", "ios",   "linux",  "netbsd",    "openbsd", "solaris"};
constexpr std::string_view kKnownArch[] = {"386",     "amd64",   "amd64p32", "arm",        "armbe",
                              "arm64",   "arm64be", "loong64",  "mips",       "mipsle",
                              "mips64",  "mips64le", "mips64p32", "mips64p32le", "ppc",
                              "ppc64",   "ppc64le", "riscv",    "riscv64",    "s390",
                              "s390x",   "sparc",   "sparc64",  "wasm"};
// The architectures whose toolchain passes arguments in registers by default.
constexpr std::string_view kRegisterABIArch[] = {"amd64", "arm64", "ppc64", "ppc64le", "riscv64"};

bool among(Names list, std::string_view s) { return std::find(list.begin(), list.end(), s) != list.end(); }

constexpr const char* kHostOS =
#if defined(__ANDROID__)
    "android";
#elif defined(__linux__)
    "linux";
#elif defined(__APPLE__)
    "darwin";
#elif defined(__FreeBSD__)
    "freebsd";
#elif defined(__NetBSD__)
    "netbsd";
#elif defined(__OpenBSD__)
    "openbsd";
#elif defined(__DragonFly__)
    "dragonfly";
#elif defined(_AIX)
    "aix";
#elif defined(__sun)
    "solaris";
#elif defined(_WIN32)
    "windows";
#else
    "linux";
#endif

constexpr const char* kHostArch =
#if defined(__x86_64__)
    "amd64";
#elif defined(__i386__)
    "386";
#elif defined(__aarch64__)
    "arm64";
#elif defined(__arm__)
    "arm";
#elif defined(__riscv) && __riscv_xlen == 64
    "riscv64";
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    "ppc64le";
#elif defined(__powerpc64__)
    "ppc64";
#elif defined(__s390x__)
    "s390x";
#elif defined(__loongarch64)
    "loong64";
#else
    "amd64";
#endif

/// The parts of s between the separators (one, empty, for an empty s).
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (size_t from = 0;;) {
    size_t next = s.find(sep, from);
    parts.push_back(s.substr(from, next - from));
    if (next == std::string_view::npos) return parts;
    from = next + 1;
  }
}

/// s without leading and trailing white space (Unicode's, as Go trims).
std::string_view trim_space(std::string_view s) {
  while (!s.empty()) {
    auto [r, n] = decode_rune(s);
    if (!is_space(r)) break;
    s.remove_prefix(static_cast<size_t>(n));
  }
  while (!s.empty()) {
    size_t start = s.size() - 1;
    while (start > 0 && s.size() - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    auto [r, n] = decode_rune(s.substr(start));
    if (start + static_cast<size_t>(n) != s.size() || !is_space(r)) break;
    s.remove_suffix(s.size() - start);
  }
  return s;
}

bool tag_rune(char32_t r) { return is_letter(r) || is_digit(r) || r == '_' || r == '.'; }

bool valid_tag(std::string_view word) {
  if (word.empty()) return false;
  for (size_t i = 0; i < word.size();) {
    auto [r, n] = decode_rune(word.substr(i));
    if (!tag_rune(r)) return false;
    i += static_cast<size_t>(n);
  }
  return true;
}

/// Evaluates a //go:build expression while parsing it:
///   Or = And { "||" And } .  And = Not { "&&" Not } .
///   Not = "!" Atom | Atom .  Atom = "(" Or ")" | tag .
/// Operands are not limited in number, nor parentheses in depth: each level
/// takes a few frames of the large stack the run has (run_with_large_stack).
class ExprParser {
 public:
  ExprParser(const BuildContext& ctx, std::string_view s) : ctx_(ctx), s_(s) {}

  /// Whether the expression parsed; its value in *value.
  bool parse(bool* value) {
    *value = either();
    if (!tok_.empty()) failed_ = true;
    return !failed_;
  }

 private:
  bool fail() {
    failed_ = true;
    tok_ = {};
    pos_ = s_.size();
    return false;
  }

  void lex() {
    is_tag_ = false;
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    if (failed_ || pos_ >= s_.size()) {
      tok_ = {};
      return;
    }
    char c = s_[pos_];
    if (c == '(' || c == ')' || c == '!') {
      tok_ = s_.substr(pos_++, 1);
      return;
    }
    if (c == '&' || c == '|') {
      if (pos_ + 1 >= s_.size() || s_[pos_ + 1] != c) {
        fail();
        return;
      }
      tok_ = s_.substr(pos_, 2);
      pos_ += 2;
      return;
    }
    size_t end = pos_;
    while (end < s_.size()) {
      auto [r, n] = decode_rune(s_.substr(end));
      if (!tag_rune(r)) break;
      end += static_cast<size_t>(n);
    }
    if (end == pos_) {
      fail();
      return;
    }
    tok_ = s_.substr(pos_, end - pos_);
    pos_ = end;
    is_tag_ = true;
  }

  bool either() {
    bool x = both();
    while (!failed_ && tok_ == "||") x = both() || x;
    return x;
  }

  bool both() {
    bool x = negation();
    while (!failed_ && tok_ == "&&") x = negation() && x;
    return x;
  }

  bool negation() {
    lex();
    if (tok_ == "!") {
      lex();
      if (tok_ == "!") return fail();  // double negation is refused
      return !atom();
    }
    return atom();
  }

  bool atom() {
    if (failed_) return false;
    if (tok_ == "(") {
      bool x = either();
      if (failed_ || tok_ != ")") return fail();
      lex();
      return x;
    }
    if (!is_tag_) return fail();
    std::string_view tag = tok_;
    lex();
    return match_tag(ctx_, tag);
  }

  const BuildContext& ctx_;
  std::string_view s_;
  size_t pos_ = 0;
  std::string_view tok_;
  bool is_tag_ = false;
  bool failed_ = false;
};

/// A "// +build" line's expression: fields are alternatives, commas join
/// terms, "!" negates; a term that is not a valid tag reads as "ignore".
bool plus_build_holds(const BuildContext& ctx, std::string_view expr) {
  std::vector<std::string_view> clauses = fields(expr);
  if (clauses.empty()) return match_tag(ctx, "ignore");
  bool any = false;
  for (std::string_view clause : clauses) {
    bool all = true;
    for (std::string_view lit : split(clause, ',')) {
      bool term;
      if (lit == "!" || lit.starts_with("!!")) {
        term = match_tag(ctx, "ignore");
      } else {
        bool neg = lit.starts_with('!');
        if (neg) lit.remove_prefix(1);
        term = match_tag(ctx, valid_tag(lit) ? lit : "ignore") != neg;
      }
      all = all && term;
    }
    any = any || all;
  }
  return any;
}

/// The expression of a "// +build" line, or false when it is none.
bool split_plus_build(std::string_view line, std::string_view* expr) {
  if (!line.starts_with("//")) return false;
  line = trim_space(line.substr(2));
  if (!line.starts_with("+build")) return false;
  line.remove_prefix(6);
  std::string_view trimmed = trim_space(line);
  if (trimmed.size() == line.size() && !line.empty()) return false;
  *expr = trimmed;
  return true;
}

bool is_go_build_comment(std::string_view line) {
  if (!line.starts_with("//go:build")) return false;
  std::string_view rest = line.substr(10);
  return rest.empty() || trim_space(rest).size() < rest.size();
}

/// The next line of *p (without its line feed), which it leaves.
std::string_view next_line(std::string_view* p) {
  size_t nl = p->find('\n');
  std::string_view line = p->substr(0, nl);
  p->remove_prefix(nl == std::string_view::npos ? p->size() : nl + 1);
  return line;
}

/// Splits off the leading comments and blank lines of content, up to the
/// last blank line before the first other text (*block), and finds the
/// //go:build line among the comments (*go_build, empty when none). False
/// when there are two.
bool file_header(std::string_view content, std::string_view* block, std::string_view* go_build) {
  size_t end = 0;
  std::string_view p = content;
  bool ended = false, in_comment = false;
  *go_build = {};
  bool saw_go_build = false;
  while (!p.empty()) {
    std::string_view line = trim_space(next_line(&p));
    if (line.empty() && !ended) {
      end = content.size() - p.size();
      continue;
    }
    if (!line.starts_with("//")) ended = true;
    if (!in_comment && is_go_build_comment(line)) {
      if (saw_go_build) return false;
      saw_go_build = true;
      *go_build = line;
    }
    bool text = false;
    while (!line.empty()) {
      if (in_comment) {
        size_t close = line.find("*/");
        if (close == std::string_view::npos) break;
        in_comment = false;
        line = trim_space(line.substr(close + 2));
        continue;
      }
      if (line.starts_with("//")) break;
      if (line.starts_with("/*")) {
        in_comment = true;
        line = trim_space(line.substr(2));
        continue;
      }
      text = true;
      break;
    }
    if (text) break;
  }
  *block = content.substr(0, end);
  return true;
}

/// Reads the start of a Go file as go build does: past its package clause
/// and imports, or to the end when those are malformed. Reading stops with
/// a failure at a NUL byte. A leading byte-order mark is skipped.
class HeaderReader {
 public:
  explicit HeaderReader(std::string_view text) : text_(text) {}
  explicit HeaderReader(int fd) : fd_(fd) {}

  /// False when the file could not be read.
  bool read() {
    fill(3);
    if (text_.starts_with("\xEF\xBB\xBF")) start_ = pos_ = 3;
    keyword("package");
    ident();
    while (peek_byte(true) == 'i') {
      keyword("import");
      if (peek_byte(true) == '(') {
        next_byte(false);
        while (peek_byte(true) != ')' && err_ == Err::none) import_spec();
        next_byte(false);
      } else {
        import_spec();
      }
    }
    end_ = pos_;
    // Stopped before the end: the last byte read was the first one past the imports.
    if (err_ == Err::none && !eof_) end_ = pos_ - 1;
    if (err_ == Err::syntax) {
      err_ = Err::none;
      while (err_ == Err::none && !eof_) read_byte();
      end_ = pos_;
    }
    return err_ == Err::none;
  }

  std::string_view header() const { return text_.substr(start_, end_ - start_); }

 private:
  enum class Err { none, syntax, failed };

  /// Has at least n bytes past pos_ when the file has them.
  void fill(size_t n) {
    while (fd_ >= 0 && text_.size() - pos_ < n) {
      if (own_.size() >= kMaxFileSize) {
        err_ = Err::failed;
        return;
      }
      char buf[65536];
      ssize_t got = ::read(fd_, buf, sizeof buf);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        err_ = Err::failed;
        return;
      }
      if (got == 0) {
        fd_ = -1;
        return;
      }
      own_.append(buf, static_cast<size_t>(got));
      text_ = own_;
    }
  }

  unsigned char read_byte() {
    fill(1);
    if (err_ == Err::failed) return 0;
    if (pos_ >= text_.size()) {
      eof_ = true;
      return 0;
    }
    auto c = static_cast<unsigned char>(text_[pos_++]);
    if (c == 0 && err_ == Err::none) err_ = Err::failed;
    return c;
  }

  void syntax_error() {
    if (err_ == Err::none) err_ = Err::syntax;
  }

  static bool ident_byte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
  }

  /// The next byte, kept for the next call, after white space, semicolons
  /// and comments when skip_space; 0 after a failure or at the end.
  unsigned char peek_byte(bool skip_space) {
    if (err_ != Err::none) return 0;
    unsigned char c = peek_ != 0 ? peek_ : read_byte();
    while (err_ == Err::none && !eof_) {
      if (skip_space) {
        if (c == ' ' || c == '\f' || c == '\t' || c == '\r' || c == '\n' || c == ';') {
          c = read_byte();
          continue;
        }
        if (c == '/') {
          c = read_byte();
          if (c == '/') {
            pass_read("\n", &c);
            while (c != '\n' && err_ == Err::none && !eof_) c = read_byte();
          } else if (c == '*') {
            unsigned char c1 = 0;
            if (pass_read("*/", &c1)) c = '*';
            while ((c != '*' || c1 != '/') && err_ == Err::none) {
              if (eof_) syntax_error();
              c = c1;
              c1 = read_byte();
            }
          } else {
            syntax_error();
          }
          c = read_byte();
          continue;
        }
      }
      break;
    }
    peek_ = c;
    return c;
  }

  /// Moves past the first `end` in the bytes read so far, when no NUL
  /// comes before it, as reading byte by byte would: *last becomes the
  /// last byte of `end`.
  bool pass_read(std::string_view end, unsigned char* last) {
    size_t at = text_.find(end, pos_);
    if (at == std::string_view::npos || text_.substr(pos_, at - pos_).find('\0') != std::string_view::npos) {
      return false;
    }
    pos_ = at + end.size();
    *last = static_cast<unsigned char>(end.back());
    return true;
  }

  unsigned char next_byte(bool skip_space) {
    unsigned char c = peek_byte(skip_space);
    peek_ = 0;
    return c;
  }

  void keyword(std::string_view kw) {
    peek_byte(true);
    for (char k : kw) {
      if (next_byte(false) != static_cast<unsigned char>(k)) {
        syntax_error();
        return;
      }
    }
    if (ident_byte(peek_byte(false))) syntax_error();
  }

  void ident() {
    if (!ident_byte(peek_byte(true))) {
      syntax_error();
      return;
    }
    while (ident_byte(peek_byte(false))) peek_ = 0;
  }

  void string_lit() {
    switch (next_byte(true)) {
      case '`':
        while (err_ == Err::none) {
          if (next_byte(false) == '`') break;
          if (eof_) syntax_error();
        }
        break;
      case '"':
        while (err_ == Err::none) {
          unsigned char c = next_byte(false);
          if (c == '"') break;
          if (eof_ || c == '\n') syntax_error();
          if (c == '\\') next_byte(false);
        }
        break;
      default:
        syntax_error();
    }
  }

  void import_spec() {
    unsigned char c = peek_byte(true);
    if (c == '.') {
      peek_ = 0;
    } else if (ident_byte(c)) {
      ident();
    }
    string_lit();
  }

  int fd_ = -1;
  std::string own_;
  std::string_view text_;
  size_t pos_ = 0, start_ = 0, end_ = 0;
  unsigned char peek_ = 0;
  Err err_ = Err::none;
  bool eof_ = false;
};

/// Tests and files named with a leading "_" or "." are never compiled.
bool build_candidate(std::string_view name) {
  return !name.starts_with('_') && !name.starts_with('.') && !name.ends_with("_test.go");
}

}  // namespace

BuildContext build_context(const char* goos, const char* goarch, const char* cgo_enabled,
                           const char* goflags) {
  BuildContext ctx;
  ctx.goos = goos != nullptr && *goos != '\0' ? goos : kHostOS;
  ctx.goarch = goarch != nullptr && *goarch != '\0' ? goarch : kHostArch;
  ctx.cgo = cgo_enabled == nullptr || std::string_view(cgo_enabled) != "0";
  for (std::string_view field : fields(goflags != nullptr ? goflags : "")) {
    if (field.starts_with("--")) field.remove_prefix(1);
    if (!field.starts_with("-tags=")) continue;
    field.remove_prefix(6);
    for (std::string_view tag : split(field, ',')) {
      if (!tag.empty()) ctx.tags.emplace_back(tag);
    }
  }
  return ctx;
}

bool match_tag(const BuildContext& ctx, std::string_view tag) {
  if (ctx.cgo && tag == "cgo") return true;
  if (tag == ctx.goos || tag == ctx.goarch || tag == "gc") return true;
  if ((ctx.goos == "android" && tag == "linux") || (ctx.goos == "illumos" && tag == "solaris") ||
      (ctx.goos == "ios" && tag == "darwin")) {
    return true;
  }
  if (tag == "unix" && among(kUnixOS, ctx.goos)) return true;
  if (tag == "boringcrypto") tag = "goexperiment.boringcrypto";  // its former name
  if (std::find(ctx.tags.begin(), ctx.tags.end(), tag) != ctx.tags.end()) return true;
  if (among(kRegisterABIArch, ctx.goarch) &&
      (tag == "goexperiment.regabiwrappers" || tag == "goexperiment.regabiargs")) {
    return true;
  }
  // Release tags go1.1 to go1.99.
  if (tag.starts_with("go1.") && tag.size() >= 5 && tag.size() <= 6 && tag[4] != '0' &&
      std::all_of(tag.begin() + 4, tag.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return true;
  }
  return false;
}

bool good_os_arch_file(const BuildContext& ctx, std::string_view name) {
  name = name.substr(0, name.find('.'));
  size_t underscore = name.find('_');
  if (underscore == std::string_view::npos) return true;
  std::vector<std::string_view> elems = split(name.substr(underscore + 1), '_');
  if (elems.back() == "test") elems.pop_back();
  size_t n = elems.size();
  if (n >= 2 && among(kKnownOS, elems[n - 2]) && among(kKnownArch, elems[n - 1])) {
    return match_tag(ctx, elems[n - 2]) && match_tag(ctx, elems[n - 1]);
  }
  if (n >= 1 && (among(kKnownOS, elems[n - 1]) || among(kKnownArch, elems[n - 1]))) {
    return match_tag(ctx, elems[n - 1]);
  }
  return true;
}

bool should_build(const BuildContext& ctx, std::string_view header) {
  std::string_view block, go_build;
  if (!file_header(header, &block, &go_build)) return true;
  if (!go_build.empty()) {
    bool value;
    ExprParser parser(ctx, trim_space(go_build.substr(10)));
    return !parser.parse(&value) || value;
  }
  while (!block.empty()) {
    std::string_view line = trim_space(next_line(&block)), expr;
    if (line.find("+build") == std::string_view::npos || !split_plus_build(line, &expr)) continue;
    if (!plus_build_holds(ctx, expr)) return false;
  }
  return true;
}

bool compiled_name(const BuildContext& ctx, std::string_view name) {
  return build_candidate(name) && good_os_arch_file(ctx, name);
}

bool compiled_source(const BuildContext& ctx, std::string_view name, std::string_view text) {
  if (!compiled_name(ctx, name)) return false;
  HeaderReader reader(text);
  return !reader.read() || should_build(ctx, reader.header());
}

bool compiled_file(const BuildContext& ctx, std::string_view name, const std::string& path) {
  if (!build_candidate(name)) return false;
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
  if (!good_os_arch_file(ctx, name)) return false;
  // O_NONBLOCK: should the file have been replaced by a FIFO meanwhile, the
  // open must not block.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;
  bool admitted = true;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    HeaderReader reader(fd);
    admitted = !reader.read() || should_build(ctx, reader.header());
  }
  close(fd);
  return admitted;
}

}  // namespace gobuild
