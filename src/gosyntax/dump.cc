#include "gosyntax/dump.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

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
  } else {
    for (size_t i = 0; i < n; ++i) out[i] = s[i];
  }
}

/// A buffered writer to a file descriptor. The first failed write is kept
/// and ends the writing: later output is dropped, so the file holds exactly
/// the bytes written before the failure.
class Out {
 public:
  explicit Out(int fd) : fd_(fd), buf_(kSize), p_(buf_.data()), end_(p_ + kSize) {}

  /// Inlined at every call, so that a literal's known size picks its copy;
  /// the rest of the work is out of line.
  [[gnu::always_inline]] void bytes(const char* s, size_t n) {
    if (n <= kShort && end_ - p_ >= static_cast<ptrdiff_t>(kShort)) [[likely]] {
      copy_short(p_, s, n);
      p_ += n;
      return;
    }
    bytes_slow(s, n);
  }
  void bytes(std::string_view s) { bytes(s.data(), s.size()); }

  /// A literal text: its size is known, so the copy needs no call.
  template <size_t N>
  void lit(const char (&text)[N]) {
    bytes(text, N - 1);
  }

  void uint(uint64_t u) {
    char digits[20];
    char* e = digits + sizeof digits;
    char* s = e;
    do {
      *--s = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    bytes(s, static_cast<size_t>(e - s));
  }

  void integer(int64_t v) {
    if (v < 0) lit("-");
    uint(v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
  }

  bool failed() const { return err_ != 0; }

  /// Writes what is buffered; returns 0 or the errno of the first failed write.
  int finish() {
    flush();
    return err_;
  }

 private:
  static constexpr size_t kSize = 256 << 10;
  static constexpr size_t kShort = 32;

  [[gnu::noinline]] void bytes_slow(const char* s, size_t n) {
    if (static_cast<size_t>(end_ - p_) < n) {
      flush();
      if (n > kSize) {
        write_all(s, n);
        return;
      }
    }
    std::memcpy(p_, s, n);
    p_ += n;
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
};

/// The text that begins every line of the dump: the line number,
/// right-aligned in six columns at least, and two blanks. It is counted up
/// in place; its last digit is kept apart, so that nine lines in ten change
/// only that (the text is read as a whole right after the change, which a
/// store to one of its bytes would slow down).
class LineNumber {
 public:
  LineNumber() {
    std::memset(text_, ' ', sizeof text_);
    first_ = kLast;
  }

  void write(Out& out) const {
    size_t begin = first_ < kLast - 5 ? first_ : kLast - 5;
    out.bytes(text_ + begin, kLast - begin);
    const char tail[3] = {last_, ' ', ' '};
    out.bytes(tail, 3);
  }

  void next() {
    if (last_ != '9') {
      ++last_;
      return;
    }
    last_ = '0';
    size_t i = kLast - 1;
    while (text_[i] == '9') text_[i--] = '0';
    if (text_[i] == ' ') {
      text_[i] = '1';
      first_ = i;
    } else {
      ++text_[i];
    }
  }

 private:
  // The digits before the last, right-aligned in text_[0, kLast): room
  // for the 19 digits of any int64 line.
  static constexpr size_t kLast = 19;
  char text_[kLast];
  size_t first_;  // where the number begins in text_ (kLast: one digit)
  char last_ = '0';
};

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

/// A set of addresses that may answer yes for addresses not in it.
class AddressFilter {
 public:
  void init(size_t n) {
    size_t bits = 64;
    while (bits < n * 8) bits *= 2;
    bits_.assign(bits / 64, 0);
    mask_ = bits - 1;
  }
  void add(const void* p) {
    size_t h = hash(p);
    bits_[h >> 6] |= uint64_t{1} << (h & 63);
  }
  bool may_contain(const void* p) const {
    if (bits_.empty()) return false;
    size_t h = hash(p);
    return (bits_[h >> 6] >> (h & 63)) & 1;
  }

 private:
  size_t hash(const void* p) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(p) >> 3) * 0x9E3779B97F4A7C15ull >> 20) & mask_;
  }
  std::vector<uint64_t> bits_;
  size_t mask_ = 0;
};

