#include "gosyntax/scanner.h"

#include <cstdio>
#include <cstring>

#include "gosyntax/quote.h"
#include "gosyntax/source.h"
#include "gosyntax/unicode.h"

namespace gosyntax {

// Bytes that end a fast run inside comments and literals: NUL, newline,
// carriage return and every non-ASCII byte, plus the delimiters of each kind.
struct StopTable {
  static constexpr uint64_t kOnes = 0x0101010101010101;
  uint8_t t[256];
  uint64_t extra[2];  // each delimiter (at most two) in every byte of a word
  constexpr explicit StopTable(std::string_view delims) : t{}, extra{kOnes * '\n', kOnes * '\n'} {
    for (int i = 0x80; i < 256; ++i) t[i] = 1;
    t[0] = t['\n'] = t['\r'] = 1;
    for (size_t i = 0; i < delims.size(); ++i) {
      t[static_cast<unsigned char>(delims[i])] = 1;
      extra[i] = kOnes * static_cast<unsigned char>(delims[i]);
    }
  }
  /// Whether none of the eight bytes of x stops a run. For a word of ASCII
  /// bytes, y - kOnes sets a byte's high bit only where y has a zero byte
  /// (or just above one), so each term finds its byte in x exactly.
  bool plain(uint64_t x) const {
    uint64_t m = x | (x - kOnes) | ((x ^ (kOnes * '\n')) - kOnes) | ((x ^ (kOnes * '\r')) - kOnes) |
                 ((x ^ extra[0]) - kOnes) | ((x ^ extra[1]) - kOnes);
    return (m & (kOnes * 0x80)) == 0;
  }
};

namespace {

constexpr int32_t kEOF = -1;
constexpr int32_t kBOM = 0xFEFF;

inline int32_t lower(int32_t ch) { return ('a' - 'A') | ch; }
inline bool is_decimal(int32_t ch) { return '0' <= ch && ch <= '9'; }
inline bool is_hex(int32_t ch) { return is_decimal(ch) || ('a' <= lower(ch) && lower(ch) <= 'f'); }

inline bool is_letter_ch(int32_t ch) {
  return ('a' <= lower(ch) && lower(ch) <= 'z') || ch == '_' ||
         (ch >= 0x80 && is_letter(static_cast<char32_t>(ch)));
}
inline bool is_digit_ch(int32_t ch) {
  return is_decimal(ch) || (ch >= 0x80 && is_digit(static_cast<char32_t>(ch)));
}

constexpr StopTable kLineCommentStop("");
constexpr StopTable kBlockCommentStop("*");
constexpr StopTable kStringStop("\"\\");
constexpr StopTable kRawStringStop("`");

int digit_val(int32_t ch) {
  if ('0' <= ch && ch <= '9') return ch - '0';
  if ('a' <= lower(ch) && lower(ch) <= 'f') return lower(ch) - 'a' + 10;
  return 16;  // larger than any legal digit
}

// U+0023 '#' (the character is shown only when printable).
std::string format_U(int32_t ch) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(ch));
  std::string s = buf;
  if (ch >= 0 && is_print(static_cast<char32_t>(ch))) {
    s += " '";
    append_rune(s, static_cast<char32_t>(ch));
    s.push_back('\'');
  }
  return s;
}

// Go's %q for a character: a quoted character literal.
std::string quote_char(unsigned char c) {
  if (c == '\'') return "'\\''";
  if (c == '"') return "'\"'";
  std::string r;
  append_rune(r, c);
  std::string q = quote(r);  // the same escapes, between double quotes
  q.front() = q.back() = '\'';
  return q;
}

std::string_view litname(int32_t prefix) {
  switch (prefix) {
    case 'x': return "hexadecimal literal";
    case 'o':
    case '0': return "octal literal";
    case 'b': return "binary literal";
    default: return "decimal literal";
  }
}

// Index of the first misplaced '_' in a number literal, or -1.
int64_t invalid_sep(std::string_view x) {
  int32_t x1 = ' ';
  int32_t d = '.';
  size_t i = 0;
  if (x.size() >= 2 && x[0] == '0') {
    x1 = lower(static_cast<unsigned char>(x[1]));
    if (x1 == 'x' || x1 == 'o' || x1 == 'b') {
      d = '0';
      i = 2;
    }
  }
  for (; i < x.size(); ++i) {
    int32_t p = d;
    d = static_cast<unsigned char>(x[i]);
    if (d == '_') {
      if (p != '0') return static_cast<int64_t>(i);
    } else if (is_decimal(d) || (x1 == 'x' && is_hex(d))) {
      d = '0';
    } else {
      if (p == '_') return static_cast<int64_t>(i) - 1;
      d = '.';
    }
  }
  if (d == '_') return static_cast<int64_t>(x.size()) - 1;
  return -1;
}

