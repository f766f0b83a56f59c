#include "gosyntax/dump.h"

#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "gosyntax/arena.h"
#include "gosyntax/quote.h"

namespace gosyntax {
namespace {

/// Copies n bytes, n at most 32, with a few moves of fixed size (which may
/// overlap, but never read or write past the n bytes) instead of a call:
/// most texts of the dump are that short.
inline void copy_short(char* out, const char* s, size_t n) {
  if (n >= 16) {
    std::memcpy(out, s, 16);
    std::memcpy(out + n - 16, s + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(out, s, 8);
    std::memcpy(out + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(out, s, 4);
    std::memcpy(out + n - 4, s + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(out, s, 2);
    std::memcpy(out + n - 2, s + n - 2, 2);
  } else if (n == 1) {
    *out = *s;
  }
}

/// Whether s stands for itself between double quotes: printable ASCII
/// without quotes or backslashes. Eight bytes at a time, for names and
/// literals are most of the dump.
bool plain(std::string_view s) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const char* p = s.data();
  size_t n = s.size(), k = 0;
  for (; k + 8 <= n; k += 8) {
    uint64_t w;
    std::memcpy(&w, p + k, 8);
    uint64_t below = (w - kOnes * 0x20) & ~w;  // high bit set: a byte under 0x20
    uint64_t above = (w + kOnes) | w;          // high bit set: 0x7f or more
    uint64_t q = w ^ (kOnes * '"'), b = w ^ (kOnes * '\\');
    uint64_t quote = (q - kOnes) & ~q, backslash = (b - kOnes) & ~b;
    if ((below | above | quote | backslash) & kHigh) return false;
  }
  for (; k < n; ++k) {
    unsigned char c = static_cast<unsigned char>(p[k]);
    if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') return false;
  }
  return true;
}

/// The text that begins every line of the dump: the line number,
/// right-aligned in six columns at least, and two blanks. It is counted up
/// in place, for it grows by one from line to line, and copied as one
/// fixed block. Its last digit is kept apart and stored into the copy, so
/// that nine lines in ten change only that (a store to the text read as a
/// whole right after would slow the read down).
class LineNumber {
 public:
  LineNumber() { std::memset(text_, ' ', sizeof text_); }

  /// Writes the text to out, which has room for kBlock bytes; returns its
  /// size.
  size_t write(char* out) const {
    std::memcpy(out, text_ + kEnd - width_, kBlock);
    out[width_ - 3] = last_;
    return width_;
  }

  void next() {
    if (last_ != '9') {
      ++last_;
      return;
    }
    last_ = '0';
    size_t i = kEnd - 4;  // the digit before the last
    while (text_[i] == '9') text_[i--] = '0';
    if (text_[i] == ' ') {
      text_[i] = '1';
      if (kEnd - i > width_) width_ = kEnd - i;
    } else {
      ++text_[i];
    }
  }

  static constexpr size_t kBlock = 32;

 private:
  // The number's text ends at kEnd with the place of its last digit and
  // two blanks; blanks before it fill six columns, and after it the rest
  // of the block.
  static constexpr size_t kEnd = 24;
  char text_[kEnd + kBlock];
  size_t width_ = 8;
  char last_ = '0';
};

/// The dump's text, written to a file descriptor through one buffer, as
/// numbered lines: every line begins with its number, right-aligned in six
/// columns at least, two blanks and ".  " per level of indentation. All of
/// the writing is here; newline() is the one place that starts a line. The
/// first failed write is kept and ends the writing: later output is
/// dropped, so the file holds exactly the bytes written before the failure.
///
/// When a line begins, room is made for its short texts (the number, the
/// indentation, field and type names, tokens, numbers and punctuation),
/// which are then copied without a check; only texts of any length (names
/// and literals of the source, file names) check for room, and leave the
/// same room after them.
class Printer {
 public:
  explicit Printer(int fd) : fd_(fd), buf_(kSize), p_(buf_.data()), end_(p_ + kSize) { begin_line(); }

  /// Ends the line and begins the next, at the current level.
  void newline() {
    put("\n");
    ++line_;
    number_.next();
    begin_line();
  }

  void indent() { ++level_; }
  void outdent() { --level_; }
  /// The number of the line being written, from 0.
  int64_t line() const { return line_; }

  /// A literal short text.
  template <size_t N>
  void put(const char (&text)[N]) {
    std::memcpy(p_, text, N - 1);
    p_ += N - 1;
  }

  /// A short text: a name, a type or a token, at most kShort bytes.
  void put_short(const char* s, size_t n) {
    assert(n <= kShort);
    copy_short(p_, s, n);
    p_ += n;
  }
  void put_short(std::string_view s) { put_short(s.data(), s.size()); }

  /// A text of any length.
  void text(std::string_view s) {
    size_t n = s.size();
    if (n > kShort || static_cast<size_t>(end_ - p_) < n + kLineRoom) [[unlikely]] return text_slow(s);
    copy_short(p_, s.data(), n);
    p_ += n;
  }

  /// A number in decimal, written two digits at a time.
  void uint(uint64_t u) {
    char digits[20];
    char* e = digits + sizeof digits;
    char* s = e;
    for (; u >= 100; u /= 100) {
      s -= 2;
      std::memcpy(s, kPairs + u % 100 * 2, 2);
    }
    if (u >= 10) {
      s -= 2;
      std::memcpy(s, kPairs + u * 2, 2);
    } else {
      *--s = static_cast<char>('0' + u);
    }
    put_short(s, static_cast<size_t>(e - s));
  }

  void integer(int64_t v) {
    if (v < 0) put("-");
    uint(v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
  }

  bool failed() const { return err_ != 0; }

  /// Ends the last line and writes what is buffered; returns 0 or the
  /// errno of the first failed write.
  int finish() {
    put("\n");
    flush();
    return err_;
  }

 private:
  static constexpr size_t kSize = 256 << 10;
  static constexpr size_t kShort = 32;
  // The room made when a line begins: its number and indentation copy at
  // most 32 + 96 bytes into it, and its short texts need far less than the
  // rest (about 100 bytes at most: a field name, a type name, a number).
  static constexpr size_t kLineRoom = 512;
  static constexpr char kPairs[] =
      "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
      "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
  // The indentation of 32 levels, copied whole: a line uses its start.
  static constexpr char kDots[] =
      ".  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  ";
  static constexpr int64_t kLevels = (sizeof kDots - 1) / 3;

  void begin_line() {
    room();
    p_ += number_.write(p_);
    int64_t level = level_;
    for (; level > kLevels; level -= kLevels) {
      put(kDots);
      room();
    }
    put(kDots);
    p_ -= (kLevels - level) * 3;
  }

  void room() {
    if (static_cast<size_t>(end_ - p_) < kLineRoom) [[unlikely]] flush();
  }

  [[gnu::noinline]] void text_slow(std::string_view s) {
    if (static_cast<size_t>(end_ - p_) < s.size() + kLineRoom) {
      flush();
      if (s.size() + kLineRoom > kSize) return write_all(s.data(), s.size());
    }
    std::memcpy(p_, s.data(), s.size());
    p_ += s.size();
  }

  void flush() {
    write_all(buf_.data(), static_cast<size_t>(p_ - buf_.data()));
    p_ = buf_.data();
  }

  void write_all(const char* s, size_t n) {
    while (n > 0 && err_ == 0) {
      ssize_t w = ::write(fd_, s, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        err_ = w < 0 ? errno : EIO;
        return;
      }
      s += w;
      n -= static_cast<size_t>(w);
    }
  }

  int fd_;
  LargeArray<char> buf_;  // its pages come in one call, not a fault each
  char* p_;
  char* end_;
  int err_ = 0;
  int64_t line_ = 0;
  int64_t level_ = 0;
  LineNumber number_;
};

/// Whether a field that may be absent (nil or not present) is; the others
/// are always printed.
bool absent(const FieldDesc& f, const char* fp) {
  switch (f.kind) {
    case FieldKind::Node:
      return *reinterpret_cast<const Node* const*>(fp) == nullptr;
    case FieldKind::List:
      return !reinterpret_cast<const AnyList*>(fp)->nonnil;
    case FieldKind::Map:
      return !reinterpret_cast<const ObjectMap*>(fp)->nonnil;
    case FieldKind::ObjData:
      return !reinterpret_cast<const ObjData*>(fp)->present;
    default:
      return false;
  }
}

/// One pass over a tree in the order of the dump's lines. Every record is
/// marked with the line where it is printed in full (plus one, so that 0
/// means unmarked); a record met again is printed as a back-reference to
/// that line.
class Dumper {
 public:
  Dumper(int fd, const FileSet& fset) : out_(fd), fset_(fset) {}

  int dump(const Node* root) {
    value(root);
    return out_.finish();
  }

 private:
  // A mark holds the line plus one below this; lines from here on are kept
  // in far_ and marked with kFar.
  static constexpr uint32_t kFar = Node::kMarkLimit - 1;

  /// The line where n was printed in full, or -1 when it was not; marks it
  /// as printed on this line in that case.
  int64_t printed_at(const Node* n) {
    if (uint32_t m = n->mark(); m != 0) return m == kFar ? far_.at(n) : int64_t{m} - 1;
    int64_t line = out_.line();
    if (line + 1 < kFar) {
      n->set_mark(static_cast<uint32_t>(line + 1));
    } else {
      n->set_mark(kFar);
      far_.emplace(n, line);
    }
    return -1;
  }

  /// A reference: nil, a back-reference, or "*" and the record in full.
  void value(const Node* n) {
    if (n == nullptr) return out_.put("nil");
    if (int64_t first = printed_at(n); first >= 0) {
      out_.put("*(obj @ ");
      out_.uint(static_cast<uint64_t>(first));
      return out_.put(")");
    }
    record(n);
  }

  /// "*ast.Kind {", a line per present field, and "}"; on one line when no
  /// field is present.
  void record(const Node* n) {
    const NodeDesc& d = describe(n->kind);
    out_.put_short(d.type_name, d.type_name_len);
    out_.put(" {");
    out_.indent();
    bool any = false;
    const char* base = reinterpret_cast<const char*>(n);
    for (const FieldDesc *f = d.fields, *e = d.fields + d.count; f != e; ++f) {
      const char* fp = base + f->offset;
      if (absent(*f, fp)) continue;
      any = true;
      out_.newline();
      out_.put_short(f->name, f->name_len);
      out_.put(": ");
      field(*f, fp);
    }
    out_.outdent();
    if (any) out_.newline();
    out_.put("}");
  }

  void field(const FieldDesc& f, const char* fp) {
    switch (f.kind) {
      case FieldKind::Pos:
        return pos(*reinterpret_cast<const Pos*>(fp));
      case FieldKind::Token:
        return out_.put_short(token_string(*reinterpret_cast<const Token*>(fp)));
      case FieldKind::String:
        return quoted(*reinterpret_cast<const std::string_view*>(fp));
      case FieldKind::Bool:
        return *reinterpret_cast<const bool*>(fp) ? out_.put("true") : out_.put("false");
      case FieldKind::Int:
        return out_.integer(*reinterpret_cast<const int*>(fp));
      case FieldKind::ObjKind:
        return out_.put_short(objkind_string(*reinterpret_cast<const ObjKind*>(fp)));
      case FieldKind::ObjData:
        return out_.integer(reinterpret_cast<const ObjData*>(fp)->value);
      case FieldKind::Node:
        return value(*reinterpret_cast<const Node* const*>(fp));
      case FieldKind::List: {
        const auto& l = *reinterpret_cast<const AnyList*>(fp);
        collection(f, l.len, [&](int32_t i) {
          out_.uint(static_cast<uint64_t>(i));
          out_.put(": ");
          value(l.data[i]);
        });
        return;
      }
      case FieldKind::Map: {
        const auto& m = *reinterpret_cast<const ObjectMap*>(fp);
        collection(f, m.len, [&](int32_t i) {
          quoted(m.data[i].key);
          out_.put(": ");
          value(m.data[i].value);
        });
        return;
      }
    }
  }

  /// "[]ast.Expr (len = N) {", a line per element, and "}".
  template <class Element>
  void collection(const FieldDesc& f, int32_t len, Element element) {
    out_.put_short(f.type_name, f.type_name_len);
    out_.put(" (len = ");
    out_.integer(len);
    out_.put(") {");
    if (len > 0) {
      out_.indent();
      for (int32_t i = 0; i < len && !out_.failed(); ++i) {
        out_.newline();
        element(i);
      }
      out_.outdent();
      out_.newline();
    }
    out_.put("}");
  }

  void quoted(std::string_view s) {
    if (plain(s)) [[likely]] {
      out_.put("\"");
      out_.text(s);
      return out_.put("\"");
    }
    scratch_.clear();
    append_quoted(scratch_, s);
    out_.text(scratch_);
  }

  /// "file:line:column", "-" for no position, or what Position prints for
  /// one without a file name or column.
  void pos(Pos p) {
    if (p == NoPos) return out_.put("-");
    if (p >= span_lo_ && p < span_hi_) [[likely]] {
      // On the line of the position printed last, in a file without line
      // directives: only the column differs.
      out_.text(prefix_);
      return out_.uint(static_cast<uint64_t>(p - span_lo_) + 1);
    }
    span_lo_ = span_hi_ = 0;
    const SourceFile* sf = fset_.file(p);
    Position q = sf == nullptr ? Position{} : sf->position(p, &line_hint_);
    if (!q.valid() || q.Filename.empty() || q.Column == 0) {
      scratch_.clear();
      q.append_to(scratch_);
      return out_.text(scratch_);
    }
    prefix_.assign(q.Filename);
    prefix_ += ':';
    prefix_ += std::to_string(q.Line);
    prefix_ += ':';
    if (!sf->has_line_directives()) std::tie(span_lo_, span_hi_) = sf->line_span(q.Line);
    out_.text(prefix_);
    out_.uint(static_cast<uint64_t>(q.Column));
  }

  Printer out_;
  const FileSet& fset_;
  std::unordered_map<const Node*, int64_t> far_;
  std::string scratch_;
  // The "file:line:" of the position printed last, and the positions of
  // that line when the file has no line directives: [lo, hi).
  std::string prefix_;
  Pos span_lo_ = 0, span_hi_ = 0;
  int line_hint_ = 0;  // line table index of the position printed last
};

}  // namespace

int dump_tree(int fd, const FileSet& fset, const Node* root) { return Dumper(fd, fset).dump(root); }

}  // namespace gosyntax
