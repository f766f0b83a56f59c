// Test tool: rebuilds a syntax tree from a reference dump of a Go file,
// drops its resolution data, resolves it again with our resolver and dumps
// it with our dump. Byte-identical output shows that resolution and dump
// agree with the reference independently of the parser.
//
//   redump FILE.go REFERENCE_DUMP > OUT
//
// Exit status 3 when the reference dump uses positions this tool cannot map
// back (line directives).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "gosyntax/arena.h"
#include "gosyntax/ast.h"
#include "gosyntax/dump.h"
#include "gosyntax/position.h"
#include "gosyntax/quote.h"
#include "gosyntax/resolver.h"
#include "gosyntax/source.h"

using namespace gosyntax;

namespace {

// Prints the message with a "redump:" prefix to standard error and ends the process; the default
// status 1 marks bad input, while 2 is for usage and 3 for positions that cannot be mapped.
[[noreturn]] void die(const std::string& msg, int code = 1) {
  std::fprintf(stderr, "redump: %s\n", msg.c_str());
  std::exit(code);
}

// Rebuilds nodes from the dump one line at a time: node_value, list_value and map_value call one
// another recursively and share the cursor cur, and each returns with cur on the last line of the
// value it read.
struct Reader {
  std::vector<std::string_view> lines;  // contents after prefix and indentation
  size_t cur = 0;
  Arena arena;
  // A deque keeps each stored string at a fixed place as more are added, so the string_views
  // handed out into it stay valid.
  std::deque<std::string> texts;
  // Maps the index in lines where a record began to its node, so "*(obj @ N)" references can be
  // resolved.
  std::unordered_map<int64_t, Node*> at_line;
  std::unordered_map<std::string_view, NodeKind> kinds;
  std::unordered_map<std::string_view, Token> tokens;
  std::string filename;
  std::vector<int64_t> line_starts;
  SourceFile* file = nullptr;
  std::vector<Node*> all;

  Reader() {
    for (int k = 0; k < static_cast<int>(NodeKind::kCount); ++k) {
      // The key drops the first character of type_name, to match tn in node_value, which drops the
      // leading '*' of "*ast.T".
      kinds[describe(static_cast<NodeKind>(k)).type_name + 1] = static_cast<NodeKind>(k);
    }
    for (int t = 0; t < static_cast<int>(Token::keyword_end); ++t) {
      tokens.emplace(token_string(static_cast<Token>(t)), static_cast<Token>(t));
    }
  }

  // Maps "FILE:LINE:COL" to a position in file. The name must equal filename, which fails for
  // positions moved by line directives. For example, with line_starts[2] == 20, "f.go:3:5" becomes
  // offset 20 + 5 - 1 = 24.
  Pos pos(std::string_view s) {
    if (s == "-") return NoPos;
    size_t c2 = s.rfind(':');
    size_t c1 = c2 == std::string_view::npos ? c2 : s.rfind(':', c2 - 1);
    if (c1 == std::string_view::npos || s.substr(0, c1) != filename) die("unmappable position", 3);
    int64_t line = std::atoll(std::string(s.substr(c1 + 1, c2 - c1 - 1)).c_str());
    int64_t col = std::atoll(std::string(s.substr(c2 + 1)).c_str());
    if (line < 1 || line > static_cast<int64_t>(line_starts.size())) die("bad line", 3);
    return file->pos(line_starts[static_cast<size_t>(line - 1)] + col - 1);
  }

  /// The text of the quoted literal at the start of s; *used: its length.
  std::string_view unquote(std::string_view s, size_t* used = nullptr) {
    // Starts after the opening quote and steps over each escaped character, so an escaped quote
    // does not end the literal.
    size_t end = 1;
    while (end < s.size() && s[end] != '"') end += s[end] == '\\' ? 2 : 1;
    std::string o;
    if (s.empty() || s[0] != '"' || end >= s.size() || !gosyntax::unquote(s.substr(0, end + 1), &o)) {
      die("expected a quoted text");
    }
    // The length counts both quotes, so a map entry's value begins used + 2 bytes in, after ": ".
    if (used != nullptr) *used = end + 1;
    texts.push_back(std::move(o));
    return texts.back();
  }

