#include "gosyntax/dump.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gosyntax/arena.h"
#include "gosyntax/chunk_writer.h"
#include "gosyntax/quote.h"

namespace gosyntax {
namespace {

// Output goes out in chunks of this size, written on a second thread while
// the next one is filled.
constexpr size_t kBufSize = 1 << 20;

/// Records that can be reached through more than one reference: objects
/// (from identifiers and the file scope), the declarations that objects point
/// at, imports (also listed by the file) and comment groups (also listed by
/// the file). Identifiers are shared when unresolved (the file lists them:
/// those without an object, and any that the file's list holds) or declared
/// by an assignment (a range clause's variables). A range clause's
/// operands, with everything beneath them, are shared with the assignment
/// made up to declare its variables. Nothing else is ever reached twice, so
/// only these records go through the seen table.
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

struct ShareTable {
  bool v[static_cast<size_t>(NodeKind::kCount)];
  constexpr ShareTable() : v() {
    for (size_t i = 0; i < static_cast<size_t>(NodeKind::kCount); ++i) v[i] = always_shared(static_cast<NodeKind>(i));
  }
};
constexpr ShareTable kShare;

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

/// Open-addressing map from a record's address to the dump line where it was
/// printed in full, for the lines past what a record's mark can hold.
class SeenTable {
 public:
  SeenTable() = default;

  /// Returns the recorded line of p, or enters p with line and returns -1.
  int64_t find_or_insert(const void* p, int64_t line) {
    if (keys_.size() == 0) rehash(1 << 10);
    uintptr_t key = reinterpret_cast<uintptr_t>(p);
    size_t i = slot(key);
    while (keys_[i] != 0) {
      if (keys_[i] == key) return lines_[i];
      i = (i + 1) & mask_;
    }
    keys_[i] = key;
    lines_[i] = line;
    if (++size_ * 4 > (mask_ + 1) * 3) rehash((mask_ + 1) * 2);
    return -1;
  }