// Index just past the last ':' of text and the number after it; ok tells
// whether that number parsed (as an unsigned decimal).
struct Trailing {
  size_t i;
  uint64_t n;
  bool ok;
};

Trailing trailing_digits(std::string_view text) {
  size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return {0, 0, false};
  std::string_view digits = text.substr(colon + 1);
  uint64_t n = 0;
  bool ok = !digits.empty();
  for (char c : digits) {
    if (c < '0' || c > '9') {
      ok = false;
      break;
    }
    uint64_t next = n * 10 + static_cast<uint64_t>(c - '0');
    if (next / 10 != n) {  // overflow
      ok = false;
      break;
    }
    n = next;
  }
  return {colon + 1, ok ? n : 0, ok};
}

/// Makes room in file's line table for the lines of src.
void reserve_lines(SourceFile* file, std::string_view src) {
  size_t lines = 1;
  // An empty text may have no buffer at all, and memchr wants one.
  for (const char *p = src.data(), *end = p + src.size();
       p != end &&
       (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) != nullptr;
       ++p) {
    ++lines;
  }
  // A scanner of the first part of a file makes room for the whole file.
  if (src.size() < static_cast<size_t>(file->size()) && !src.empty()) {
    lines = lines * static_cast<size_t>(file->size()) / src.size() + 1;
  }
  file->reserve_lines(lines);
}

}  // namespace

void Scanner::init(SourceFile* file, std::string_view src, ErrorList* errors, unsigned mode,
                   Arena* arena) {
  file_ = file;
  std::string_view name = file->name();
  size_t slash = name.rfind('/');
  dir_ = slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
  src_ = src;
  errors_ = errors;
  arena_ = arena;
  mode_ = mode;
  texts_.reset();
  if ((mode & CopyTexts) != 0 && arena != nullptr) texts_ = std::make_unique<TextPool>(*arena);
  ch_ = ' ';
  offset_ = 0;
  rd_offset_ = 0;
  line_offset_ = 0;
  insert_semi_ = false;
  if ((mode & HeadOnly) != 0) {
    file->reserve_lines(64);
  } else {
    reserve_lines(file, src);
  }
  next();
  if (ch_ == kBOM) next();  // a byte order mark at the start is ignored
}

void Scanner::error(int64_t offset, std::string msg) {
  if (errors_ != nullptr) errors_->add(file_->position(file_->pos(offset)), std::move(msg));
}

inline void Scanner::next() {
  // Fast path: an ASCII character other than NUL, not at a line start.
  if (rd_offset_ < static_cast<int64_t>(src_.size()) && ch_ != '\n') {
    unsigned char b = static_cast<unsigned char>(src_[static_cast<size_t>(rd_offset_)]);
    if (b != 0 && b < 0x80) {
      offset_ = rd_offset_++;
      ch_ = b;
      return;
    }
  }
  next_slow();
}

void Scanner::next_slow() {
  offset_ = rd_offset_;  // never beyond the end of src_
  if (ch_ == '\n') {
    line_offset_ = offset_;
    file_->add_line(offset_);
  }
  if (rd_offset_ >= static_cast<int64_t>(src_.size())) {
    ch_ = kEOF;
    return;
  }
  int32_t r = static_cast<unsigned char>(src_[static_cast<size_t>(rd_offset_)]);
  int w = 1;
  if (r == 0) {
    error(offset_, "illegal character NUL");
  } else if (r >= 0x80) {
    auto [dr, dw] = decode_rune(src_.substr(static_cast<size_t>(rd_offset_)));
    r = static_cast<int32_t>(dr);
    w = dw;
    if (r == 0xFFFD && w == 1) {
      error(offset_, "illegal UTF-8 encoding");
    } else if (r == kBOM && offset_ > 0) {
      error(offset_, "illegal byte order mark");
    }
  }
  rd_offset_ += w;
  ch_ = r;
}