  /// Parses a value that starts on the current line at text v; consumes the
  /// lines of nested structures.
  Node* node_value(std::string_view v) {
    // A value is nil, a back-reference, or a record that is either empty ("{}") or spans lines up
    // to a line that is exactly "}".
    if (v == "nil") return nullptr;
    if (v.starts_with("*(obj @ ")) {
      int64_t n = std::atoll(std::string(v.substr(8)).c_str());
      auto it = at_line.find(n);
      if (it == at_line.end()) die("dangling back-reference");
      return it->second;
    }
    if (!v.starts_with("*ast.")) die("expected a record: " + std::string(v));
    size_t sp = v.find(' ');
    std::string_view tn = v.substr(1, sp - 1);
    auto kit = kinds.find(tn);
    if (kit == kinds.end()) die("unknown record " + std::string(tn));
    Node* n = make(kit->second);
    // The record is registered before its fields are read, so a nested value that refers back to
    // it, as object data can, finds it.
    at_line[static_cast<int64_t>(cur)] = n;
    all.push_back(n);
    if (v.ends_with("{}")) return n;
    const NodeDesc& d = describe(n->kind);
    char* base = reinterpret_cast<char*>(n);
    // Each field line is "name: value". The field is found by name in the kind's descriptor and
    // written at its offset. Nested values leave cur on their own last line, so ++cur moves past
    // them.
    for (++cur; lines[cur] != "}"; ++cur) {
      std::string_view l = lines[cur];
      size_t colon = l.find(": ");
      std::string_view name = l.substr(0, colon);
      std::string_view val = l.substr(colon + 2);
      const FieldDesc* f = nullptr;
      for (int i = 0; i < d.count; ++i) {
        if (name == d.fields[i].name) f = &d.fields[i];
      }
      if (f == nullptr) die("unknown field " + std::string(name) + " of " + std::string(tn));
      char* fp = base + f->offset;
      switch (f->kind) {
        case FieldKind::Pos: *reinterpret_cast<Pos*>(fp) = pos(val); break;
        case FieldKind::Token: {
          auto it = tokens.find(val);
          if (it == tokens.end()) die("unknown token " + std::string(val));
          *reinterpret_cast<Token*>(fp) = it->second;
          break;
        }
        case FieldKind::String: *reinterpret_cast<std::string_view*>(fp) = unquote(val); break;
        // Any text other than "true" is read as false.
        case FieldKind::Bool: *reinterpret_cast<bool*>(fp) = val == "true"; break;
        case FieldKind::Int: *reinterpret_cast<int*>(fp) = std::atoi(std::string(val).c_str()); break;
        case FieldKind::ObjKind: {
          // Only the first seven ObjKind values are compared. A text that matches none of them
          // leaves the field as it was.
          for (int k = 0; k < 7; ++k) {
            if (objkind_string(static_cast<ObjKind>(k)) == val) *reinterpret_cast<ObjKind*>(fp) = static_cast<ObjKind>(k);
          }
          break;
        }
        case FieldKind::ObjData:
          *reinterpret_cast<ObjData*>(fp) = ObjData{true, std::atoll(std::string(val).c_str())};
          break;
        case FieldKind::Node: *reinterpret_cast<Node**>(fp) = node_value(val); break;
        case FieldKind::List: *reinterpret_cast<AnyList*>(fp) = list_value(val); break;
        case FieldKind::Map: *reinterpret_cast<ObjectMap*>(fp) = map_value(val); break;
      }
    }
    return n;
  }

  // Reads the number after "(len = ", e.g. 3 from "[]ast.Stmt (len = 3) {".
  static int32_t count_of(std::string_view v) {
    size_t p = v.find("(len = ");
    return std::atoi(std::string(v.substr(p + 7)).c_str());
  }

  AnyList list_value(std::string_view v) {
    AnyList l;
    l.nonnil = true;
    l.len = count_of(v);
    l.data = arena.array<Node*>(static_cast<size_t>(l.len));
    // An empty list takes no lines beyond its header, so cur is not moved. Both list_value and
    // map_value allocate the array and set nonnil, so an empty list is told apart from nil.
    if (l.len == 0) return l;
    for (int32_t i = 0; i < l.len; ++i) {
      ++cur;
      std::string_view e = lines[cur];
      // Element lines are "INDEX: value". Only the text after ": " is parsed.
      l.data[i] = node_value(e.substr(e.find(": ") + 2));
    }
    // Advances cur to the list's closing "}" line, as node_value does for records.
    ++cur;  // "}"
    return l;
  }