/// Records that can be reached through more than one reference: objects
/// (from identifiers and the file scope), the declarations that objects point
/// at, imports (also listed by the file) and comment groups (also listed by
/// the file). Identifiers are shared when unresolved (the file lists them:
/// those without an object, and any that the file's list holds) or declared
/// by an assignment (a range clause's variables). A range clause's
/// operands, with everything beneath them, are shared with the assignment
/// made up to declare its variables. Nothing else is ever reached twice, so
/// only these records are marked.
constexpr bool always_shared(NodeKind k) {
  switch (k) {
    case NodeKind::Object:
    case NodeKind::Field:
    case NodeKind::ValueSpec:
    case NodeKind::TypeSpec:
    case NodeKind::FuncDecl:
    case NodeKind::AssignStmt:
    case NodeKind::LabeledStmt:
    case NodeKind::ImportSpec:
    case NodeKind::CommentGroup:
      return true;
    default:
      return false;
  }
}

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

/// One pass over a tree in the order of the dump's lines. Each shared
/// record is marked with the line where it is printed in full (plus one,
/// so that 0 means unmarked); a record met again is printed as a
/// back-reference to that line.
class Dumper {
 public:
  Dumper(int fd, const FileSet& fset, const Node* root, Marks marks)
      : out_(fd), fset_(fset), keep_marked_(marks == Marks::Clear) {
    if (root != nullptr && root->kind == NodeKind::File) {
      const auto* f = static_cast<const File*>(root);
      unresolved_.init(static_cast<size_t>(f->Unresolved.len));
      for (int32_t i = 0; i < f->Unresolved.len; ++i) unresolved_.add(f->Unresolved.data[i]);
    }
  }

  /// Clears the marks set, however the dump ended, so that the tree can be
  /// dumped again.
  ~Dumper() {
    for (const Node* n : marked_) n->set_mark(0);
  }

  int dump(const Node* root) {
    begin_line();
    value(root);
    end_line();
    return out_.finish();
  }

 private:
  // A mark holds the line plus one below this; lines from here on are kept
  // in far_ and marked with kFar.
  static constexpr uint32_t kFar = Node::kMarkLimit - 1;

  void begin_line() {
    line_number_.write(out_);
    static constexpr char kDots[] =
        ".  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  ";
    constexpr int64_t kLevels = (sizeof kDots - 1) / 3;
    int64_t level = level_;
    for (; level > kLevels; level -= kLevels) out_.lit(kDots);
    out_.bytes(kDots, static_cast<size_t>(level) * 3);
  }

  void end_line() {
    out_.lit("\n");
    line_number_.next();
    ++line_;
  }

  /// Whether n may be reached more than once.
  bool maybe_shared(const Node* n) const {
    if (always_shared(n->kind) || in_range_ > 0) return true;
    if (n->kind != NodeKind::Ident) return false;
    const Object* obj = static_cast<const Ident*>(n)->Obj;
    // Only variables are declared by assignments.
    return obj == nullptr ||
           (obj->Kind == ObjKind::Var && obj->Decl_ != nullptr && obj->Decl_->kind == NodeKind::AssignStmt) ||
           unresolved_.may_contain(n);
  }

  /// The line where n was printed in full, or -1 when it was not; marks it
  /// as printed on this line in that case.
  int64_t printed_at(const Node* n) {
    if (uint32_t m = n->mark(); m != 0) return m == kFar ? far_.at(n) : int64_t{m} - 1;
    if (line_ + 1 < kFar) {
      n->set_mark(static_cast<uint32_t>(line_ + 1));
    } else {
      n->set_mark(kFar);
      far_.emplace(n, line_);
    }
    if (keep_marked_) marked_.push_back(n);
    return -1;
  }

  /// A reference: nil, a back-reference, or "*" and the record in full.
  void value(const Node* n) {
    if (n == nullptr) {
      out_.lit("nil");
      return;
    }
    if (maybe_shared(n)) {
      if (int64_t first = printed_at(n); first >= 0) {
        out_.lit("*(obj @ ");
        out_.integer(first);
        out_.lit(")");
        return;
      }
    }
    record(n);
  }

  /// "*ast.Kind {", a line per present field, and "}"; on one line when no
  /// field is present.
  void record(const Node* n) {
    const NodeDesc& d = describe(n->kind);
    out_.bytes(d.type_name, d.type_name_len);
    out_.lit(" {");
    ++level_;
    bool open = true;  // the head's line is not ended yet
    const char* base = reinterpret_cast<const char*>(n);
    for (const FieldDesc *f = d.fields, *e = d.fields + d.count; f != e; ++f) {
      const char* fp = base + f->offset;
      if (absent(*f, fp)) continue;
      if (open) end_line();
      open = false;
      begin_line();
      out_.bytes(f->name, f->name_len);
      out_.lit(": ");
      // The operands of a range clause (not its body) may be shared.
      bool range = n->kind == NodeKind::RangeStmt && f->kind == FieldKind::Node && f->offset != offsetof(RangeStmt, Body);
      in_range_ += range;
      field(*f, fp);
      in_range_ -= range;
      end_line();
    }
    --level_;
    if (!open) begin_line();
    out_.lit("}");
  }