// Moves over the plain bytes that follow ch_ (ch_ itself must not be a
// newline): afterwards ch_ is the last of them, and next() goes on from there.
inline void Scanner::skip_plain(const StopTable& stop) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(src_.data());
  size_t n = src_.size();
  size_t k = static_cast<size_t>(rd_offset_);
  // A word at a time while no byte of it stops the run, then byte by byte.
  for (uint64_t x; k + 8 <= n; k += 8) {
    std::memcpy(&x, s + k, 8);
    if (!stop.plain(x)) break;
  }
  while (k < n && !stop.t[s[k]]) ++k;
  if (k > static_cast<size_t>(rd_offset_)) {
    offset_ = static_cast<int64_t>(k) - 1;
    ch_ = s[k - 1];
    rd_offset_ = static_cast<int64_t>(k);
  }
}

unsigned char Scanner::peek() const {
  if (rd_offset_ < static_cast<int64_t>(src_.size()))
    return static_cast<unsigned char>(src_[static_cast<size_t>(rd_offset_)]);
  return 0;
}

std::string_view Scanner::strip_cr(std::string_view b, bool comment) {
  char* c = arena_ != nullptr ? arena_->array<char>(b.size()) : nullptr;
  if (c == nullptr) return b;
  size_t i = 0;
  for (size_t j = 0; j < b.size(); ++j) {
    char ch = b[j];
    // In a /*-style comment keep the \r of "*\r/", which would otherwise
    // close the comment early (unless it directly follows the opening "/*").
    if (ch != '\r' || (comment && i > 2 && c[i - 1] == '*' && j + 1 < b.size() && b[j + 1] == '/')) {
      c[i++] = ch;
    }
  }
  return {c, i};
}

std::string_view Scanner::scan_comment() {
  // The initial '/' is consumed; ch_ is '/' or '*'.
  int64_t offs = offset_ - 1;
  int64_t next_off = -1;  // offset just after the comment; < 0 for an unterminated one
  int num_cr = 0;

  if (ch_ == '/') {
    // A //-comment runs to the end of the line, the newline excluded.
    next();
    while (ch_ != '\n' && ch_ >= 0) {
      if (ch_ == '\r') ++num_cr;
      skip_plain(kLineCommentStop);
      next();
    }
    next_off = offset_;
    if (ch_ == '\n') ++next_off;
  } else {
    next();
    bool closed = false;
    while (ch_ >= 0) {
      int32_t ch = ch_;
      if (ch == '\r') {
        ++num_cr;
      } else if (ch != '*' && ch != '\n') {
        skip_plain(kBlockCommentStop);
        ch = ch_;
      }
      next();
      if (ch == '*' && ch_ == '/') {
        next();
        next_off = offset_;
        closed = true;
        break;
      }
    }
    if (!closed) error(offs, "comment not terminated");
  }

  std::string_view lit = src_.substr(static_cast<size_t>(offs), static_cast<size_t>(offset_ - offs));
  // A //-comment line may end in "\r\n": drop that '\r' before looking for a
  // line directive; any other '\r' goes afterwards.
  if (num_cr > 0 && lit.size() >= 2 && lit[1] == '/' && lit.back() == '\r') {
    lit.remove_suffix(1);
    --num_cr;
  }
  // Line directives: /*line anywhere, //line only at the start of a line.
  if (next_off >= 0 && (lit[1] == '*' || offs == line_offset_) && lit.size() >= 7 &&
      lit.substr(2, 5) == "line ") {
    update_line_info(next_off, offs, lit);
  }
  if (num_cr > 0) lit = strip_cr(lit, lit[1] == '*');
  return lit;
}

