// The syntax tree: one plain struct per syntactic form, named like the nodes
// of Go's own ast package, plus the resolution records (objects and scopes).
// Every node lives in the Arena of its tree; texts are views into the source
// buffer (or into the arena where they differ from it).
//
// Field names are Go's own, so that the table in ast.cc that describes them
// (used by the dump and by the walk) reads like the Go declarations. That
// table also keeps Go's order of the fields; a struct declares a position
// first where that fills the four bytes after the node's kind and mark,
// which would otherwise be padding.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "gosyntax/token.h"

namespace gosyntax {

enum class NodeKind : uint8_t {
  // Comments.
  Comment,
  CommentGroup,
  // Fields.
  Field,
  FieldList,
  // Expressions and types.
  BadExpr,
  Ident,
  Ellipsis,
  BasicLit,
  FuncLit,
  CompositeLit,
  ParenExpr,
  SelectorExpr,
  IndexExpr,
  IndexListExpr,
  SliceExpr,
  TypeAssertExpr,
  CallExpr,
  StarExpr,
  UnaryExpr,
  BinaryExpr,
  KeyValueExpr,
  ArrayType,
  StructType,
  FuncType,
  InterfaceType,
  MapType,
  ChanType,
  // Statements.
  BadStmt,
  DeclStmt,
  EmptyStmt,
  LabeledStmt,
  ExprStmt,
  SendStmt,
  IncDecStmt,
  AssignStmt,
  GoStmt,
  DeferStmt,
  ReturnStmt,
  BranchStmt,
  BlockStmt,
  IfStmt,
  CaseClause,
  SwitchStmt,
  TypeSwitchStmt,
  CommClause,
  SelectStmt,
  ForStmt,
  RangeStmt,
  // Specifications and declarations.
  ImportSpec,
  ValueSpec,
  TypeSpec,
  BadDecl,
  GenDecl,
  FuncDecl,
  File,
  // Resolution records (not syntax, but dumped like nodes).
  Scope,
  Object,
  kCount,
};

struct Node {
  NodeKind kind;
  /// Where the dump printed the record (its line plus one, below
  /// kMarkLimit; 0 until then): set once, never cleared. Three bytes beside
  /// kind, so that a node's own fields start four bytes in: a position, a
  /// token or a flag then fills what would be padding.
  mutable uint8_t mark_bytes[3] = {};
  explicit Node(NodeKind k) : kind(k) {}

  static constexpr uint32_t kMarkLimit = 1u << 24;
  // The kind and the mark are read and written as one word.
  static_assert(std::endian::native == std::endian::little && sizeof(NodeKind) == 1);
  uint32_t mark() const {
    uint32_t w;
    std::memcpy(&w, this, 4);
    return w >> 8;
  }
  void set_mark(uint32_t m) const {
    uint32_t w = static_cast<uint32_t>(kind) | m << 8;
    std::memcpy(const_cast<Node*>(this), &w, 4);
  }
};

// Marker types for the element type of interface-typed lists.
struct Expr;
struct Stmt;
struct Decl;
struct Spec;

/// The element a list hands out: the node type itself, or Node for the
/// interface-typed lists (expressions, statements, declarations, specs).
template <class T>
using ListElem = std::conditional_t<std::is_same_v<T, Expr> || std::is_same_v<T, Stmt> ||
                                        std::is_same_v<T, Decl> || std::is_same_v<T, Spec>,
                                    Node, T>;

/// A list of nodes. A nil list (nonnil == false) differs from an empty one
/// in the dump, as a nil slice differs from an empty slice in Go.
template <class T>
struct List {
  Node** data = nullptr;
  int32_t len = 0;
  bool nonnil = false;