  void field(const FieldDesc& f, const char* fp) {
    switch (f.kind) {
      case FieldKind::Pos:
        return pos(*reinterpret_cast<const Pos*>(fp));
      case FieldKind::Token:
        return out_.bytes(token_string(*reinterpret_cast<const Token*>(fp)));
      case FieldKind::String:
        return quoted(*reinterpret_cast<const std::string_view*>(fp));
      case FieldKind::Bool:
        return *reinterpret_cast<const bool*>(fp) ? out_.lit("true") : out_.lit("false");
      case FieldKind::Int:
        return out_.integer(*reinterpret_cast<const int*>(fp));
      case FieldKind::ObjKind:
        return out_.bytes(objkind_string(*reinterpret_cast<const ObjKind*>(fp)));
      case FieldKind::ObjData:
        return out_.integer(reinterpret_cast<const ObjData*>(fp)->value);
      case FieldKind::Node:
        return value(*reinterpret_cast<const Node* const*>(fp));
      case FieldKind::List: {
        const auto& l = *reinterpret_cast<const AnyList*>(fp);
        collection(f, l.len, [&](int32_t i) {
          out_.integer(i);
          out_.lit(": ");
          value(l.data[i]);
        });
        return;
      }
      case FieldKind::Map: {
        const auto& m = *reinterpret_cast<const ObjectMap*>(fp);
        collection(f, m.len, [&](int32_t i) {
          quoted(m.data[i].key);
          out_.lit(": ");
          value(m.data[i].value);
        });
        return;
      }
    }
  }

  /// "[]ast.Expr (len = N) {", a line per element, and "}".
  template <class Element>
  void collection(const FieldDesc& f, int32_t len, Element element) {
    out_.bytes(f.type_name, f.type_name_len);
    out_.lit(" (len = ");
    out_.integer(len);
    out_.lit(") {");
    if (len > 0) {
      ++level_;
      end_line();
      for (int32_t i = 0; i < len && !out_.failed(); ++i) {
        begin_line();
        element(i);
        end_line();
      }
      --level_;
      begin_line();
    }
    out_.lit("}");
  }

  void quoted(std::string_view s) {
    if (plain(s)) [[likely]] {
      out_.lit("\"");
      out_.bytes(s);
      out_.lit("\"");
      return;
    }
    scratch_.clear();
    append_quoted(scratch_, s);
    out_.bytes(scratch_);
  }

  /// "file:line:column", "-" for no position, or what Position prints for
  /// one without a file name or column.
  void pos(Pos p) {
    if (p == NoPos) return out_.lit("-");
    if (p >= span_lo_ && p < span_hi_) [[likely]] {
      // On the line of the position printed last, in a file without line
      // directives: only the column differs.
      out_.bytes(prefix_);
      return out_.uint(static_cast<uint64_t>(p - span_lo_) + 1);
    }
    span_lo_ = span_hi_ = 0;
    const SourceFile* sf = fset_.file(p);
    Position q = sf == nullptr ? Position{} : sf->position(p, &line_hint_);
    if (!q.valid() || q.Filename.empty() || q.Column == 0) {
      scratch_.clear();
      q.append_to(scratch_);
      return out_.bytes(scratch_);
    }
    prefix_.assign(q.Filename);
    prefix_ += ':';
    prefix_ += std::to_string(q.Line);
    prefix_ += ':';
    if (!sf->has_line_directives()) std::tie(span_lo_, span_hi_) = sf->line_span(q.Line);
    out_.bytes(prefix_);
    out_.uint(static_cast<uint64_t>(q.Column));
  }

  Out out_;
  const FileSet& fset_;
  LineNumber line_number_;
  int64_t line_ = 0;
  int64_t level_ = 0;
  int in_range_ = 0;  // depth of range-clause operands being printed
  // The file's unresolved identifiers, which the file lists after printing
  // them among the declarations.
  AddressFilter unresolved_;
  std::unordered_map<const Node*, int64_t> far_;
  bool keep_marked_;
  std::vector<const Node*> marked_;
  std::string scratch_;
  // The "file:line:" of the position printed last, and the positions of
  // that line when the file has no line directives: [lo, hi).
  std::string prefix_;
  Pos span_lo_ = 0, span_hi_ = 0;
  int line_hint_ = 0;  // line table index of the position printed last
};

}  // namespace

int dump_tree(int fd, const FileSet& fset, const Node* root, Marks marks) {
  return Dumper(fd, fset, root, marks).dump(root);
}

}  // namespace gosyntax