void Scanner::update_line_info(int64_t next_off, int64_t offs, std::string_view text) {
  if (text[1] == '*') text.remove_suffix(2);  // the closing "*/"
  text.remove_prefix(7);                       // "//line " or "/*line "
  offs += 7;

  Trailing t = trailing_digits(text);
  size_t i = t.i;
  if (i == 0) return;  // no ':' - not a line directive
  if (!t.ok) {
    error(offs + static_cast<int64_t>(i), "invalid line number: " + std::string(text.substr(i)));
    return;
  }
  constexpr uint64_t kMaxLineCol = (uint64_t{1} << 30) - 1;
  uint64_t line, col = 0;
  Trailing t2 = trailing_digits(text.substr(0, i - 1));
  if (t2.ok) {
    // filename:line:col
    size_t i2 = i;
    i = t2.i;
    line = t2.n;
    col = t.n;
    if (col == 0 || col > kMaxLineCol) {
      error(offs + static_cast<int64_t>(i2), "invalid column number: " + std::string(text.substr(i2)));
      return;
    }
    text = text.substr(0, i2 - 1);
  } else {
    line = t.n;
  }
  if (line == 0 || line > kMaxLineCol) {
    error(offs + static_cast<int64_t>(i), "invalid line number: " + std::string(text.substr(i)));
    return;
  }

  std::string_view filename = text.substr(0, i - 1);
  std::string name;
  if (filename.empty() && t2.ok) {
    name = std::string(file_->position(file_->pos(offs)).Filename);
  } else if (!filename.empty()) {
    name = clean_path(filename);
    if (name[0] != '/') name = clean_path(dir_ + name);
  }
  file_->add_line_column_info(next_off, name, static_cast<int>(line), static_cast<int>(col));
}

bool Scanner::find_line_end() {
  // The initial '/' is consumed. Reads ahead over comments and restores the
  // scanner state afterwards.
  int64_t start = offset_ - 1;
  bool result = false;
  while (ch_ == '/' || ch_ == '*') {
    if (ch_ == '/') {
      result = true;  // a //-comment always ends in a newline
      break;
    }
    next();
    bool newline = false;
    while (ch_ >= 0) {
      int32_t ch = ch_;
      if (ch == '\n') {
        newline = true;
        break;
      }
      next();
      if (ch == '*' && ch_ == '/') {
        next();
        break;
      }
    }
    if (newline) {
      result = true;
      break;
    }
    skip_whitespace();
    if (ch_ < 0 || ch_ == '\n') {
      result = true;
      break;
    }
    if (ch_ != '/') break;  // a token that is not a comment
    next();
  }
  ch_ = '/';
  offset_ = start;
  rd_offset_ = start + 1;
  next();
  return result;
}

std::string_view Scanner::scan_identifier() {
  int64_t offs = offset_;
  size_t n = src_.size();
  size_t k = static_cast<size_t>(rd_offset_);
  const char* s = src_.data();
  for (; k < n; ++k) {
    unsigned char b = static_cast<unsigned char>(s[k]);
    if (('a' <= (b | 0x20) && (b | 0x20) <= 'z') || b == '_' || ('0' <= b && b <= '9')) continue;
    rd_offset_ = static_cast<int64_t>(k);
    if (0 < b && b < 0x80) {
      ch_ = b;
      offset_ = rd_offset_;
      ++rd_offset_;
    } else {
      // The character before rd_offset_ belongs to the identifier, so next()
      // resumes correctly from here.
      next();
      while (is_letter_ch(ch_) || is_digit_ch(ch_)) next();
    }
    return src_.substr(static_cast<size_t>(offs), static_cast<size_t>(offset_ - offs));
  }
  rd_offset_ = static_cast<int64_t>(n);
  ch_ = kEOF;
  offset_ = rd_offset_;
  return src_.substr(static_cast<size_t>(offs));
}

int Scanner::digits(int base, int64_t* invalid) {
  int digsep = 0;
  if (base <= 10) {
    int32_t max = '0' + base;
    while (is_decimal(ch_) || ch_ == '_') {
      int ds = 1;
      if (ch_ == '_') {
        ds = 2;
      } else if (ch_ >= max && invalid != nullptr && *invalid < 0) {
        *invalid = offset_;
      }
      digsep |= ds;
      next();
    }
  } else {
    while (is_hex(ch_) || ch_ == '_') {
      digsep |= ch_ == '_' ? 2 : 1;
      next();
    }
  }
  return digsep;
}

