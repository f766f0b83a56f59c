#include "gosyntax/dump.h"

#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gosyntax/arena.h"
#include "gosyntax/chunk_writer.h"
#include "gosyntax/quote.h"
#include "gosyntax/stack.h"

namespace gosyntax {
namespace {

// Output goes out in buffers of kChunk bytes. A thread writes the buffers it
// filled itself while they are still in its core's cache: filling a buffer
// that the kernel has just copied on the other core costs more than the copy
// itself. Each of two threads has kChunks of them, to go on with a piece
// that waits for the other's.
constexpr size_t kChunk = 256 << 10;
constexpr int kChunks = 4;
// Room past kBufSize in each buffer. A line is begun only with kPad bytes
// left: its fixed texts and short values, copied with moves of fixed size
// that may store past the end of what they add, fit in them; anything longer
// makes room for itself.
constexpr size_t kPad = 512;
constexpr size_t kBufSize = kChunk - kPad;

/// A short text kept in a block of fixed size, so that it is copied with a
/// few moves of constant size instead of a call.
struct Slot {
  static constexpr size_t kSize = 64;
  char text[kSize];
  uint8_t len;
  bool fits;  // otherwise text is unused and long points at the whole text
  const char* long_text;
  size_t long_len;
};

/// Whether a field of this kind is left out of the dump when nil or absent.
constexpr bool may_be_absent(FieldKind k) {
  return k == FieldKind::Node || k == FieldKind::List || k == FieldKind::Map || k == FieldKind::ObjData;
}

/// The fixed texts of the dump, per node kind: "*ast.Ident {", and per field
/// "Name: " and, for lists and maps, "[]ast.Expr (len = ".
class Texts {
 public:
  Texts() {
    size_t kinds = static_cast<size_t>(NodeKind::kCount);
    size_t fields = 0;
    for (size_t k = 0; k < kinds; ++k) fields += describe(static_cast<NodeKind>(k)).count;
    labels_.reserve(fields);
    collections_.reserve(fields);
    steps_.reserve(fields);
    for (size_t k = 0; k < kinds; ++k) {
      const NodeDesc& d = describe(static_cast<NodeKind>(k));
      first_[k] = static_cast<uint32_t>(labels_.size());
      heads_[k] = make_slot(std::string_view(d.type_name, d.type_name_len), " {");
      uint8_t present = 0;
      size_t first_step = steps_.size();
      for (size_t i = 0; i < d.count; ++i) {
        const FieldDesc& f = d.fields[i];
        if (may_be_absent(f.kind)) {
          steps_.push_back(Step{present, static_cast<uint8_t>(i)});
          present = 0;
        } else {
          ++present;
        }
        labels_.push_back(make_slot(std::string_view(f.name, f.name_len), ": "));
        collections_.push_back(make_slot(f.type_name != nullptr ? std::string_view(f.type_name) : "", " (len = "));
      }
      // steps_ has room for every field: its elements never move.
      plans_[k] = Plan{steps_.data() + first_step, static_cast<uint8_t>(steps_.size() - first_step), present};
    }
    for (size_t t = 0; t < 256; ++t) tokens_[t] = make_slot(token_string(static_cast<Token>(t)), "");
    for (size_t k = 0; k < kObjKinds; ++k) objkinds_[k] = make_slot(objkind_string(static_cast<ObjKind>(k)), "");
  }
  Slot make_slot(std::string_view a, std::string_view b) {
    Slot s{};
    s.long_len = a.size() + b.size();
    s.fits = s.long_len < Slot::kSize;
    if (s.fits) {
      std::memcpy(s.text, a.data(), a.size());
      std::memcpy(s.text + a.size(), b.data(), b.size());
      s.len = static_cast<uint8_t>(s.long_len);
    } else {
      long_texts_.push_back(std::string(a) + std::string(b));
      s.long_text = long_texts_.back().data();
    }
    return s;
  }

  /// A field that may be absent, and how many fields that are always there
  /// come before it.
  struct Step {
    uint8_t present_before;
    uint8_t field;
  };
  /// The fields of a kind as the counting pass sees them: the fields that may
  /// be absent, and how many fields are always there after the last.
  struct Plan {
    const Step* steps;
    uint8_t count;
    uint8_t present_after;
  };
  const Plan& plan(NodeKind k) const { return plans_[static_cast<size_t>(k)]; }

  const Slot& head(NodeKind k) const { return heads_[static_cast<size_t>(k)]; }
  const Slot& token(Token t) const { return tokens_[static_cast<uint8_t>(t)]; }
  /// The name of an object kind, or null for a value outside the kinds.
  const Slot* objkind(ObjKind k) const {
    return static_cast<size_t>(k) < kObjKinds ? &objkinds_[static_cast<size_t>(k)] : nullptr;
  }
  const Slot* labels(NodeKind k) const { return labels_.data() + first_[static_cast<size_t>(k)]; }
  const Slot* collections(NodeKind k) const { return collections_.data() + first_[static_cast<size_t>(k)]; }

