#include "gosyntax/dump.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "gosyntax/quote.h"

namespace gosyntax {
namespace {

constexpr size_t kBufSize = 1 << 20;

/// Kinds whose records can be reached through more than one reference:
/// identifiers and every other expression (a range clause's operand is
/// shared with the declaration made for its variables), objects, the
/// declarations that objects point at, imports and comment groups. Records
/// of any other kind are printed once by construction, so they skip the
/// seen table altogether.
constexpr bool shareable(NodeKind k) {
  switch (k) {
    case NodeKind::Comment:
    case NodeKind::FieldList:
    case NodeKind::BadStmt:
    case NodeKind::DeclStmt:
    case NodeKind::EmptyStmt:
    case NodeKind::ExprStmt:
    case NodeKind::SendStmt:
    case NodeKind::IncDecStmt:
    case NodeKind::GoStmt:
    case NodeKind::DeferStmt:
    case NodeKind::ReturnStmt:
    case NodeKind::BranchStmt:
    case NodeKind::BlockStmt:
    case NodeKind::IfStmt:
    case NodeKind::CaseClause:
    case NodeKind::SwitchStmt:
    case NodeKind::TypeSwitchStmt:
    case NodeKind::CommClause:
    case NodeKind::SelectStmt:
    case NodeKind::ForStmt:
    case NodeKind::RangeStmt:
    case NodeKind::BadDecl:
    case NodeKind::GenDecl:
    case NodeKind::File:
    case NodeKind::Scope:
      return false;
    default:
      return true;
  }
}

struct ShareTable {
  bool v[static_cast<size_t>(NodeKind::kCount)];
  constexpr ShareTable() : v() {
    for (size_t i = 0; i < static_cast<size_t>(NodeKind::kCount); ++i) v[i] = shareable(static_cast<NodeKind>(i));
  }
};
constexpr ShareTable kShare;

/// Open-addressing map from a record's address to the dump line where it was
/// printed in full.
class SeenTable {
 public:
  SeenTable() { rehash(1 << 12); }

  /// Returns the recorded line of p, or enters p with line and returns -1.
  int64_t find_or_insert(const void* p, int64_t line) {
    uintptr_t key = reinterpret_cast<uintptr_t>(p);
    size_t i = slot(key);
    while (slots_[i].key != 0) {
      if (slots_[i].key == key) return slots_[i].line;
      i = (i + 1) & mask_;
    }
    slots_[i] = Slot{key, line};
    if (++size_ * 2 > mask_ + 1) rehash((mask_ + 1) * 2);
    return -1;
  }

 private:
  struct Slot {
    uintptr_t key;
    int64_t line;
  };

  size_t slot(uintptr_t key) const {
    return static_cast<size_t>(((key >> 3) * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
  }

  void rehash(size_t cap) {
    std::unique_ptr<Slot[]> old = std::move(slots_);
    size_t old_cap = old ? mask_ + 1 : 0;
    slots_.reset(new Slot[cap]());
    mask_ = cap - 1;
    shift_ = 64 - __builtin_ctzll(cap);
    for (size_t i = 0; i < old_cap; ++i) {
      if (old[i].key == 0) continue;
      size_t j = slot(old[i].key);
      while (slots_[j].key != 0) j = (j + 1) & mask_;
      slots_[j] = old[i];
    }
  }

  std::unique_ptr<Slot[]> slots_;
  size_t mask_ = 0;
  int shift_ = 0;
  size_t size_ = 0;
};

class Dumper {
 public:
  Dumper(int fd, const FileSet& fset) : fd_(fd), fset_(fset), buf_(new char[kBufSize]) {}

  int run(const Node* root) {
    value_ptr(root);
    newline();
    flush();
    return err_;
  }

 private:
  // ---- output ----

  void flush() {
    size_t off = 0;
    while (off < n_ && err_ == 0) {
      ssize_t w = ::write(fd_, buf_.get() + off, n_ - off);
      if (w < 0) {
        if (errno == EINTR) continue;
        err_ = errno;
      } else if (w == 0) {
        err_ = EIO;
      } else {
        off += static_cast<size_t>(w);
      }
    }
    n_ = 0;
  }

  /// Appends bytes without line feeds or prefixes.
  void bytes(const char* p, size_t len) {
    if (n_ + len > kBufSize) {
      flush();
      while (len > kBufSize && err_ == 0) {
        std::memcpy(buf_.get(), p, kBufSize);
        n_ = kBufSize;
        flush();
        p += kBufSize;
        len -= kBufSize;
      }
    }
    std::memcpy(buf_.get() + n_, p, len);
    n_ += len;
  }

  /// Writes the prefix of a new line if the last byte was a line feed.
  void begin() {
    if (!bol_) return;
    bol_ = false;
    char num[24];
    char* e = num + sizeof num;
    char* p = e;
    uint64_t v = static_cast<uint64_t>(line_);
    do {
      *--p = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    while (e - p < 6) *--p = ' ';
    size_t numlen = static_cast<size_t>(e - p);
    // Assemble "%6d  " followed by the indentation.
    size_t ind = static_cast<size_t>(level_) * 3;
    if (n_ + numlen + 2 + ind > kBufSize) flush();
    if (numlen + 2 + ind > kBufSize) {
      bytes(p, numlen);
      bytes("  ", 2);
      indent_slow(ind);
      return;
    }
    char* out = buf_.get() + n_;
    std::memcpy(out, p, numlen);
    out[numlen] = ' ';
    out[numlen + 1] = ' ';
    if (ind > indent_.size()) grow_indent(ind);
    std::memcpy(out + numlen + 2, indent_.data(), ind);
    n_ += numlen + 2 + ind;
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
        char* out = buf_.get() + n_;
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
      fset_.position(p).append_to(pos_text_);
    }
    put(pos_text_);
  }

  // ---- values ----

  /// A reference: "*" and the record, or a back-reference.
  void value_ptr(const Node* n) {
    if (err_ != 0) return;
    if (n == nullptr) {
      put("nil", 3);
      return;
    }
    put("*", 1);
    if (kShare.v[static_cast<size_t>(n->kind)]) {
      int64_t seen = seen_.find_or_insert(n, line_);
      if (seen >= 0) {
        put("(obj @ ", 7);
        put_int(seen);
        put(")", 1);
        return;
      }
    }
    record(n);
  }

  void record(const Node* n) {
    const NodeDesc& d = describe(n->kind);
    const char* tn = d.type_name + 1;  // the reference wrote the "*"
    put(tn, std::strlen(tn));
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
      put(f->name, std::strlen(f->name));
      put(": ", 2);
      field(*f, fp);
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

  void list(const char* tn, const AnyList& l) {
    put(tn, std::strlen(tn));
    put(" (len = ", 8);
    put_int(l.len);
    put(") {", 3);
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
    put(tn, std::strlen(tn));
    put(" (len = ", 8);
    put_int(m.len);
    put(") {", 3);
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

  int fd_;
  const FileSet& fset_;
  std::unique_ptr<char[]> buf_;
  size_t n_ = 0;
  int err_ = 0;
  int64_t line_ = 0;
  bool bol_ = true;
  int64_t level_ = 0;
  std::string indent_;
  std::string scratch_;
  Pos last_pos_ = NoPos;
  std::string pos_text_;
  SeenTable seen_;
};

}  // namespace

int dump_tree(int fd, const FileSet& fset, const Node* root) {
  Dumper d(fd, fset);
  return d.run(root);
}

}  // namespace gosyntax