// Over 80 lines: prefix, mantissa, exponent and the error checks of a Go
// number are one sequence of steps over shared state.
Token Scanner::scan_number(std::string_view* lit) {
  int64_t offs = offset_;
  Token tok = Token::ILLEGAL;
  int base = 10;
  int32_t prefix = 0;
  int digsep = 0;
  int64_t invalid = -1;

  if (ch_ != '.') {
    tok = Token::INT;
    if (ch_ == '0') {
      next();
      switch (lower(ch_)) {
        case 'x':
          next();
          base = 16;
          prefix = 'x';
          break;
        case 'o':
          next();
          base = 8;
          prefix = 'o';
          break;
        case 'b':
          next();
          base = 2;
          prefix = 'b';
          break;
        default:
          base = 8;
          prefix = '0';
          digsep = 1;  // the leading 0
      }
    }
    digsep |= digits(base, &invalid);
  }

  if (ch_ == '.') {
    tok = Token::FLOAT;
    if (prefix == 'o' || prefix == 'b') {
      error(offset_, "invalid radix point in " + std::string(litname(prefix)));
    }
    next();
    digsep |= digits(base, &invalid);
  }

  if ((digsep & 1) == 0) error(offset_, std::string(litname(prefix)) + " has no digits");

  int32_t e = lower(ch_);
  if (e == 'e' || e == 'p') {
    if (e == 'e' && prefix != 0 && prefix != '0') {
      error(offset_, quote_char(static_cast<unsigned char>(ch_)) + " exponent requires decimal mantissa");
    } else if (e == 'p' && prefix != 'x') {
      error(offset_, quote_char(static_cast<unsigned char>(ch_)) +
                         " exponent requires hexadecimal mantissa");
    }
    next();
    tok = Token::FLOAT;
    if (ch_ == '+' || ch_ == '-') next();
    int ds = digits(10, nullptr);
    digsep |= ds;
    if ((ds & 1) == 0) error(offset_, "exponent has no digits");
  } else if (prefix == 'x' && tok == Token::FLOAT) {
    error(offset_, "hexadecimal mantissa requires a 'p' exponent");
  }

  if (ch_ == 'i') {
    tok = Token::IMAG;
    next();
  }

  *lit = src_.substr(static_cast<size_t>(offs), static_cast<size_t>(offset_ - offs));
  if (tok == Token::INT && invalid >= 0) {
    error(invalid, "invalid digit " +
                       quote_char(static_cast<unsigned char>((*lit)[static_cast<size_t>(invalid - offs)])) +
                       " in " + std::string(litname(prefix)));
  }
  if (digsep & 2) {
    int64_t i = invalid_sep(*lit);
    if (i >= 0) error(offs + i, "'_' must separate successive digits");
  }
  return tok;
}

bool Scanner::scan_escape(int32_t quote) {
  int64_t offs = offset_;
  int n;
  uint32_t base, max;
  switch (ch_) {
    case 'a':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
    case 'v':
    case '\\':
      next();
      return true;
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
      n = 3, base = 8, max = 255;
      break;
    case 'x':
      next();
      n = 2, base = 16, max = 255;
      break;
    case 'u':
      next();
      n = 4, base = 16, max = 0x10FFFF;
      break;
    case 'U':
      next();
      n = 8, base = 16, max = 0x10FFFF;
      break;
    default:
      if (ch_ == quote) {
        next();
        return true;
      }
      error(offs, ch_ < 0 ? "escape sequence not terminated" : "unknown escape sequence");
      return false;
  }

  uint32_t x = 0;
  for (; n > 0; --n) {
    uint32_t d = static_cast<uint32_t>(digit_val(ch_));
    if (d >= base) {
      if (ch_ < 0) {
        error(offset_, "escape sequence not terminated");
      } else {
        error(offset_, "illegal character " + format_U(ch_) + " in escape sequence");
      }
      return false;
    }
    x = x * base + d;
    next();
  }
  if (x > max || (0xD800 <= x && x < 0xE000)) {
    error(offs, "escape sequence is invalid Unicode code point");
    return false;
  }
  return true;
}

std::string_view Scanner::scan_rune() {
  // The opening '\'' is consumed.
  int64_t offs = offset_ - 1;
  bool valid = true;
  int n = 0;
  for (;;) {
    int32_t ch = ch_;
    if (ch == '\n' || ch < 0) {
      if (valid) {
        error(offs, "rune literal not terminated");
        valid = false;
      }
      break;
    }
    next();
    if (ch == '\'') break;
    ++n;
    if (ch == '\\') {
      if (!scan_escape('\'')) valid = false;
    }
  }
  if (valid && n != 1) error(offs, "illegal rune literal");
  return src_.substr(static_cast<size_t>(offs), static_cast<size_t>(offset_ - offs));
}

std::string_view Scanner::scan_string() {
  // The opening '"' is consumed.
  int64_t offs = offset_ - 1;
  for (;;) {
    int32_t ch = ch_;
    if (ch == '\n' || ch < 0) {
      error(offs, "string literal not terminated");
      break;
    }
    if (ch != '"' && ch != '\\') {
      skip_plain(kStringStop);
      ch = ch_;
    }
    next();
    if (ch == '"') break;
    if (ch == '\\') scan_escape('"');
  }
  return src_.substr(static_cast<size_t>(offs), static_cast<size_t>(offset_ - offs));
}