 private:
  static constexpr size_t kObjKinds = static_cast<size_t>(ObjKind::Lbl) + 1;
  Slot heads_[static_cast<size_t>(NodeKind::kCount)];
  Slot tokens_[256];
  Slot objkinds_[kObjKinds];
  uint32_t first_[static_cast<size_t>(NodeKind::kCount)];
  std::vector<Slot> labels_, collections_;
  std::vector<Step> steps_;
  Plan plans_[static_cast<size_t>(NodeKind::kCount)];
  std::deque<std::string> long_texts_;
};

const Texts& texts() {
  static const Texts t;
  return t;
}

// Indentation for up to kDotsLevels levels, with room for moves of 32 bytes.
constexpr size_t kDotsLevels = 64;
struct Dots {
  char text[3 * kDotsLevels + 32];
  constexpr Dots() : text() {
    for (size_t i = 0; i < sizeof text; ++i) text[i] = i % 3 == 0 ? '.' : ' ';
  }
};
constexpr Dots kDots;

/// The number of decimal digits of u.
inline unsigned digits(uint64_t u) {
  unsigned d = 1;
  while (u >= 10000) {
    u /= 10000;
    d += 4;
  }
  if (u >= 1000) return d + 3;
  if (u >= 100) return d + 2;
  if (u >= 10) return d + 1;
  return d;
}

// "00" to "99".
struct TwoDigits {
  char text[200];
  constexpr TwoDigits() : text() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = static_cast<char>('0' + i / 10);
      text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr TwoDigits kTwoDigits;

/// Writes u in decimal at out, which has room for 20 bytes; returns the end.
inline char* write_uint(char* out, uint64_t u) {
  char* e = out + digits(u);
  char* p = e;
  while (u >= 100) {
    p -= 2;
    std::memcpy(p, kTwoDigits.text + 2 * (u % 100), 2);
    u /= 100;
  }
  if (u >= 10) {
    std::memcpy(p - 2, kTwoDigits.text + 2 * u, 2);
  } else {
    p[-1] = static_cast<char>('0' + u);
  }
  return e;
}

/// Whether the bytes of s are all printable ASCII other than '"' and '\\',
/// that is, whether s stands for itself between quotes.
inline bool plain_ascii(std::string_view s) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const char* p = s.data();
  size_t n = s.size(), k = 0;
  for (; k + 8 <= n; k += 8) {
    uint64_t w;
    std::memcpy(&w, p + k, 8);
    uint64_t below = (w - kOnes * 0x20) & ~w;                 // a byte under 0x20
    uint64_t above = (w + kOnes * 0x01) | w;                  // a byte of 0x7f or more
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

  /// Enters p, which is not in the table yet, with line.
  void insert(const void* p, int64_t line) {
    if (keys_.size() == 0) rehash(1 << 10);
    uintptr_t key = reinterpret_cast<uintptr_t>(p);
    size_t i = slot(key);
    while (keys_[i] != 0) i = (i + 1) & mask_;
    keys_[i] = key;
    lines_[i] = line;
    if (++size_ * 4 > (mask_ + 1) * 3) rehash((mask_ + 1) * 2);
  }

  /// The line entered with p, or -1.
  int64_t find(const void* p) const {
    if (keys_.size() == 0) return -1;
    uintptr_t key = reinterpret_cast<uintptr_t>(p);
    for (size_t i = slot(key); keys_[i] != 0; i = (i + 1) & mask_) {
      if (keys_[i] == key) return lines_[i];
    }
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

/// What the passes over one tree share. The counting pass fills it; the
/// passes that write text only read it, so that several can run at once.
struct DumpState {
  explicit DumpState(const FileSet& f) : fset(f) {}

  const FileSet& fset;
  // The file's unresolved identifiers, which the file lists after printing
  // them among the declarations.
  AddressFilter unresolved;
  // Where each shared record is printed in full: its mark holds that line
  // plus one; lines past what a mark can hold are kept here.
  SeenTable seen;
  MarkedRecords marked;
  bool clear_marks = true;  // otherwise the marks stay, and are not recorded
};

constexpr uint32_t kInTable = Node::kMarkLimit - 1;

/// A piece of a file's dump. The file's lists with elements (its
/// declarations, its unresolved identifiers, its comments, ...) are cut into
/// runs of elements; the lines around them, from the start of the dump or the
/// end of one list up to the elements of the next list or the end of the
/// dump, form pieces of their own.
struct Piece {
  enum Kind : uint8_t { Fields, Elements } kind;
  // Fields: the file's fields after list field `after` up to the elements
  // of list field `before` (-1: from the start, to the end). Elements: the
  // elements of list field `field` from `from` up to `to`.
  int32_t after, before;
  int32_t field, from, to;
  int64_t line;  // the number of its first line
};

/// The pieces that the counting pass has gone past, for the threads that
/// write them: a piece can be written as soon as the count has gone past
/// it, since every record it shows was met there or before.
class Board {
 public:
  explicit Board(int64_t piece_lines) : piece_lines_(piece_lines) {}

  int64_t piece_lines() const { return piece_lines_; }

  /// Adds the next piece, whose lines end before line end.
  void publish(const Piece& p, int64_t end) {
    std::lock_guard<std::mutex> lock(mu_);
    // A writing pass looks records up in the seen table only on lines past
    // what a mark holds; that table is read once the count is complete.
    if (end >= kInTable - 1) held_ = true;
    (held_ ? pending_ : ready_).push_back(p);
    if (!held_) cv_.notify_all();
  }

  /// The count is over (failed: it stopped half-way).
  void close(bool failed) {
    std::lock_guard<std::mutex> lock(mu_);
    ready_.insert(ready_.end(), pending_.begin(), pending_.end());
    closed_ = true;
    failed_ = failed;
    cv_.notify_all();
  }

  /// Waits for piece k; false when there is none.
  bool get(int64_t k, Piece* p) {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait(lock, [&] { return k < static_cast<int64_t>(ready_.size()) || closed_; });
    if (k >= static_cast<int64_t>(ready_.size()) || failed_) return false;
    *p = ready_[static_cast<size_t>(k)];
    return true;
  }

 private:
  int64_t piece_lines_;
  std::mutex mu_;
  std::condition_variable cv_;
  std::vector<Piece> ready_, pending_;
  bool held_ = false, closed_ = false, failed_ = false;
};

/// The file whose dump can be cut into pieces: root, when it is a file.
const File* pieces_of(const Node* root) {
  if (root == nullptr || root->kind != NodeKind::File) return nullptr;
  return static_cast<const File*>(root);
}

/// File field k when it is a list with elements: those are cut into pieces.
const AnyList* list_of(const File* f, int32_t k) {
  const FieldDesc& fd = describe(NodeKind::File).fields[k];
  if (fd.kind != FieldKind::List) return nullptr;
  const auto* l = reinterpret_cast<const AnyList*>(reinterpret_cast<const char*>(f) + fd.offset);
  return l->len > 0 ? l : nullptr;
}

/// Whether a field that may be absent is.
inline bool absent(const FieldDesc& f, const char* fp) {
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

/// Whether field f of n is an operand of a range clause (not its body):
/// those may be shared.
inline bool range_operand(const Node* n, const FieldDesc& f) {
  return n->kind == NodeKind::RangeStmt && f.kind == FieldKind::Node && f.offset != offsetof(RangeStmt, Body);
}

/// Whether n may be reached more than once, in_range: below the operands of
/// a range clause.
inline bool maybe_shared(const DumpState& st, const Node* n, bool in_range) {
  if (kShare.v[static_cast<size_t>(n->kind)] || in_range) return true;
  if (n->kind != NodeKind::Ident) return false;
  const Object* obj = static_cast<const Ident*>(n)->Obj;
  // Only variables are declared by assignments: the kind is at hand, the
  // declaration would be one more record to fetch.
  return obj == nullptr ||
         (obj->Kind == ObjKind::Var && obj->Decl_ != nullptr && obj->Decl_->kind == NodeKind::AssignStmt) ||
         st.unresolved.may_contain(n);
}

/// The counting pass over a tree, in the order of the dump's lines. It
/// writes nothing: it numbers the lines, marks every shared record with the
/// line of its first appearance, where it is printed in full, and cuts a
/// file's dump into pieces, which it publishes on a board as it goes past
/// them.
class Count {
 public:
  Count(DumpState& st, Board& board) : st_(st), texts_(texts()), board_(board) {}

  void whole(const Node* root) {
    const File* f = pieces_of(root);
    if (f == nullptr) {
      value_ptr(root);
      return;
    }
    const NodeDesc& d = describe(NodeKind::File);
    int32_t after = -1;
    int64_t line = 0;
    for (int32_t k = 0; k <= static_cast<int32_t>(d.count); ++k) {
      if (k < static_cast<int32_t>(d.count) && list_of(f, k) == nullptr) continue;
      int32_t before = k < static_cast<int32_t>(d.count) ? k : -1;
      fields_piece(f, after, before, line);
      publish(Piece{Piece::Fields, after, before, -1, 0, 0, line});
      if (before < 0) break;
      const AnyList& l = *list_of(f, k);
      int32_t from = 0;
      line = line_;
      for (int32_t i = 0; i < l.len; ++i) {
        if (i > from && line_ - line >= board_.piece_lines()) {
          publish(Piece{Piece::Elements, -1, -1, k, from, i, line});
          from = i;
          line = line_;
        }
        element(l, i);
      }
      publish(Piece{Piece::Elements, -1, -1, k, from, l.len, line});
      after = k;
      line = line_;
    }
  }

 private:
  void publish(const Piece& p) {
    board_.publish(p, line_);
  }

  /// The lines of a Fields piece (see Write::fields_piece).
  void fields_piece(const File* f, int32_t after, int32_t before, int64_t line) {
    const NodeDesc& d = describe(NodeKind::File);
    line_ = line;
    bool first = after < 0;
    if (!first) ++line_;  // the line closing list after
    size_t from = after < 0 ? 0 : static_cast<size_t>(after) + 1;
    size_t to = before < 0 ? d.count : static_cast<size_t>(before);
    const char* base = reinterpret_cast<const char*>(f);
    for (const FieldDesc *fd = d.fields + from, *e = d.fields + to; fd != e; ++fd) {
      const char* fp = base + fd->offset;
      if (absent(*fd, fp)) continue;
      line_ += first;
      first = false;
      field(*fd, fp);
      ++line_;
    }
    if (before < 0) {
      ++line_;
      return;
    }
    line_ += first;
    ++line_;
  }

  void element(const AnyList& l, int32_t i) {
    if (i + 1 < l.len) __builtin_prefetch(l.data[i + 1]);
    value_ptr(l.data[i]);
    ++line_;
  }

  void value_ptr(const Node* n) {
    if (n == nullptr) return;
    if (maybe_shared(st_, n, in_range_ > 0)) {
      if (n->mark() != 0) return;  // a back-reference, on the line of the field
      if (line_ < kInTable - 1) {
        n->set_mark(static_cast<uint32_t>(line_ + 1));
      } else {
        n->set_mark(kInTable);
        st_.seen.insert(n, line_);
      }
      if (st_.clear_marks) st_.marked.add(n);
    }
    // The commonest records, by their own fields (see Write's ident,
    // basic_lit and object); line_ ends on the line closing the record.
    switch (n->kind) {
      case NodeKind::Ident:  // NamePos, Name, Obj
        line_ += 3;
        if (const Object* obj = static_cast<const Ident*>(n)->Obj) {
          value_ptr(obj);
          ++line_;
        }
        return;
      case NodeKind::BasicLit:  // ValuePos, Kind, Value
        line_ += 4;
        return;
      case NodeKind::Object: {  // Kind, Name, Decl, Data
        const auto* obj = static_cast<const Object*>(n);
        line_ += 3;
        if (obj->Decl_ != nullptr) {
          value_ptr(obj->Decl_);
          ++line_;
        }
        line_ += obj->Data.present;
        return;
      }
      default:
        count_fields(n, describe(n->kind));
    }
  }

  /// The lines of a record after its head: each present field takes a line
  /// of its own after the lines of its value. Only the fields that may be
  /// absent are looked at.
  void count_fields(const Node* n, const NodeDesc& d) {
    const Texts::Plan& plan = texts_.plan(n->kind);
    const char* base = reinterpret_cast<const char*>(n);
    bool first = true;
    for (const Texts::Step *s = plan.steps, *e = plan.steps + plan.count; s != e; ++s) {
      if (s->present_before != 0) {
        line_ += s->present_before + first;
        first = false;
      }
      const FieldDesc& f = d.fields[s->field];
      const char* fp = base + f.offset;
      if (absent(f, fp)) continue;
      line_ += first;
      first = false;
      bool range = range_operand(n, f);
      in_range_ += range;
      field(f, fp);
      in_range_ -= range;
      ++line_;
    }
    if (plan.present_after != 0) line_ += plan.present_after + first;
  }

  /// The lines of a field's value past its first.
  void field(const FieldDesc& f, const char* fp) {
    switch (f.kind) {
      case FieldKind::Node:
        value_ptr(*reinterpret_cast<const Node* const*>(fp));
        break;
      case FieldKind::List: {
        const AnyList& l = *reinterpret_cast<const AnyList*>(fp);
        if (l.len == 0) break;
        ++line_;
        for (int32_t i = 0; i < l.len; ++i) element(l, i);
        break;
      }
      case FieldKind::Map: {
        const ObjectMap& m = *reinterpret_cast<const ObjectMap*>(fp);
        if (m.len == 0) break;
        ++line_;
        for (int32_t i = 0; i < m.len; ++i) {
          value_ptr(m.data[i].value);
          ++line_;
        }
        break;
      }
      default:
        break;
    }
  }

  DumpState& st_;
  const Texts& texts_;
  Board& board_;
  int64_t line_ = 0;
  int in_range_ = 0;  // depth of range-clause operands being counted
};

/// Copies n bytes, n at most 128, from p to out with a few moves of fixed
/// size, which may overlap but never read or write past the n bytes.
inline void copy_short(char* out, const char* p, size_t n) {
  if (n > 64) {
    std::memcpy(out, p, 64);
    std::memcpy(out + n - 64, p + n - 64, 64);
  } else if (n >= 16) {
    if (n > 32) {
      std::memcpy(out, p, 32);
      std::memcpy(out + n - 32, p + n - 32, 32);
    } else {
      std::memcpy(out, p, 16);
      std::memcpy(out + n - 16, p + n - 16, 16);
    }
  } else if (n >= 8) {
    std::memcpy(out, p, 8);
    std::memcpy(out + n - 8, p + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(out, p, 4);
    std::memcpy(out + n - 4, p + n - 4, 4);
  } else {
    for (size_t i = 0; i < n; ++i) out[i] = p[i];
  }
}

/// A writing pass: the text of any piece of a file's dump, or of a whole
/// tree, from the notes of the count. It changes nothing in the tree.
///
/// Every function that writes takes the position in the buffer being filled
/// and returns the position after what it wrote, so that the position stays
/// in a register rather than in memory that every byte stored might alias.
/// A line begins with a check that kPad bytes are left; its fixed texts and
/// short values fit in those, and anything longer checks for itself.
class Write {
 public:
  /// A pass that fills producer's buffers of out.
  Write(DumpState& st, ChunkWriter* out, int producer = 0)
      : st_(st), texts_(texts()), out_(out), producer_(producer) {
    buf_ = out_->buffer(producer_);
    o_ = buf_;
  }

  /// The whole dump of root, which is not a file (a file's is written
  /// piece by piece), ending with a line feed.
  void whole(const Node* root) {
    set_line(0);
    o_ = eol(value_ptr(bol(o_), root));
  }

  /// Writes piece p of f.
  void write(const File* f, const Piece& p) {
    char* o = o_;
    if (p.kind == Piece::Fields) {
      o_ = fields_piece(o, f, p.after, p.before, p.line);
      return;
    }
    set_line(p.line);
    level_ = 2;
    const AnyList& l = *list_of(f, p.field);
    for (int32_t i = p.from; i < p.to && err_ == 0; ++i) o = element(o, l, i);
    o_ = o;
  }

  /// Makes what follows part of piece number piece.
  void begin_piece(int64_t piece) { piece_ = piece; }

  /// Ends a piece: the bytes since begin_piece are queued as the whole of it.
  void end_piece() { o_ = flush(o_, true); }

  /// Ends a dump made in one piece: writes what is left, waits until all is
  /// written, and returns the errno of a failed write or 0.
  int finish() { return out_->finish(static_cast<size_t>(o_ - buf_)); }

 private:
  /// The lines of f's fields after list field after (from the start of the
  /// dump when -1) up to the line that opens the elements of list field
  /// before (to the end of the dump when -1), the first being line.
  char* fields_piece(char* o, const File* f, int32_t after, int32_t before, int64_t line) {
    const NodeDesc& d = describe(NodeKind::File);
    set_line(line);
    bool open = after < 0;  // the head's line is still open
    if (open) {
      level_ = 0;
      o = put(bol(o), texts_.head(NodeKind::File));
    } else {
      level_ = 1;
      o = eol(lit(bol(o), "}"));  // closes list after
    }
    level_ = 1;
    size_t from = after < 0 ? 0 : static_cast<size_t>(after) + 1;
    size_t to = before < 0 ? d.count : static_cast<size_t>(before);
    o = fields(o, f, d, from, to, open);
    if (before < 0) {
      level_ = 0;
      if (!open) o = bol(o);
      return eol(lit(o, "}"));
    }
    if (open) o = eol(o);
    o = put(bol(o), texts_.labels(NodeKind::File)[to]);
    o = collection_head(o, texts_.collections(NodeKind::File)[to], list_of(f, before)->len);
    level_ = 2;
    return eol(o);
  }

  char* element(char* o, const AnyList& l, int32_t i) {
    // The next element's record is fetched while this one is printed.
    if (i + 1 < l.len) __builtin_prefetch(l.data[i + 1]);
    o = put_uint(bol(o), static_cast<uint64_t>(i));
    o = value_ptr(lit(o, ": "), l.data[i]);
    return eol(o);
  }

  /// Sets the number of the line about to begin.
  void set_line(int64_t line) {
    line_ = line;
    set_line_number(line);
  }

  /// Sets the text of the line number, line right-aligned in six columns at
  /// least and followed by two blanks.
  void set_line_number(int64_t line) {
    char digits[24];
    size_t len = static_cast<size_t>(write_uint(digits, static_cast<uint64_t>(line)) - digits);
    size_t width = len > 6 ? len : 6;
    char text[sizeof num_] = {};
    std::memset(text, ' ', width + 2);
    std::memcpy(text + width - len, digits, len);
    std::memcpy(num_, text, sizeof num_);
    num_len_ = width + 2;
  }

  // ---- output ----

  /// Submits the bytes of the buffer up to o to the chunk writer, as the end
  /// of the piece when last; a failed write stops the dump. Returns the
  /// start of the next buffer.
  char* flush(char* o, bool last = false) {
    out_->submit(static_cast<size_t>(o - buf_), producer_, piece_, last);
    buf_ = out_->buffer(producer_);
    err_ = out_->error();
    return buf_;
  }

  /// Makes sure kPad bytes are left after o.
  char* room(char* o) {
    if (o > buf_ + kBufSize) [[unlikely]]
      o = flush(o);
    return o;
  }

  /// Appends bytes of any length; kPad bytes are left after them.
  char* bytes(char* o, const char* p, size_t len) {
    if (o + len > buf_ + kBufSize) {
      o = flush(o);
      // After a failed write the buffers are dropped, but still filled
      // within their size.
      while (len > kBufSize) {
        std::memcpy(o, p, kBufSize);
        o = flush(o + kBufSize);
        p += kBufSize;
        len -= kBufSize;
      }
    }
    std::memcpy(o, p, len);
    return o + len;
  }

  /// Begins a line: the line number right-aligned in six columns, two
  /// blanks, the indentation.
  char* bol(char* o) {
    o = room(o);
    std::memcpy(o, &num_[0], 8);
    std::memcpy(o + 8, &num_[1], 8);
    o += num_len_;
    size_t ind = static_cast<size_t>(level_) * 3;
    if (level_ > static_cast<int64_t>(kDotsLevels)) [[unlikely]]
      return indent_slow(o, ind);
    std::memcpy(o, kDots.text, 32);
    for (size_t k = 32; k < ind; k += 32) std::memcpy(o + k, kDots.text + k, 32);
    return o + ind;
  }

  char* indent_slow(char* o, size_t ind) {
    while (ind > 0 && err_ == 0) {
      size_t k = ind < 3 * kDotsLevels ? ind : 3 * kDotsLevels;
      o = bytes(o, kDots.text, k);
      ind -= k;
    }
    return o;
  }

  /// Ends a line, and advances the line number kept in num_: in place, by
  /// a whole word, when its last digit is not a 9.
  char* eol(char* o) {
    *o++ = '\n';
    ++line_;
    size_t last = num_len_ - 3;
    uint64_t& word = num_[last / 8];
    unsigned byte = static_cast<unsigned>(last % 8);
    unsigned shift = (std::endian::native == std::endian::little ? byte : 7 - byte) * 8;
    if (((word >> shift) & 0xff) != '9') [[likely]] {
      word += uint64_t{1} << shift;
    } else {
      carry(last);
    }
    return o;
  }

  /// Advances the line number whose last digit, at text position last, is
  /// a 9: the nines become zeros and the digit or blank before them goes up
  /// to the next digit, all within the first word when the number ends
  /// there. A number of nines only grows by a column.
  void carry(size_t last) {
    if (std::endian::native != std::endian::little || last >= 8) {
      set_line_number(line_);
      return;
    }
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    uint64_t word = num_[0];
    unsigned bits = 8 * static_cast<unsigned>(last + 1);
    uint64_t text = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;  // up to the last digit
    uint64_t other = (word ^ kOnes * '9') & text;  // non-zero bytes: not a 9
    if (other == 0) {
      set_line_number(line_);
      return;
    }
    unsigned at = (63 - static_cast<unsigned>(__builtin_clzll(other))) & ~7u;  // the last byte not a 9
    uint64_t nines = text & ~((uint64_t{2} << (at + 7)) - 1);
    unsigned char c = static_cast<unsigned char>(word >> at);
    if (c != ' ' && (c < '0' || c > '8')) {
      set_line_number(line_);
      return;
    }
    word = (word & ~nines) | (kOnes * '0' & nines);
    uint64_t step = c == ' ' ? '1' - ' ' : 1;
    num_[0] = word + (step << at);
  }

  /// Appends a fixed text.
  char* put(char* o, const Slot& s) {
    if (!s.fits) [[unlikely]]
      return bytes(o, s.long_text, s.long_len);
    std::memcpy(o, s.text, Slot::kSize);
    return o + s.len;
  }

  char* put(char* o, std::string_view s) { return bytes(o, s.data(), s.size()); }

  char* put_objkind(char* o, ObjKind k) {
    const Slot* s = texts_.objkind(k);
    return s != nullptr ? put(o, *s) : put(o, objkind_string(k));
  }

  /// Appends up to 16 bytes of a literal.
  template <size_t N>
  static char* lit(char* o, const char (&text)[N]) {
    static_assert(N <= 17);
    char tmp[16] = {};
    std::memcpy(tmp, text, N - 1);
    std::memcpy(o, tmp, 16);
    return o + N - 1;
  }

  static char* put_uint(char* o, uint64_t u) { return write_uint(o, u); }

  static char* put_int(char* o, int64_t v) {
    uint64_t u = static_cast<uint64_t>(v);
    if (v < 0) {
      *o++ = '-';
      u = 0 - u;
    }
    return write_uint(o, u);
  }

  char* put_quoted(char* o, std::string_view s) {
    if (s.size() <= 128 && plain_ascii(s)) [[likely]] {
      o[0] = '"';
      copy_short(o + 1, s.data(), s.size());
      o[s.size() + 1] = '"';
      return o + s.size() + 2;
    }
    return put_quoted_slow(room(o), s);
  }

  char* put_quoted_slow(char* o, std::string_view s) {
    if (plain_ascii(s)) {
      if (s.size() <= 200) {
        o[0] = '"';
        std::memcpy(o + 1, s.data(), s.size());
        o[s.size() + 1] = '"';
        return o + s.size() + 2;
      }
      o = bytes(o, "\"", 1);
      o = bytes(o, s.data(), s.size());
      return bytes(o, "\"", 1);
    }
    if (s.size() <= 120) {
      // Printable ASCII, escaping only quotes and backslashes, straight
      // into the buffer; anything else takes the general quoting.
      char* out = o;
      *out++ = '"';
      for (unsigned char c : s) {
        if (c < 0x20 || c >= 0x7f) goto general;
        if (c == '"' || c == '\\') *out++ = '\\';
        *out++ = static_cast<char>(c);
      }
      *out++ = '"';
      return out;
    }
  general:
    scratch_.clear();
    append_quoted(scratch_, s);
    return bytes(o, scratch_.data(), scratch_.size());
  }

  char* put_pos(char* o, Pos p) {
    if (p == NoPos) return lit(o, "-");
    if (p >= span_lo_ && p < span_hi_) [[likely]] {
      // On the line of the position printed last, in a file without line
      // directives: only the column differs.
      return put_prefixed_column(o, static_cast<uint64_t>(p - span_lo_) + 1);
    }
    span_lo_ = span_hi_ = 0;
    const SourceFile* sf = st_.fset.file(p);
    Position q = sf == nullptr ? Position{} : sf->position(p, &line_hint_);
    if (!q.valid() || q.Filename.empty() || q.Column == 0) {
      pos_text_.clear();
      q.append_to(pos_text_);
      return put(o, pos_text_);
    }
    // "file:line:" stays the same for every position on a line.
    if (q.Line != pos_line_ || q.Filename.data() != pos_file_.data() || q.Filename.size() != pos_file_.size()) {
      pos_line_ = q.Line;
      pos_file_ = q.Filename;
      pos_text_.clear();
      pos_text_.append(q.Filename);
      pos_text_.push_back(':');
      char num[24];
      pos_text_.append(num, write_uint(num, static_cast<uint64_t>(q.Line)));
      pos_text_.push_back(':');
      pos_fits_ = pos_text_.size() <= kPosPrefixMax;
      if (pos_fits_) std::memcpy(pos_prefix_, pos_text_.data(), pos_text_.size());
      pos_prefix_len_ = pos_text_.size();
    }
    if (!sf->has_line_directives()) std::tie(span_lo_, span_hi_) = sf->line_span(q.Line);
    return put_prefixed_column(o, static_cast<uint64_t>(q.Column));
  }

  /// The "file:line:" of the position printed last, then column.
  char* put_prefixed_column(char* o, uint64_t column) {
    if (!pos_fits_) [[unlikely]]
      return put_uint(bytes(o, pos_text_.data(), pos_text_.size()), column);
    o = room(o);
    for (size_t k = 0; k < pos_prefix_len_; k += 32) std::memcpy(o + k, pos_prefix_ + k, 32);
    return write_uint(o + pos_prefix_len_, column);
  }

  // ---- values ----

  /// A reference: "*" and the record, or a back-reference to the line where
  /// the record was printed in full.
  char* value_ptr(char* o, const Node* n) {
    if (err_ != 0) return o;
    if (n == nullptr) return lit(o, "nil");
    // The count has marked every record that may be shared (where it is met
    // at all, it may be shared wherever it is met), and no other.
    if (uint32_t m = n->mark(); m != 0) {
      int64_t first = m == kInTable ? st_.seen.find(n) : int64_t{m} - 1;
      if (first != line_) {
        o = put_int(lit(o, "*(obj @ "), first);
        return lit(o, ")");
      }
    }
    return record(o, n);
  }

  char* record(char* o, const Node* n) {
    // The commonest records, field by field; the others through their
    // descriptions.
    switch (n->kind) {
      case NodeKind::Ident:
        return ident(o, static_cast<const Ident*>(n));
      case NodeKind::BasicLit:
        return basic_lit(o, static_cast<const BasicLit*>(n));
      case NodeKind::Object:
        return object(o, static_cast<const Object*>(n));
      default:
        break;
    }
    const NodeDesc& d = describe(n->kind);
    o = put(o, texts_.head(n->kind));
    ++level_;
    bool open = true;
    o = fields(o, n, d, 0, d.count, open);
    --level_;
    if (!open) o = bol(o);
    return lit(o, "}");
  }

  /// The head of a record of kind k whose fields all follow, each on a
  /// line of its own that label(...) begins; end_record closes it.
  char* begin_record(char* o, NodeKind k) {
    o = eol(put(o, texts_.head(k)));
    ++level_;
    return o;
  }
  char* label(char* o, const Slot& s) { return put(bol(o), s); }
  char* end_record(char* o) {
    --level_;
    return lit(bol(o), "}");
  }

  // Fields in the order of their descriptions: NamePos, Name, Obj.
  char* ident(char* o, const Ident* n) {
    const Slot* labels = texts_.labels(NodeKind::Ident);
    o = begin_record(o, NodeKind::Ident);
    o = eol(put_pos(label(o, labels[0]), n->NamePos));
    o = eol(put_quoted(label(o, labels[1]), n->Name));
    if (n->Obj != nullptr) o = eol(value_ptr(label(o, labels[2]), n->Obj));
    return end_record(o);
  }

  // ValuePos, Kind, Value.
  char* basic_lit(char* o, const BasicLit* n) {
    const Slot* labels = texts_.labels(NodeKind::BasicLit);
    o = begin_record(o, NodeKind::BasicLit);
    o = eol(put_pos(label(o, labels[0]), n->ValuePos));
    o = eol(put(label(o, labels[1]), texts_.token(n->Kind)));
    o = eol(put_quoted(label(o, labels[2]), n->Value));
    return end_record(o);
  }

  // Kind, Name, Decl, Data.
  char* object(char* o, const Object* n) {
    const Slot* labels = texts_.labels(NodeKind::Object);
    o = begin_record(o, NodeKind::Object);
    o = eol(put_objkind(label(o, labels[0]), n->Kind));
    o = eol(put_quoted(label(o, labels[1]), n->Name));
    if (n->Decl_ != nullptr) o = eol(value_ptr(label(o, labels[2]), n->Decl_));
    if (n->Data.present) o = eol(put_int(label(o, labels[3]), n->Data.value));
    return end_record(o);
  }

  /// The lines of n's fields from up to to, that are present; open: the
  /// line of the record's head is still open, and stays so when no field is
  /// present.
  char* fields(char* o, const Node* n, const NodeDesc& d, size_t from, size_t to, bool& open) {
    const Slot* labels = texts_.labels(n->kind);
    const Slot* collections = texts_.collections(n->kind);
    const char* base = reinterpret_cast<const char*>(n);
    for (const FieldDesc *f = d.fields + from, *e = d.fields + to; f != e; ++f) {
      const char* fp = base + f->offset;
      if (absent(*f, fp)) continue;
      if (open) {
        o = eol(o);
        open = false;
      }
      size_t i = static_cast<size_t>(f - d.fields);
      o = put(bol(o), labels[i]);
      bool range = range_operand(n, *f);
      in_range_ += range;
      o = field(o, *f, fp, collections[i]);
      in_range_ -= range;
      o = eol(o);
      if (err_ != 0) break;
    }
    return o;
  }

  char* field(char* o, const FieldDesc& f, const char* fp, const Slot& collection) {
    switch (f.kind) {
      case FieldKind::Pos:
        return put_pos(o, *reinterpret_cast<const Pos*>(fp));
      case FieldKind::Token:
        return put(o, texts_.token(*reinterpret_cast<const Token*>(fp)));
      case FieldKind::String:
        return put_quoted(o, *reinterpret_cast<const std::string_view*>(fp));
      case FieldKind::Bool:
        return *reinterpret_cast<const bool*>(fp) ? lit(o, "true") : lit(o, "false");
      case FieldKind::Int:
        return put_int(o, *reinterpret_cast<const int*>(fp));
      case FieldKind::ObjKind:
        return put_objkind(o, *reinterpret_cast<const ObjKind*>(fp));
      case FieldKind::ObjData:
        return put_int(o, reinterpret_cast<const ObjData*>(fp)->value);
      case FieldKind::Node:
        return value_ptr(o, *reinterpret_cast<const Node* const*>(fp));
      case FieldKind::List:
        return list(o, collection, *reinterpret_cast<const AnyList*>(fp));
      case FieldKind::Map:
        return map(o, collection, *reinterpret_cast<const ObjectMap*>(fp));
    }
    return o;
  }

  /// "TYPE (len = N) {", the head of a list or map.
  char* collection_head(char* o, const Slot& head, int32_t len) {
    o = put(o, head);
    o = put_int(o, len);
    return lit(o, ") {");
  }

  char* list(char* o, const Slot& head, const AnyList& l) {
    o = collection_head(o, head, l.len);
    if (l.len > 0) {
      ++level_;
      o = eol(o);
      for (int32_t i = 0; i < l.len && err_ == 0; ++i) o = element(o, l, i);
      --level_;
      o = bol(o);
    }
    return lit(o, "}");
  }

  char* map(char* o, const Slot& head, const ObjectMap& m) {
    o = collection_head(o, head, m.len);
    if (m.len > 0) {
      ++level_;
      o = eol(o);
      for (int32_t i = 0; i < m.len && err_ == 0; ++i) {
        o = put_quoted(bol(o), m.data[i].key);
        o = value_ptr(lit(o, ": "), m.data[i].value);
        o = eol(o);
      }
      --level_;
      o = bol(o);
    }
    return lit(o, "}");
  }

  DumpState& st_;
  const Texts& texts_;
  ChunkWriter* out_;
  int producer_;
  int64_t piece_ = 0;    // the piece being filled, for a dump in pieces
  char* buf_ = nullptr;  // the buffer being filled
  char* o_ = nullptr;    // where it is filled to, between calls from outside
  int err_ = 0;
  int64_t line_ = 0;
  int64_t level_ = 0;
  int in_range_ = 0;  // depth of range-clause operands being printed
  // The text of the line number, num_len_ bytes, kept in words: it changes
  // by a word at a time and is copied by the word, so that writing it never
  // waits for a byte just stored.
  uint64_t num_[2] = {};
  size_t num_len_ = 0;
  std::string scratch_;
  // The "file:line:" of the position printed last, copied into pos_prefix_
  // when short enough for fixed-size moves.
  static constexpr size_t kPosPrefixMax = 192;
  int pos_line_ = 0;
  std::string_view pos_file_;
  std::string pos_text_;
  char pos_prefix_[kPosPrefixMax + 32];
  size_t pos_prefix_len_ = 0;
  bool pos_fits_ = false;
  // The positions of that line, when it has no line directive: [lo, hi).
  Pos span_lo_ = 0, span_hi_ = 0;
  int line_hint_ = 0;  // line table index of the position printed last
};

// The dump of a file of this many bytes or more is written by two threads,
// in pieces of about kPieceLines lines (about 1 MB) that each thread takes in
// turn; below it, one thread is faster.
constexpr int64_t kParallelSource = 256 << 10;
constexpr int64_t kPieceLines = 1 << 14;

/// piece_lines 0: pieces on two threads only for a large file, of
/// kPieceLines lines; otherwise always, of piece_lines lines.
int dump_in_pieces(int fd, const FileSet& fset, const Node* root, int64_t piece_lines, Marks marks) {
  bool parallel = piece_lines > 0;
  DumpState st(fset);
  st.clear_marks = marks == Marks::Clear;
  // About one shared record per 16 bytes of source, a byte or two each: room
  // for them at once.
  size_t guess = 1024;
  const File* f = pieces_of(root);
  if (f != nullptr) {
    if (const SourceFile* sf = fset.file(f->Package)) {
      guess += static_cast<size_t>(sf->size()) / 8;
      parallel = parallel || sf->size() >= kParallelSource;
    }
    st.unresolved.init(static_cast<size_t>(f->Unresolved.len));
    for (int32_t i = 0; i < f->Unresolved.len; ++i) st.unresolved.add(f->Unresolved.data[i]);
  }
  if (st.clear_marks) st.marked.reserve(guess);
  // The marks are cleared however the dump ends, for the next dump.
  struct ClearMarks {
    DumpState& st;
    ~ClearMarks() {
      st.marked.for_each([](const Node* n) { n->set_mark(0); });
    }
  } clear{st};

  if (f == nullptr || !parallel) {
    // The same pieces, written one after the other: no list is cut.
    Board board(std::numeric_limits<int64_t>::max());
    Count(st, board).whole(root);
    board.close(false);
    ChunkWriter out(fd, kChunk);
    Write w(st, &out);
    if (f == nullptr) {
      w.whole(root);
    } else {
      Piece p;
      for (int64_t k = 0; out.error() == 0 && board.get(k, &p); ++k) w.write(f, p);
    }
    return w.finish();
  }

  // One thread counts and then writes; the other writes the pieces the
  // count has gone past from the start.
  Board board(piece_lines > 0 ? piece_lines : kPieceLines);
  ChunkWriter out(fd, kChunk, 2, kChunks);
  std::atomic<int64_t> next{0};
  std::atomic<bool> out_of_memory{false};
  auto write_pieces = [&](int producer) {
    Write w(st, &out, producer);
    Piece p;
    for (int64_t k; out.error() == 0 && board.get(k = next.fetch_add(1), &p);) {
      w.begin_piece(k);
      w.write(f, p);
      w.end_piece();
    }
  };
  // After a failure the writing ends, so that no thread waits for a piece
  // that stays incomplete.
  auto failed = [&] {
    out_of_memory = true;
    out.abandon(ENOMEM);
  };
  {
    LargeStackTask counter;
    counter.start([&] {
      try {
        Count(st, board).whole(root);
        board.close(false);
        write_pieces(1);
      } catch (const std::bad_alloc&) {
        board.close(true);
        failed();
      }
    });
    try {
      write_pieces(0);
    } catch (const std::bad_alloc&) {
      failed();
    }
  }
  int err = out.finish(0);
  if (out_of_memory) throw std::bad_alloc();
  return err;
}

}  // namespace

int dump_tree(int fd, const FileSet& fset, const Node* root, Marks marks) {
  return dump_in_pieces(fd, fset, root, 0, marks);
}

int dump_tree_in_pieces(int fd, const FileSet& fset, const Node* root, int64_t piece_lines) {
  return dump_in_pieces(fd, fset, root, piece_lines < 1 ? 1 : piece_lines, Marks::Clear);
}

}  // namespace gosyntax