  ListElem<T>* operator[](int32_t i) const { return static_cast<ListElem<T>*>(data[i]); }
  bool empty() const { return len == 0; }
};

/// Untyped list view used by the dump and the walk; same layout as List<T>.
using AnyList = List<Node>;

enum class ObjKind : uint8_t { Bad, Pkg, Con, Typ, Var, Fun, Lbl };

/// Channel direction bits, printed as a plain integer like Go's ChanDir.
enum ChanDir : int { SEND = 1, RECV = 2 };

struct Object;
struct Scope;

// ---- Comments ----

struct Comment : Node {
  Comment() : Node(NodeKind::Comment) {}
  Pos Slash = NoPos;
  std::string_view Text;
};

struct CommentGroup : Node {
  CommentGroup() : Node(NodeKind::CommentGroup) {}
  List<Comment> List_;  // Go name: List
};

// ---- Fields ----

struct Ident;
struct BasicLit;

struct Field : Node {
  Field() : Node(NodeKind::Field) {}
  CommentGroup* Doc = nullptr;
  List<Ident> Names;
  Node* Type = nullptr;  // Expr
  BasicLit* Tag = nullptr;
  CommentGroup* Comment_ = nullptr;  // Go name: Comment
};

struct FieldList : Node {
  FieldList() : Node(NodeKind::FieldList) {}
  Pos Opening = NoPos;
  List<Field> List_;  // Go name: List
  Pos Closing = NoPos;
};

// ---- Expressions ----

struct BadExpr : Node {
  BadExpr() : Node(NodeKind::BadExpr) {}
  Pos From = NoPos;
  Pos To = NoPos;
};

struct Ident : Node {
  Ident() : Node(NodeKind::Ident) {}
  Pos NamePos = NoPos;
  std::string_view Name;
  Object* Obj = nullptr;
};

struct Ellipsis : Node {
  Ellipsis() : Node(NodeKind::Ellipsis) {}
  Pos Ellipsis_ = NoPos;  // Go name: Ellipsis
  Node* Elt = nullptr;
};

struct BasicLit : Node {
  BasicLit() : Node(NodeKind::BasicLit) {}
  Pos ValuePos = NoPos;
  Token Kind = Token::ILLEGAL;
  std::string_view Value;
};

struct FuncType;
struct BlockStmt;

struct FuncLit : Node {
  FuncLit() : Node(NodeKind::FuncLit) {}
  FuncType* Type = nullptr;
  BlockStmt* Body = nullptr;
};

struct CompositeLit : Node {
  CompositeLit() : Node(NodeKind::CompositeLit) {}
  Pos Lbrace = NoPos;
  Node* Type = nullptr;
  List<Expr> Elts;
  Pos Rbrace = NoPos;
  bool Incomplete = false;
};

struct ParenExpr : Node {
  ParenExpr() : Node(NodeKind::ParenExpr) {}
  Pos Lparen = NoPos;
  Node* X = nullptr;
  Pos Rparen = NoPos;
};

struct SelectorExpr : Node {
  SelectorExpr() : Node(NodeKind::SelectorExpr) {}
  Node* X = nullptr;
  Ident* Sel = nullptr;
};

struct IndexExpr : Node {
  IndexExpr() : Node(NodeKind::IndexExpr) {}
  Pos Lbrack = NoPos;
  Node* X = nullptr;
  Node* Index = nullptr;
  Pos Rbrack = NoPos;
};

/// An instantiation with more than one type argument: X[A, B].
struct IndexListExpr : Node {
  IndexListExpr() : Node(NodeKind::IndexListExpr) {}
  Pos Lbrack = NoPos;
  Node* X = nullptr;
  List<Expr> Indices;
  Pos Rbrack = NoPos;
};

struct SliceExpr : Node {
  SliceExpr() : Node(NodeKind::SliceExpr) {}
  Pos Lbrack = NoPos;
  Node* X = nullptr;
  Node* Low = nullptr;
  Node* High = nullptr;
  Node* Max = nullptr;
  bool Slice3 = false;
  Pos Rbrack = NoPos;
};

struct TypeAssertExpr : Node {
  TypeAssertExpr() : Node(NodeKind::TypeAssertExpr) {}
  Pos Lparen = NoPos;
  Node* X = nullptr;
  Node* Type = nullptr;
  Pos Rparen = NoPos;
};

struct CallExpr : Node {
  CallExpr() : Node(NodeKind::CallExpr) {}
  Pos Lparen = NoPos;
  Node* Fun = nullptr;
  List<Expr> Args;
  Pos Ellipsis = NoPos;
  Pos Rparen = NoPos;
};

struct StarExpr : Node {
  StarExpr() : Node(NodeKind::StarExpr) {}
  Pos Star = NoPos;
  Node* X = nullptr;
};

struct UnaryExpr : Node {
  UnaryExpr() : Node(NodeKind::UnaryExpr) {}
  Pos OpPos = NoPos;
  Token Op = Token::ILLEGAL;
  Node* X = nullptr;
};

struct BinaryExpr : Node {
  BinaryExpr() : Node(NodeKind::BinaryExpr) {}
  Node* X = nullptr;
  Pos OpPos = NoPos;
  Token Op = Token::ILLEGAL;
  Node* Y = nullptr;
};

struct KeyValueExpr : Node {
  KeyValueExpr() : Node(NodeKind::KeyValueExpr) {}
  Pos Colon = NoPos;
  Node* Key = nullptr;
  Node* Value = nullptr;
};

// ---- Types ----

struct ArrayType : Node {
  ArrayType() : Node(NodeKind::ArrayType) {}
  Pos Lbrack = NoPos;
  Node* Len = nullptr;  // nil for slices; an Ellipsis for [...]T
  Node* Elt = nullptr;
};

struct StructType : Node {
  StructType() : Node(NodeKind::StructType) {}
  Pos Struct = NoPos;
  FieldList* Fields = nullptr;
  bool Incomplete = false;
};

struct FuncType : Node {
  FuncType() : Node(NodeKind::FuncType) {}
  Pos Func = NoPos;
  FieldList* TypeParams = nullptr;  // of a function declaration only
  FieldList* Params = nullptr;
  FieldList* Results = nullptr;
};

struct InterfaceType : Node {
  InterfaceType() : Node(NodeKind::InterfaceType) {}
  Pos Interface = NoPos;
  FieldList* Methods = nullptr;
  bool Incomplete = false;
};

struct MapType : Node {
  MapType() : Node(NodeKind::MapType) {}
  Pos Map = NoPos;
  Node* Key = nullptr;
  Node* Value = nullptr;
};

struct ChanType : Node {
  ChanType() : Node(NodeKind::ChanType) {}
  Pos Begin = NoPos;
  Pos Arrow = NoPos;
  int Dir = 0;  // SEND, RECV or both
  Node* Value = nullptr;
};

// ---- Statements ----

struct BadStmt : Node {
  BadStmt() : Node(NodeKind::BadStmt) {}
  Pos From = NoPos;
  Pos To = NoPos;
};

struct DeclStmt : Node {
  DeclStmt() : Node(NodeKind::DeclStmt) {}
  Node* Decl_ = nullptr;  // Go name: Decl
};

struct EmptyStmt : Node {
  EmptyStmt() : Node(NodeKind::EmptyStmt) {}
  Pos Semicolon = NoPos;
  bool Implicit = false;
};

struct LabeledStmt : Node {
  LabeledStmt() : Node(NodeKind::LabeledStmt) {}
  Pos Colon = NoPos;
  Ident* Label = nullptr;
  Node* Stmt_ = nullptr;  // Go name: Stmt
};

struct ExprStmt : Node {
  ExprStmt() : Node(NodeKind::ExprStmt) {}
  Node* X = nullptr;
};

struct SendStmt : Node {
  SendStmt() : Node(NodeKind::SendStmt) {}
  Pos Arrow = NoPos;
  Node* Chan = nullptr;
  Node* Value = nullptr;
};

struct IncDecStmt : Node {
  IncDecStmt() : Node(NodeKind::IncDecStmt) {}
  Node* X = nullptr;
  Pos TokPos = NoPos;
  Token Tok = Token::ILLEGAL;
};

struct AssignStmt : Node {
  AssignStmt() : Node(NodeKind::AssignStmt) {}
  List<Expr> Lhs;
  Pos TokPos = NoPos;
  Token Tok = Token::ILLEGAL;
  List<Expr> Rhs;
};

struct CallExpr;

struct GoStmt : Node {
  GoStmt() : Node(NodeKind::GoStmt) {}
  Pos Go = NoPos;
  CallExpr* Call = nullptr;
};

struct DeferStmt : Node {
  DeferStmt() : Node(NodeKind::DeferStmt) {}
  Pos Defer = NoPos;
  CallExpr* Call = nullptr;
};

struct ReturnStmt : Node {
  ReturnStmt() : Node(NodeKind::ReturnStmt) {}
  Pos Return = NoPos;
  List<Expr> Results;
};

struct BranchStmt : Node {
  BranchStmt() : Node(NodeKind::BranchStmt) {}
  Pos TokPos = NoPos;
  Token Tok = Token::ILLEGAL;
  Ident* Label = nullptr;
};

struct BlockStmt : Node {
  BlockStmt() : Node(NodeKind::BlockStmt) {}
  Pos Lbrace = NoPos;
  List<Stmt> List_;  // Go name: List
  Pos Rbrace = NoPos;
};

struct IfStmt : Node {
  IfStmt() : Node(NodeKind::IfStmt) {}
  Pos If = NoPos;
  Node* Init = nullptr;
  Node* Cond = nullptr;
  BlockStmt* Body = nullptr;
  Node* Else = nullptr;
};

struct CaseClause : Node {
  CaseClause() : Node(NodeKind::CaseClause) {}
  Pos Case = NoPos;
  List<Expr> List_;  // Go name: List; nil for default
  Pos Colon = NoPos;
  List<Stmt> Body;
};

struct SwitchStmt : Node {
  SwitchStmt() : Node(NodeKind::SwitchStmt) {}
  Pos Switch = NoPos;
  Node* Init = nullptr;
  Node* Tag = nullptr;
  BlockStmt* Body = nullptr;
};

struct TypeSwitchStmt : Node {
  TypeSwitchStmt() : Node(NodeKind::TypeSwitchStmt) {}
  Pos Switch = NoPos;
  Node* Init = nullptr;
  Node* Assign = nullptr;
  BlockStmt* Body = nullptr;
};

struct CommClause : Node {
  CommClause() : Node(NodeKind::CommClause) {}
  Pos Case = NoPos;
  Node* Comm = nullptr;
  Pos Colon = NoPos;
  List<Stmt> Body;
};

struct SelectStmt : Node {
  SelectStmt() : Node(NodeKind::SelectStmt) {}
  Pos Select = NoPos;
  BlockStmt* Body = nullptr;
};

struct ForStmt : Node {
  ForStmt() : Node(NodeKind::ForStmt) {}
  Pos For = NoPos;
  Node* Init = nullptr;
  Node* Cond = nullptr;
  Node* Post = nullptr;
  BlockStmt* Body = nullptr;
};

struct RangeStmt : Node {
  RangeStmt() : Node(NodeKind::RangeStmt) {}
  Pos For = NoPos;
  Node* Key = nullptr;
  Node* Value = nullptr;
  Pos TokPos = NoPos;
  Token Tok = Token::ILLEGAL;
  Node* X = nullptr;
  BlockStmt* Body = nullptr;
};

// ---- Specifications and declarations ----

struct ImportSpec : Node {
  ImportSpec() : Node(NodeKind::ImportSpec) {}
  Pos EndPos = NoPos;
  CommentGroup* Doc = nullptr;
  Ident* Name = nullptr;
  BasicLit* Path = nullptr;
  CommentGroup* Comment_ = nullptr;  // Go name: Comment
};

struct ValueSpec : Node {
  ValueSpec() : Node(NodeKind::ValueSpec) {}
  CommentGroup* Doc = nullptr;
  List<Ident> Names;
  Node* Type = nullptr;
  List<Expr> Values;
  CommentGroup* Comment_ = nullptr;  // Go name: Comment
};

struct TypeSpec : Node {
  TypeSpec() : Node(NodeKind::TypeSpec) {}
  Pos Assign = NoPos;
  CommentGroup* Doc = nullptr;
  Ident* Name = nullptr;
  FieldList* TypeParams = nullptr;
  Node* Type = nullptr;
  CommentGroup* Comment_ = nullptr;  // Go name: Comment
};

struct BadDecl : Node {
  BadDecl() : Node(NodeKind::BadDecl) {}
  Pos From = NoPos;
  Pos To = NoPos;
};

struct GenDecl : Node {
  GenDecl() : Node(NodeKind::GenDecl) {}
  Pos TokPos = NoPos;
  CommentGroup* Doc = nullptr;
  Token Tok = Token::ILLEGAL;
  Pos Lparen = NoPos;
  List<Spec> Specs;
  Pos Rparen = NoPos;
};

struct FuncDecl : Node {
  FuncDecl() : Node(NodeKind::FuncDecl) {}
  CommentGroup* Doc = nullptr;
  FieldList* Recv = nullptr;
  Ident* Name = nullptr;
  FuncType* Type = nullptr;
  BlockStmt* Body = nullptr;
};

struct File : Node {
  File() : Node(NodeKind::File) {}
  Pos Package = NoPos;
  CommentGroup* Doc = nullptr;
  Ident* Name = nullptr;
  List<Decl> Decls;
  Scope* Scope_ = nullptr;  // Go name: Scope
  List<ImportSpec> Imports;
  List<Ident> Unresolved;
  List<CommentGroup> Comments;
  // Not Go's, and not dumped: whether the file has a function literal.
  // Without one, statements (and the declarations among them) are only in
  // the bodies of the file's function declarations.
  bool func_lits = false;
};

// ---- Resolution records ----

/// One entry of a scope's table; tables are kept sorted by key.
struct ObjectEntry {
  std::string_view key;
  Object* value;
};

struct ObjectMap {
  ObjectEntry* data = nullptr;
  int32_t len = 0;
  bool nonnil = false;
};

struct Scope : Node {
  Scope() : Node(NodeKind::Scope) {}
  Scope* Outer = nullptr;
  ObjectMap Objects;
};

/// The untyped Data slot of an object: absent, or an integer (the iota of a
/// constant or variable spec, its index in a list of int32_t length).
struct ObjData {
  bool present = false;
  uint32_t value = 0;
};

/// Laid out in an order of its own (ast.cc lists the fields in Go's), so
/// that an object, one for every name declared, takes 40 bytes. Go's Object
/// also has a Type, which its parser never sets and the dump never shows.
struct Object : Node {
  Object() : Node(NodeKind::Object) {}
  ObjKind Kind = ObjKind::Bad;
  ObjData Data;
  std::string_view Name;
  Node* Decl_ = nullptr;  // Go name: Decl
};

// ---- Field descriptions, shared by the dump and the walk ----

enum class FieldKind : uint8_t {
  Pos,      // Pos
  Token,    // Token
  String,   // std::string_view
  Bool,     // bool
  Int,      // int
  ObjKind,  // ObjKind
  Node,     // Node* (or a pointer to a derived node)
  List,     // List<T>
  Map,      // ObjectMap
  ObjData,  // ObjData
};

struct FieldDesc {
  const char* name;       // Go's field name
  FieldKind kind;
  uint16_t offset;        // offsetof in the node struct
  bool child;             // visited by the walk
  const char* type_name;  // for lists and maps: "[]ast.Expr", ...
  uint8_t name_len;
  uint8_t type_name_len;
};

struct NodeDesc {
  const char* type_name;  // "*ast.Ident"
  const FieldDesc* fields;
  uint8_t count;
  uint8_t type_name_len;
};

/// The description of a node kind's fields, in Go's declaration order.
const NodeDesc& describe(NodeKind k);

/// Go's name of an object kind: "var", "func", "type", ...
std::string_view objkind_string(ObjKind k);

/// The start and end positions of a node, as Go's Pos() and End() give them
/// (defined in parser_pos.cc). They recurse as deep as the tree is nested.
Pos node_pos(const Node* n);
Pos node_end(const Node* n);

}  // namespace gosyntax