std::string_view Scanner::scan_raw_string() {
  // The opening '`' is consumed.
  int64_t offs = offset_ - 1;
  bool has_cr = false;
  for (;;) {
    int32_t ch = ch_;
    if (ch < 0) {
      error(offs, "raw string literal not terminated");
      break;
    }
    if (ch != '`' && ch != '\n' && ch != '\r') {
      skip_plain(kRawStringStop);
      ch = ch_;
    }
    next();
    if (ch == '`') break;
    if (ch == '\r') has_cr = true;
  }
  std::string_view lit = src_.substr(static_cast<size_t>(offs), static_cast<size_t>(offset_ - offs));
  if (has_cr) lit = strip_cr(lit, false);
  return lit;
}

void Scanner::skip_whitespace() {
  for (;;) {
    if (ch_ == ' ' || ch_ == '\t' || ch_ == '\r') {
      // A run of blanks is passed in place: ch_ becomes its last.
      const char* s = src_.data();
      size_t n = src_.size(), k = static_cast<size_t>(rd_offset_);
      while (k < n && (s[k] == ' ' || s[k] == '\t' || s[k] == '\r')) ++k;
      if (k > static_cast<size_t>(rd_offset_)) {
        offset_ = static_cast<int64_t>(k) - 1;
        ch_ = static_cast<unsigned char>(s[k - 1]);
        rd_offset_ = static_cast<int64_t>(k);
      }
      next();
    } else if (ch_ == '\n' && !insert_semi_) {
      next();
    } else {
      return;
    }
  }
}

Token Scanner::switch2(Token t0, Token t1) {
  if (ch_ == '=') {
    next();
    return t1;
  }
  return t0;
}

Token Scanner::switch3(Token t0, Token t1, int32_t ch2, Token t2) {
  if (ch_ == '=') {
    next();
    return t1;
  }
  if (ch_ == ch2) {
    next();
    return t2;
  }
  return t0;
}

Token Scanner::switch4(Token t0, Token t1, int32_t ch2, Token t2, Token t3) {
  if (ch_ == '=') {
    next();
    return t1;
  }
  if (ch_ == ch2) {
    next();
    if (ch_ == '=') {
      next();
      return t3;
    }
    return t2;
  }
  return t0;
}

// An identifier or a keyword. An identifier, and the keywords that may end
// a statement, end it at a newline.
Token Scanner::scan_word(std::string_view* lit, bool* insert_semi) {
  *lit = scan_identifier();
  if (lit->size() == 1) {
    *insert_semi = true;
    return Token::IDENT;
  }
  Token tok = lookup(*lit);
  switch (tok) {
    case Token::IDENT:
    case Token::BREAK:
    case Token::CONTINUE:
    case Token::FALLTHROUGH:
    case Token::RETURN:
      *insert_semi = true;
      break;
    default:
      break;
  }
  return tok;
}