 private:
  size_t slot(uintptr_t key) const {
    return static_cast<size_t>(((key >> 3) * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
  }

  void rehash(size_t cap) {
    LargeArray<uintptr_t> old_keys = std::move(keys_);
    LargeArray<int64_t> old_lines = std::move(lines_);
    size_t old_cap = old_keys.size();
    keys_.reset(cap);
    lines_.reset(cap);
    mask_ = cap - 1;
    shift_ = 64 - __builtin_ctzll(cap);
    for (size_t i = 0; i < old_cap; ++i) {
      if (old_keys[i] == 0) continue;
      size_t j = slot(old_keys[i]);
      while (keys_[j] != 0) j = (j + 1) & mask_;
      keys_[j] = old_keys[i];
      lines_[j] = old_lines[i];
    }
  }

  LargeArray<uintptr_t> keys_;
  LargeArray<int64_t> lines_;
  size_t mask_ = 0;
  int shift_ = 0;
  size_t size_ = 0;
};

/// The records whose mark a dump set, kept to clear the marks at the end.
/// Each address is stored as its difference from the previous one of its
/// kind (objects, made after the tree, lie elsewhere), in bytes of seven
/// bits: records met in dump order lie close together, so one takes a byte
/// or two where a pointer would take eight.
class MarkedRecords {
 public:
  void reserve(size_t bytes) { buf_.reset(bytes < 64 ? 64 : bytes); }

  void add(const Node* n) {
    unsigned s = n->kind == NodeKind::Object;
    uintptr_t a = reinterpret_cast<uintptr_t>(n);
    int64_t d = static_cast<int64_t>(a - prev_[s]);
    prev_[s] = a;
    uint64_t v = ((static_cast<uint64_t>(d) << 1 ^ static_cast<uint64_t>(d >> 63)) << 1) | s;
    if (n_ + 10 > buf_.size()) grow();
    while (v >= 0x80) {
      buf_[n_++] = static_cast<uint8_t>(v | 0x80);
      v >>= 7;
    }
    buf_[n_++] = static_cast<uint8_t>(v);
  }

  template <class F>
  void for_each(F f) const {
    uintptr_t prev[2] = {0, 0};
    for (size_t i = 0; i < n_;) {
      uint64_t v = 0;
      for (int shift = 0;; shift += 7) {
        uint8_t b = buf_[i++];
        v |= uint64_t{b & 0x7fu} << shift;
        if (b < 0x80) break;
      }
      unsigned s = v & 1;
      v >>= 1;
      prev[s] += static_cast<uintptr_t>((v >> 1) ^ (0 - (v & 1)));
      f(reinterpret_cast<const Node*>(prev[s]));
    }
  }

 private:
  void grow() {
    LargeArray<uint8_t> bigger(2 * buf_.size());
    std::memcpy(bigger.data(), buf_.data(), n_);
    buf_ = std::move(bigger);
  }

  LargeArray<uint8_t> buf_;
  size_t n_ = 0;
  uintptr_t prev_[2] = {0, 0};
};

class Dumper {
 public:
  Dumper(int fd, const FileSet& fset) : fset_(fset), out_(fd, kBufSize), buf_(out_.buffer()) {
    std::memset(num_, ' ', sizeof num_);
    num_[kNumEnd - 1] = '0';
    num_first_ = kNumEnd - 1;
  }

  int run(const Node* root) {
    // About one shared record per 16 bytes of source, a byte or two each:
    // room for them at once.
    size_t guess = 1024;
    if (root != nullptr && root->kind == NodeKind::File) {
      if (const SourceFile* sf = fset_.file(static_cast<const File*>(root)->Package)) {
        guess += static_cast<size_t>(sf->size()) / 8;
      }
    }
    marked_.reserve(guess);
    if (root != nullptr && root->kind == NodeKind::File) {
      // The file lists its unresolved identifiers after printing them
      // among the declarations.
      const AnyList& u = *reinterpret_cast<const AnyList*>(&static_cast<const File*>(root)->Unresolved);
      unresolved_.init(static_cast<size_t>(u.len));
      for (int32_t i = 0; i < u.len; ++i) unresolved_.add(u.data[i]);
    }
    value_ptr(root);
    newline();
    int err = out_.finish(n_);
    marked_.for_each([](const Node* n) { n->set_mark(0); });
    return err;
  }

 private:
  // ---- output ----

  /// Hands the filled buffer to the writer; a failed write stops the dump.
  void flush() {
    out_.submit(n_);
    buf_ = out_.buffer();
    n_ = 0;
    err_ = out_.error();
  }

  /// Appends bytes without line feeds or prefixes.
  void bytes(const char* p, size_t len) {
    if (n_ + len > kBufSize) {
      flush();
      while (len > kBufSize && err_ == 0) {
        std::memcpy(buf_, p, kBufSize);
        n_ = kBufSize;
        flush();
        p += kBufSize;
        len -= kBufSize;
      }
    }
    std::memcpy(buf_ + n_, p, len);
    n_ += len;
  }

  /// Writes the prefix of a new line if the last byte was a line feed: the
  /// line number right-aligned in six columns, two blanks, the indentation.
  void begin() {
    if (!bol_) return;
    bol_ = false;
    size_t first = kNumEnd - 6 < num_first_ ? kNumEnd - 6 : num_first_;
    const char* p = num_ + first;
    size_t numlen = kNumEnd + 2 - first;
    size_t ind = static_cast<size_t>(level_) * 3;
    if (n_ + numlen + ind > kBufSize) flush();
    if (numlen + ind > kBufSize) {
      bytes(p, numlen);
      indent_slow(ind);
      return;
    }
    char* out = buf_ + n_;
    std::memcpy(out, p, numlen);
    if (ind > indent_.size()) grow_indent(ind);
    std::memcpy(out + numlen, indent_.data(), ind);
    n_ += numlen + ind;
  }

  /// Advances the decimal line number kept in num_.
  void next_line_number() {
    size_t i = kNumEnd - 1;
    while (num_[i] == '9') num_[i--] = '0';
    if (num_[i] == ' ') {
      num_[i] = '1';
      num_first_ = i;
    } else {
      ++num_[i];
    }
  }

  void grow_indent(size_t ind) {
    while (indent_.size() < ind) indent_.append(".  ");
  }

  void indent_slow(size_t ind) {
    grow_indent(ind < 3 * 4096 ? ind : 3 * 4096);
    while (ind > 0 && err_ == 0) {
      size_t k = ind < indent_.size() ? ind : indent_.size();
      bytes(indent_.data(), k);
      ind -= k;
    }
  }

  void put(const char* p, size_t len) {
    begin();
    bytes(p, len);
  }
  void put(std::string_view s) { put(s.data(), s.size()); }

  void newline() {
    if (n_ + 1 > kBufSize) flush();
    buf_[n_++] = '\n';
    ++line_;
    next_line_number();
    bol_ = true;
  }

  void put_int(int64_t v) {
    char num[24];
    char* e = num + sizeof num;
    char* p = e;
    uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    do {
      *--p = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    if (v < 0) *--p = '-';
    put(p, static_cast<size_t>(e - p));
  }

  void put_quoted(std::string_view s) {
    bool plain = true;
    for (unsigned char c : s) {
      if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
        plain = false;
        break;
      }
    }
    begin();
    if (plain) {
      if (n_ + s.size() + 2 <= kBufSize) {
        char* out = buf_ + n_;
        out[0] = '"';
        std::memcpy(out + 1, s.data(), s.size());
        out[s.size() + 1] = '"';
        n_ += s.size() + 2;
        return;
      }
      bytes("\"", 1);
      bytes(s.data(), s.size());
      bytes("\"", 1);
      return;
    }
    scratch_.clear();
    append_quoted(scratch_, s);
    bytes(scratch_.data(), scratch_.size());
  }

  void put_pos(Pos p) {
    if (p == NoPos) {
      put("-", 1);
      return;
    }
    if (p != last_pos_) {
      last_pos_ = p;
      pos_text_.clear();
      fset_.position(p, &line_hint_).append_to(pos_text_);
    }
    put(pos_text_);
  }

  // ---- values ----

  bool maybe_shared(const Node* n) const {
    if (kShare.v[static_cast<size_t>(n->kind)] || in_range_ > 0) return true;
    if (n->kind != NodeKind::Ident) return false;
    const Object* obj = static_cast<const Ident*>(n)->Obj;
    return obj == nullptr || (obj->Decl_ != nullptr && obj->Decl_->kind == NodeKind::AssignStmt) ||
           unresolved_.may_contain(n);
  }

  /// A reference: "*" and the record, or a back-reference.
  void value_ptr(const Node* n) {
    if (err_ != 0) return;
    if (n == nullptr) {
      put("nil", 3);
      return;
    }
    put("*", 1);
    if (maybe_shared(n)) {
      // A record's mark holds the line where it was printed in full, plus
      // one; lines past what a mark can hold go to the seen table.
      uint32_t m = n->mark();
      if (m != 0) {
        put("(obj @ ", 7);
        put_int(m == kInTable ? seen_.find_or_insert(n, line_) : int64_t{m} - 1);
        put(")", 1);
        return;
      }
      if (line_ < kInTable - 1) {
        n->set_mark(static_cast<uint32_t>(line_ + 1));
      } else {
        n->set_mark(kInTable);
        seen_.find_or_insert(n, line_);
      }
      marked_.add(n);
    }
    record(n);
  }

  static constexpr uint32_t kInTable = Node::kMarkLimit - 1;

  void record(const Node* n) {
    const NodeDesc& d = describe(n->kind);
    put(d.type_name + 1, d.type_name_len - 1u);  // value_ptr wrote the "*"
    put(" {", 2);
    ++level_;
    bool first = true;
    const char* base = reinterpret_cast<const char*>(n);
    for (const FieldDesc* f = d.fields, *e = d.fields + d.count; f != e; ++f) {
      const char* fp = base + f->offset;
      switch (f->kind) {
        case FieldKind::Node:
          if (*reinterpret_cast<const Node* const*>(fp) == nullptr) continue;
          break;
        case FieldKind::List:
          if (!reinterpret_cast<const AnyList*>(fp)->nonnil) continue;
          break;
        case FieldKind::Map:
          if (!reinterpret_cast<const ObjectMap*>(fp)->nonnil) continue;
          break;
        case FieldKind::ObjData:
          if (!reinterpret_cast<const ObjData*>(fp)->present) continue;
          break;
        default:
          break;
      }
      if (first) {
        newline();
        first = false;
      }
      put(f->name, f->name_len);
      put(": ", 2);
      // The operands of a range clause (not its body) may be shared.
      bool range_operand = n->kind == NodeKind::RangeStmt && f->kind == FieldKind::Node &&
                           f->offset != offsetof(RangeStmt, Body);
      in_range_ += range_operand;
      field(*f, fp);
      in_range_ -= range_operand;
      newline();
      if (err_ != 0) break;
    }
    --level_;
    put("}", 1);
  }

  void field(const FieldDesc& f, const char* fp) {
    switch (f.kind) {
      case FieldKind::Pos:
        put_pos(*reinterpret_cast<const Pos*>(fp));
        break;
      case FieldKind::Token:
        put(token_string(*reinterpret_cast<const Token*>(fp)));
        break;
      case FieldKind::String:
        put_quoted(*reinterpret_cast<const std::string_view*>(fp));
        break;
      case FieldKind::Bool:
        if (*reinterpret_cast<const bool*>(fp)) {
          put("true", 4);
        } else {
          put("false", 5);
        }
        break;
      case FieldKind::Int:
        put_int(*reinterpret_cast<const int*>(fp));
        break;
      case FieldKind::ObjKind:
        put(objkind_string(*reinterpret_cast<const ObjKind*>(fp)));
        break;
      case FieldKind::ObjData:
        put_int(reinterpret_cast<const ObjData*>(fp)->value);
        break;
      case FieldKind::Node:
        value_ptr(*reinterpret_cast<const Node* const*>(fp));
        break;
      case FieldKind::List:
        list(f.type_name, *reinterpret_cast<const AnyList*>(fp));
        break;
      case FieldKind::Map:
        map(f.type_name, *reinterpret_cast<const ObjectMap*>(fp));
        break;
    }
  }

  /// "TYPE (len = N) {", the head of a list or map.
  void collection_head(const char* tn, int32_t len) {
    put(tn, std::strlen(tn));
    put(" (len = ", 8);
    put_int(len);
    put(") {", 3);
  }

  void list(const char* tn, const AnyList& l) {
    collection_head(tn, l.len);
    if (l.len > 0) {
      ++level_;
      newline();
      for (int32_t i = 0; i < l.len && err_ == 0; ++i) {
        put_int(i);
        put(": ", 2);
        value_ptr(l.data[i]);
        newline();
      }
      --level_;
    }
    put("}", 1);
  }

  void map(const char* tn, const ObjectMap& m) {
    collection_head(tn, m.len);
    if (m.len > 0) {
      ++level_;
      newline();
      for (int32_t i = 0; i < m.len && err_ == 0; ++i) {
        put_quoted(m.data[i].key);
        put(": ", 2);
        value_ptr(m.data[i].value);
        newline();
      }
      --level_;
    }
    put("}", 1);
  }

  const FileSet& fset_;
  ChunkWriter out_;
  char* buf_;  // out_'s buffer being filled
  size_t n_ = 0;
  int err_ = 0;
  int64_t line_ = 0;
  bool bol_ = true;
  int64_t level_ = 0;
  int in_range_ = 0;  // depth of range-clause operands being printed
  AddressFilter unresolved_;
  // The line number in decimal, right-aligned before kNumEnd and followed by
  // two blanks; digits start at num_first_.
  static constexpr size_t kNumEnd = 22;
  char num_[kNumEnd + 2];
  size_t num_first_;
  std::string indent_;
  std::string scratch_;
  Pos last_pos_ = NoPos;
  std::string pos_text_;
  SeenTable seen_;
  MarkedRecords marked_;
  int line_hint_ = 0;  // line table index of the position printed last
};

}  // namespace

int dump_tree(int fd, const FileSet& fset, const Node* root) {
  Dumper d(fd, fset);
  return d.run(root);
}

}  // namespace gosyntax