  ObjectMap map_value(std::string_view v) {
    ObjectMap m;
    m.nonnil = true;
    m.len = count_of(v);
    m.data = arena.array<ObjectEntry>(static_cast<size_t>(m.len));
    if (m.len == 0) return m;
    for (int32_t i = 0; i < m.len; ++i) {
      ++cur;
      std::string_view e = lines[cur];
      size_t used = 0;
      // Entry lines are a quoted key, ": ", then the object's record or back-reference.
      std::string_view key = unquote(e, &used);
      Node* o = node_value(e.substr(used + 2));
      m.data[i] = ObjectEntry{key, static_cast<Object*>(o)};
    }
    ++cur;
    return m;
  }

  // Allocates a zero-argument node of the kind in the arena. Kinds not listed end the tool.
  Node* make(NodeKind k) {
    switch (k) {
#define K(T) \
  case NodeKind::T: return arena.make<T>();
      K(Comment) K(CommentGroup) K(Field) K(FieldList) K(BadExpr) K(Ident) K(Ellipsis) K(BasicLit)
      K(FuncLit) K(CompositeLit) K(ParenExpr) K(SelectorExpr) K(IndexExpr) K(IndexListExpr) K(SliceExpr)
      K(TypeAssertExpr) K(CallExpr) K(StarExpr) K(UnaryExpr) K(BinaryExpr) K(KeyValueExpr)
      K(ArrayType) K(StructType) K(FuncType) K(InterfaceType) K(MapType) K(ChanType) K(BadStmt)
      K(DeclStmt) K(EmptyStmt) K(LabeledStmt) K(ExprStmt) K(SendStmt) K(IncDecStmt) K(AssignStmt)
      K(GoStmt) K(DeferStmt) K(ReturnStmt) K(BranchStmt) K(BlockStmt) K(IfStmt) K(CaseClause)
      K(SwitchStmt) K(TypeSwitchStmt) K(CommClause) K(SelectStmt) K(ForStmt) K(RangeStmt)
      K(ImportSpec) K(ValueSpec) K(TypeSpec) K(BadDecl) K(GenDecl) K(FuncDecl) K(File) K(Scope)
      K(Object)
#undef K
      default: die("bad kind");
    }
  }
};

std::string slurp(const char* path) {
  std::string s, err;
  if (!read_file(path, &s, &err)) die(err);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) die("usage: redump FILE.go REFERENCE_DUMP", 2);
  Reader r;
  r.filename = argv[1];
  std::string src = slurp(argv[1]);
  std::string ref = slurp(argv[2]);
  FileSet fset;
  r.file = fset.add_file(r.filename, static_cast<int64_t>(src.size()));
  r.line_starts.push_back(0);
  r.file->add_line(0);
  // line_starts also holds the offset after a final newline, but the file's line table does not.
  // For example, with "a\nb\n", line_starts is {0, 2, 4} while lines are added at 0 and 2 only, so
  // "FILE:3:1" maps to offset 4, the end of the file.
  for (size_t i = 0; i < src.size(); ++i) {
    if (src[i] == '\n' && i + 1 <= src.size()) {
      r.line_starts.push_back(static_cast<int64_t>(i + 1));
      if (i + 1 < src.size()) r.file->add_line(static_cast<int64_t>(i + 1));
    }
  }
  // Split the reference into line contents.
  size_t p = 0;
  while (p < ref.size()) {
    size_t e = ref.find('\n', p);
    if (e == std::string::npos) e = ref.size();
    std::string_view l(ref.data() + p, e - p);
    // Strips the dump prefix: leading spaces, the line number, two more characters, then each ".
    // " of indentation. For example, "   5  .  .  Name: x" becomes "Name: x".
    size_t k = 0;
    while (k < l.size() && l[k] == ' ') ++k;
    while (k < l.size() && l[k] >= '0' && l[k] <= '9') ++k;
    k += 2;
    while (l.substr(k, 3) == ".  ") k += 3;
    r.lines.push_back(l.substr(k));
    p = e + 1;
  }
  Node* root = r.node_value(r.lines[0]);
  if (root == nullptr || root->kind != NodeKind::File) die("no file record");
  // Forget the reference's resolution and redo it.
  for (Node* n : r.all) {
    if (n->kind == NodeKind::Ident) static_cast<Ident*>(n)->Obj = nullptr;
  }
  File* f = static_cast<File*>(root);
  f->Scope_ = nullptr;
  f->Unresolved = List<Ident>{};
  Pos bad = NoPos;
  if (!resolve_file(f, r.arena, &bad)) {
    // Reports the position where resolution stopped, with the scope-depth message.
    std::printf("%s: %s\n", fset.position(bad).str().c_str(), kScopeDepthError);
    return 1;
  }
  return dump_tree(1, fset, root) == 0 ? 0 : 1;
}