// The operator or delimiter that begins with ch (already consumed), or
// ILLEGAL for a character that begins no token; the closing ones end a
// statement at a newline. Over 80 lines: one case per operator character.
Token Scanner::scan_operator(int32_t ch, Pos pos, std::string_view* lit, bool* insert_semi) {
  switch (ch) {
    case ':':
      return switch2(Token::COLON, Token::DEFINE);
    case '.':
      // Fractions starting with '.' are numbers.
      if (ch_ == '.' && peek() == '.') {
        next();
        next();
        return Token::ELLIPSIS;
      }
      return Token::PERIOD;
    case ',':
      return Token::COMMA;
    case ';':
      *lit = ";";
      return Token::SEMICOLON;
    case '(':
      return Token::LPAREN;
    case ')':
      *insert_semi = true;
      return Token::RPAREN;
    case '[':
      return Token::LBRACK;
    case ']':
      *insert_semi = true;
      return Token::RBRACK;
    case '{':
      return Token::LBRACE;
    case '}':
      *insert_semi = true;
      return Token::RBRACE;
    case '+': {
      Token tok = switch3(Token::ADD, Token::ADD_ASSIGN, '+', Token::INC);
      *insert_semi = tok == Token::INC;
      return tok;
    }
    case '-': {
      Token tok = switch3(Token::SUB, Token::SUB_ASSIGN, '-', Token::DEC);
      *insert_semi = tok == Token::DEC;
      return tok;
    }
    case '*':
      return switch2(Token::MUL, Token::MUL_ASSIGN);
    case '/':
      return switch2(Token::QUO, Token::QUO_ASSIGN);
    case '%':
      return switch2(Token::REM, Token::REM_ASSIGN);
    case '^':
      return switch2(Token::XOR, Token::XOR_ASSIGN);
    case '<':
      if (ch_ == '-') {
        next();
        return Token::ARROW;
      }
      return switch4(Token::LSS, Token::LEQ, '<', Token::SHL, Token::SHL_ASSIGN);
    case '>':
      return switch4(Token::GTR, Token::GEQ, '>', Token::SHR, Token::SHR_ASSIGN);
    case '=':
      return switch2(Token::ASSIGN, Token::EQL);
    case '!':
      return switch2(Token::NOT, Token::NEQ);
    case '&':
      if (ch_ == '^') {
        next();
        return switch2(Token::AND_NOT, Token::AND_NOT_ASSIGN);
      }
      return switch3(Token::AND, Token::AND_ASSIGN, '&', Token::LAND);
    case '|':
      return switch3(Token::OR, Token::OR_ASSIGN, '|', Token::LOR);
    case '~':
      return Token::TILDE;
    default:
      break;
  }
  int64_t start = file_->offset(pos);
  // next() already reported a misplaced byte order mark.
  if (ch != kBOM) error(start, "illegal character " + format_U(ch));
  *insert_semi = insert_semi_;  // keep the pending newline state
  if (ch == 0xFFFD && offset_ - start == 1) {
    *lit = "\xEF\xBF\xBD";  // an invalid byte reads as U+FFFD
  } else {
    *lit = src_.substr(static_cast<size_t>(start), static_cast<size_t>(offset_ - start));
  }
  return Token::ILLEGAL;
}

Token Scanner::scan(Pos* pos_out, std::string_view* lit_out) {
  std::string_view lit;
  Token tok;
  Pos pos;
  bool insert_semi = false;
  // The SEMICOLON that a newline, or the end of the file, stands for.
  auto newline = [&] {
    insert_semi_ = false;
    *pos_out = pos;
    *lit_out = "\n";
    return Token::SEMICOLON;
  };
  for (;;) {
    skip_whitespace();
    pos = file_->pos(offset_);
    lit = {};
    int32_t ch = ch_;
    if (is_letter_ch(ch)) {
      tok = scan_word(&lit, &insert_semi);
      break;
    }
    if (is_decimal(ch) || (ch == '.' && is_decimal(peek()))) {
      insert_semi = true;
      tok = scan_number(&lit);
      break;
    }
    next();  // always make progress
    if (ch == kEOF) {
      if (insert_semi_) return newline();
      tok = Token::EOF_;
    } else if (ch == '\n') {
      // Only reached when insert_semi_ stopped skip_whitespace here.
      return newline();
    } else if (ch == '"' || ch == '\'' || ch == '`') {
      insert_semi = true;
      tok = ch == '\'' ? Token::CHAR : Token::STRING;
      lit = ch == '"' ? scan_string() : ch == '`' ? scan_raw_string() : scan_rune();
    } else if (ch == '/' && (ch_ == '/' || ch_ == '*')) {
      if (insert_semi_ && find_line_end()) {
        // Rewind to the comment: the newline comes first.
        ch_ = '/';
        offset_ = file_->offset(pos);
        rd_offset_ = offset_ + 1;
        return newline();
      }
      lit = scan_comment();
      if ((mode_ & ScanComments) == 0) {
        insert_semi_ = false;
        continue;
      }
      tok = Token::COMMENT;
    } else {
      tok = scan_operator(ch, pos, &lit, &insert_semi);
    }
    break;
  }
  if ((mode_ & DontInsertSemis) == 0) insert_semi_ = insert_semi;
  if (texts_ != nullptr && lit.data() >= src_.data() && lit.data() < src_.data() + src_.size() &&
      (is_literal(tok) || tok == Token::COMMENT || tok == Token::ILLEGAL)) {
    lit = texts_->intern(lit);
  }
  *pos_out = pos;
  *lit_out = lit;
  return tok;
}

}  // namespace gosyntax
