// Field descriptions of every node: the one table that the dump and the
// walk both follow. Order and names are those of Go's ast package.
#include "gosyntax/ast.h"

#include <cstddef>

namespace gosyntax {
namespace {

// Counts the bytes before the terminating NUL at compile time, so that every table below is built
// as a constant; a null pointer counts as 0, which is what the field tables pass for fields
// without a Go type name. For example, len_of("Slash") is 5 and len_of("*ast.Ident") is 10.
constexpr uint8_t len_of(const char* s) {
  // The count is a single byte, so every name measured here must stay under 256 bytes; each name
  // in these tables is far shorter.
  uint8_t n = 0;
  while (s != nullptr && s[n] != 0) ++n;
  // The result lands in the one-byte length members of FieldDesc and NodeDesc, next to the name
  // pointer, so that readers of a description get the length without scanning.
  return n;
}

// Builds one field description: its Go field name, its kind, the member's byte offset inside the
// C++ node type T, whether the field holds a child node, the Go type name that List and Map fields
// print (null otherwise), and the lengths of both names. The offset is cast to 16 bits, so every
// described member must lie within the first 65535 bytes of its node. Go names and C++ members
// differ only where the member carries a trailing underscore, such as List_ or Comment_.
#define F(T, go, kind, member, child, tn)                                                \
  FieldDesc{go, FieldKind::kind, static_cast<uint16_t>(offsetof(T, member)), child, tn, \
            len_of(go), len_of(tn)}

// Each table lists a node's fields in the order of Go's ast struct, since the dump prints them in
// table order. A Comment has no children: only its position and its text.
const FieldDesc kCommentFields[] = {
    F(Comment, "Slash", Pos, Slash, false, nullptr),
    F(Comment, "Text", String, Text, false, nullptr),
};
// A list field names the Go slice type it stands for, here "[]*ast.Comment", and has its elements
// marked as children.
const FieldDesc kCommentGroupFields[] = {
    F(CommentGroup, "List", List, List_, true, "[]*ast.Comment"),
};
// Doc and Comment are comment groups held as children of the field, so a walk over the tree
// reaches them there as well.
const FieldDesc kFieldFields[] = {
    F(Field, "Doc", Node, Doc, true, nullptr),
    F(Field, "Names", List, Names, true, "[]*ast.Ident"),
    F(Field, "Type", Node, Type, true, nullptr),
    F(Field, "Tag", Node, Tag, true, nullptr),
    F(Field, "Comment", Node, Comment_, true, nullptr),
};
const FieldDesc kFieldListFields[] = {
    F(FieldList, "Opening", Pos, Opening, false, nullptr),
    F(FieldList, "List", List, List_, true, "[]*ast.Field"),
    F(FieldList, "Closing", Pos, Closing, false, nullptr),
};
const FieldDesc kBadExprFields[] = {
    F(BadExpr, "From", Pos, From, false, nullptr),
    F(BadExpr, "To", Pos, To, false, nullptr),
};
// Obj points at the object the identifier resolves to, which belongs to a scope rather than to
// this node, so it is not marked as a child even though it is a Node field.
const FieldDesc kIdentFields[] = {
    F(Ident, "NamePos", Pos, NamePos, false, nullptr),
    F(Ident, "Name", String, Name, false, nullptr),
    F(Ident, "Obj", Node, Obj, false, nullptr),
};
const FieldDesc kEllipsisFields[] = {
    F(Ellipsis, "Ellipsis", Pos, Ellipsis_, false, nullptr),
    F(Ellipsis, "Elt", Node, Elt, true, nullptr),
};
// Kind is stored as a token value (for example INT or STRING), and Value keeps the literal's text
// as written in the source.
const FieldDesc kBasicLitFields[] = {
    F(BasicLit, "ValuePos", Pos, ValuePos, false, nullptr),
    F(BasicLit, "Kind", Token, Kind, false, nullptr),
    F(BasicLit, "Value", String, Value, false, nullptr),
};
const FieldDesc kFuncLitFields[] = {
    F(FuncLit, "Type", Node, Type, true, nullptr),
    F(FuncLit, "Body", Node, Body, true, nullptr),
};
// Incomplete is a plain flag and has no subtree behind it; only Type and Elts are children here.
const FieldDesc kCompositeLitFields[] = {
    F(CompositeLit, "Type", Node, Type, true, nullptr),
    F(CompositeLit, "Lbrace", Pos, Lbrace, false, nullptr),
    F(CompositeLit, "Elts", List, Elts, true, "[]ast.Expr"),
    F(CompositeLit, "Rbrace", Pos, Rbrace, false, nullptr),
    F(CompositeLit, "Incomplete", Bool, Incomplete, false, nullptr),
};
const FieldDesc kParenExprFields[] = {
    F(ParenExpr, "Lparen", Pos, Lparen, false, nullptr),
    F(ParenExpr, "X", Node, X, true, nullptr),
    F(ParenExpr, "Rparen", Pos, Rparen, false, nullptr),
};
const FieldDesc kSelectorExprFields[] = {
    F(SelectorExpr, "X", Node, X, true, nullptr),
    F(SelectorExpr, "Sel", Node, Sel, true, nullptr),
};
const FieldDesc kIndexExprFields[] = {
    F(IndexExpr, "X", Node, X, true, nullptr),
    F(IndexExpr, "Lbrack", Pos, Lbrack, false, nullptr),
    F(IndexExpr, "Index", Node, Index, true, nullptr),
    F(IndexExpr, "Rbrack", Pos, Rbrack, false, nullptr),
};
const FieldDesc kIndexListExprFields[] = {
    F(IndexListExpr, "X", Node, X, true, nullptr),
    F(IndexListExpr, "Lbrack", Pos, Lbrack, false, nullptr),
    F(IndexListExpr, "Indices", List, Indices, true, "[]ast.Expr"),
    F(IndexListExpr, "Rbrack", Pos, Rbrack, false, nullptr),
};
// Slice3 follows Max and precedes Rbrack, matching Go's field order, so the dump prints it at that
// position.
const FieldDesc kSliceExprFields[] = {
    F(SliceExpr, "X", Node, X, true, nullptr),
    F(SliceExpr, "Lbrack", Pos, Lbrack, false, nullptr),
    F(SliceExpr, "Low", Node, Low, true, nullptr),
    F(SliceExpr, "High", Node, High, true, nullptr),
    F(SliceExpr, "Max", Node, Max, true, nullptr),
    F(SliceExpr, "Slice3", Bool, Slice3, false, nullptr),
    F(SliceExpr, "Rbrack", Pos, Rbrack, false, nullptr),
};
const FieldDesc kTypeAssertExprFields[] = {
    F(TypeAssertExpr, "X", Node, X, true, nullptr),
    F(TypeAssertExpr, "Lparen", Pos, Lparen, false, nullptr),
    F(TypeAssertExpr, "Type", Node, Type, true, nullptr),
    F(TypeAssertExpr, "Rparen", Pos, Rparen, false, nullptr),
};
const FieldDesc kCallExprFields[] = {
    F(CallExpr, "Fun", Node, Fun, true, nullptr),
    F(CallExpr, "Lparen", Pos, Lparen, false, nullptr),
    F(CallExpr, "Args", List, Args, true, "[]ast.Expr"),
    F(CallExpr, "Ellipsis", Pos, Ellipsis, false, nullptr),
    F(CallExpr, "Rparen", Pos, Rparen, false, nullptr),
};
const FieldDesc kStarExprFields[] = {
    F(StarExpr, "Star", Pos, Star, false, nullptr),
    F(StarExpr, "X", Node, X, true, nullptr),
};
const FieldDesc kUnaryExprFields[] = {
    F(UnaryExpr, "OpPos", Pos, OpPos, false, nullptr),
    F(UnaryExpr, "Op", Token, Op, false, nullptr),
    F(UnaryExpr, "X", Node, X, true, nullptr),
};
const FieldDesc kBinaryExprFields[] = {
    F(BinaryExpr, "X", Node, X, true, nullptr),
    F(BinaryExpr, "OpPos", Pos, OpPos, false, nullptr),
    F(BinaryExpr, "Op", Token, Op, false, nullptr),
    F(BinaryExpr, "Y", Node, Y, true, nullptr),
};
const FieldDesc kKeyValueExprFields[] = {
    F(KeyValueExpr, "Key", Node, Key, true, nullptr),
    F(KeyValueExpr, "Colon", Pos, Colon, false, nullptr),
    F(KeyValueExpr, "Value", Node, Value, true, nullptr),
};
const FieldDesc kArrayTypeFields[] = {
    F(ArrayType, "Lbrack", Pos, Lbrack, false, nullptr),
    F(ArrayType, "Len", Node, Len, true, nullptr),
    F(ArrayType, "Elt", Node, Elt, true, nullptr),
};
const FieldDesc kStructTypeFields[] = {
    F(StructType, "Struct", Pos, Struct, false, nullptr),
    F(StructType, "Fields", Node, Fields, true, nullptr),
    F(StructType, "Incomplete", Bool, Incomplete, false, nullptr),
};
const FieldDesc kFuncTypeFields[] = {
    F(FuncType, "Func", Pos, Func, false, nullptr),
    F(FuncType, "TypeParams", Node, TypeParams, true, nullptr),
    F(FuncType, "Params", Node, Params, true, nullptr),
    F(FuncType, "Results", Node, Results, true, nullptr),
};
const FieldDesc kInterfaceTypeFields[] = {
    F(InterfaceType, "Interface", Pos, Interface, false, nullptr),
    F(InterfaceType, "Methods", Node, Methods, true, nullptr),
    F(InterfaceType, "Incomplete", Bool, Incomplete, false, nullptr),
};
const FieldDesc kMapTypeFields[] = {
    F(MapType, "Map", Pos, Map, false, nullptr),
    F(MapType, "Key", Node, Key, true, nullptr),
    F(MapType, "Value", Node, Value, true, nullptr),
};
// Dir is described as an Int field, so the dump prints the channel direction as a number rather
// than a token.
const FieldDesc kChanTypeFields[] = {
    F(ChanType, "Begin", Pos, Begin, false, nullptr),
    F(ChanType, "Arrow", Pos, Arrow, false, nullptr),
    F(ChanType, "Dir", Int, Dir, false, nullptr),
    F(ChanType, "Value", Node, Value, true, nullptr),
};
const FieldDesc kBadStmtFields[] = {
    F(BadStmt, "From", Pos, From, false, nullptr),
    F(BadStmt, "To", Pos, To, false, nullptr),
};
const FieldDesc kDeclStmtFields[] = {
    F(DeclStmt, "Decl", Node, Decl_, true, nullptr),
};
// Implicit marks a semicolon that the scanner inserted, which has no text in the source.
const FieldDesc kEmptyStmtFields[] = {
    F(EmptyStmt, "Semicolon", Pos, Semicolon, false, nullptr),
    F(EmptyStmt, "Implicit", Bool, Implicit, false, nullptr),
};
const FieldDesc kLabeledStmtFields[] = {
    F(LabeledStmt, "Label", Node, Label, true, nullptr),
    F(LabeledStmt, "Colon", Pos, Colon, false, nullptr),
    F(LabeledStmt, "Stmt", Node, Stmt_, true, nullptr),
};
const FieldDesc kExprStmtFields[] = {
    F(ExprStmt, "X", Node, X, true, nullptr),
};
const FieldDesc kSendStmtFields[] = {
    F(SendStmt, "Chan", Node, Chan, true, nullptr),
    F(SendStmt, "Arrow", Pos, Arrow, false, nullptr),
    F(SendStmt, "Value", Node, Value, true, nullptr),
};
const FieldDesc kIncDecStmtFields[] = {
    F(IncDecStmt, "X", Node, X, true, nullptr),
    F(IncDecStmt, "TokPos", Pos, TokPos, false, nullptr),
    F(IncDecStmt, "Tok", Token, Tok, false, nullptr),
};
const FieldDesc kAssignStmtFields[] = {
    F(AssignStmt, "Lhs", List, Lhs, true, "[]ast.Expr"),
    F(AssignStmt, "TokPos", Pos, TokPos, false, nullptr),
    F(AssignStmt, "Tok", Token, Tok, false, nullptr),
    F(AssignStmt, "Rhs", List, Rhs, true, "[]ast.Expr"),
};
const FieldDesc kGoStmtFields[] = {
    F(GoStmt, "Go", Pos, Go, false, nullptr),
    F(GoStmt, "Call", Node, Call, true, nullptr),
};
const FieldDesc kDeferStmtFields[] = {
    F(DeferStmt, "Defer", Pos, Defer, false, nullptr),
    F(DeferStmt, "Call", Node, Call, true, nullptr),
};
const FieldDesc kReturnStmtFields[] = {
    F(ReturnStmt, "Return", Pos, Return, false, nullptr),
    F(ReturnStmt, "Results", List, Results, true, "[]ast.Expr"),
};
const FieldDesc kBranchStmtFields[] = {
    F(BranchStmt, "TokPos", Pos, TokPos, false, nullptr),
    F(BranchStmt, "Tok", Token, Tok, false, nullptr),
    F(BranchStmt, "Label", Node, Label, true, nullptr),
};
const FieldDesc kBlockStmtFields[] = {
    F(BlockStmt, "Lbrace", Pos, Lbrace, false, nullptr),
    F(BlockStmt, "List", List, List_, true, "[]ast.Stmt"),
    F(BlockStmt, "Rbrace", Pos, Rbrace, false, nullptr),
};
const FieldDesc kIfStmtFields[] = {
    F(IfStmt, "If", Pos, If, false, nullptr),
    F(IfStmt, "Init", Node, Init, true, nullptr),
    F(IfStmt, "Cond", Node, Cond, true, nullptr),
    F(IfStmt, "Body", Node, Body, true, nullptr),
    F(IfStmt, "Else", Node, Else, true, nullptr),
};
const FieldDesc kCaseClauseFields[] = {
    F(CaseClause, "Case", Pos, Case, false, nullptr),
    F(CaseClause, "List", List, List_, true, "[]ast.Expr"),
    F(CaseClause, "Colon", Pos, Colon, false, nullptr),
    F(CaseClause, "Body", List, Body, true, "[]ast.Stmt"),
};
const FieldDesc kSwitchStmtFields[] = {
    F(SwitchStmt, "Switch", Pos, Switch, false, nullptr),
    F(SwitchStmt, "Init", Node, Init, true, nullptr),
    F(SwitchStmt, "Tag", Node, Tag, true, nullptr),
    F(SwitchStmt, "Body", Node, Body, true, nullptr),
};
const FieldDesc kTypeSwitchStmtFields[] = {
    F(TypeSwitchStmt, "Switch", Pos, Switch, false, nullptr),
    F(TypeSwitchStmt, "Init", Node, Init, true, nullptr),
    F(TypeSwitchStmt, "Assign", Node, Assign, true, nullptr),
    F(TypeSwitchStmt, "Body", Node, Body, true, nullptr),
};
const FieldDesc kCommClauseFields[] = {
    F(CommClause, "Case", Pos, Case, false, nullptr),
    F(CommClause, "Comm", Node, Comm, true, nullptr),
    F(CommClause, "Colon", Pos, Colon, false, nullptr),
    F(CommClause, "Body", List, Body, true, "[]ast.Stmt"),
};
const FieldDesc kSelectStmtFields[] = {
    F(SelectStmt, "Select", Pos, Select, false, nullptr),
    F(SelectStmt, "Body", Node, Body, true, nullptr),
};
const FieldDesc kForStmtFields[] = {
    F(ForStmt, "For", Pos, For, false, nullptr),
    F(ForStmt, "Init", Node, Init, true, nullptr),
    F(ForStmt, "Cond", Node, Cond, true, nullptr),
    F(ForStmt, "Post", Node, Post, true, nullptr),
    F(ForStmt, "Body", Node, Body, true, nullptr),
};
const FieldDesc kRangeStmtFields[] = {
    F(RangeStmt, "For", Pos, For, false, nullptr),
    F(RangeStmt, "Key", Node, Key, true, nullptr),
    F(RangeStmt, "Value", Node, Value, true, nullptr),
    F(RangeStmt, "TokPos", Pos, TokPos, false, nullptr),
    F(RangeStmt, "Tok", Token, Tok, false, nullptr),
    F(RangeStmt, "X", Node, X, true, nullptr),
    F(RangeStmt, "Body", Node, Body, true, nullptr),
};
// EndPos comes last, after the comment, as in Go's ImportSpec.
const FieldDesc kImportSpecFields[] = {
    F(ImportSpec, "Doc", Node, Doc, true, nullptr),
    F(ImportSpec, "Name", Node, Name, true, nullptr),
    F(ImportSpec, "Path", Node, Path, true, nullptr),
    F(ImportSpec, "Comment", Node, Comment_, true, nullptr),
    F(ImportSpec, "EndPos", Pos, EndPos, false, nullptr),
};
const FieldDesc kValueSpecFields[] = {
    F(ValueSpec, "Doc", Node, Doc, true, nullptr),
    F(ValueSpec, "Names", List, Names, true, "[]*ast.Ident"),
    F(ValueSpec, "Type", Node, Type, true, nullptr),
    F(ValueSpec, "Values", List, Values, true, "[]ast.Expr"),
    F(ValueSpec, "Comment", Node, Comment_, true, nullptr),
};
// Assign is a position only: it is the place of the "=" of an alias, so a zero position tells a
// defined type from an alias.
const FieldDesc kTypeSpecFields[] = {
    F(TypeSpec, "Doc", Node, Doc, true, nullptr),
    F(TypeSpec, "Name", Node, Name, true, nullptr),
    F(TypeSpec, "TypeParams", Node, TypeParams, true, nullptr),
    F(TypeSpec, "Assign", Pos, Assign, false, nullptr),
    F(TypeSpec, "Type", Node, Type, true, nullptr),
    F(TypeSpec, "Comment", Node, Comment_, true, nullptr),
};
const FieldDesc kBadDeclFields[] = {
    F(BadDecl, "From", Pos, From, false, nullptr),
    F(BadDecl, "To", Pos, To, false, nullptr),
};
const FieldDesc kGenDeclFields[] = {
    F(GenDecl, "Doc", Node, Doc, true, nullptr),
    F(GenDecl, "TokPos", Pos, TokPos, false, nullptr),
    F(GenDecl, "Tok", Token, Tok, false, nullptr),
    F(GenDecl, "Lparen", Pos, Lparen, false, nullptr),
    F(GenDecl, "Specs", List, Specs, true, "[]ast.Spec"),
    F(GenDecl, "Rparen", Pos, Rparen, false, nullptr),
};
const FieldDesc kFuncDeclFields[] = {
    F(FuncDecl, "Doc", Node, Doc, true, nullptr),
    F(FuncDecl, "Recv", Node, Recv, true, nullptr),
    F(FuncDecl, "Name", Node, Name, true, nullptr),
    F(FuncDecl, "Type", Node, Type, true, nullptr),
    F(FuncDecl, "Body", Node, Body, true, nullptr),
};
// Only Doc, Name and Decls are children of a file. Scope, Imports, Unresolved and Comments refer
// to nodes that the tree already reaches through Decls, or to data outside it, so a walk that
// follows only children visits each node once.
const FieldDesc kFileFields[] = {
    F(File, "Doc", Node, Doc, true, nullptr),
    F(File, "Package", Pos, Package, false, nullptr),
    F(File, "Name", Node, Name, true, nullptr),
    F(File, "Decls", List, Decls, true, "[]ast.Decl"),
    F(File, "Scope", Node, Scope_, false, nullptr),
    F(File, "Imports", List, Imports, false, "[]*ast.ImportSpec"),
    F(File, "Unresolved", List, Unresolved, false, "[]*ast.Ident"),
    F(File, "Comments", List, Comments, false, "[]*ast.CommentGroup"),
};
// Objects is the one Map field, printed with its Go type "map[string]*ast.Object"; Outer links to
// the enclosing scope and is not a child.
const FieldDesc kScopeFields[] = {
    F(Scope, "Outer", Node, Outer, false, nullptr),
    F(Scope, "Objects", Map, Objects, false, "map[string]*ast.Object"),
};
// Kind and Data have kinds of their own, ObjKind and ObjData, so the dump can format them
// specially; Decl points back at the declaring node and is not a child, which keeps a walk from
// looping through objects.
const FieldDesc kObjectFields[] = {
    F(Object, "Kind", ObjKind, Kind, false, nullptr),
    F(Object, "Name", String, Name, false, nullptr),
    F(Object, "Decl", Node, Decl_, false, nullptr),
    F(Object, "Data", ObjData, Data, false, nullptr),
};

#undef F

// Builds a node description from the type name alone: "*ast." joined with the name, the matching
// kFields table, its entry count, and the name's length. For example, D(Ident) gives "*ast.Ident",
// kIdentFields with 3 entries, and length 10.
#define D(T)                                                                      \
  NodeDesc{"*ast." #T, k##T##Fields, sizeof(k##T##Fields) / sizeof(FieldDesc), \
           len_of("*ast." #T)}
// describe() indexes this array by the NodeKind value, so the entries must follow NodeKind's
// enumerator order exactly. The static_assert below checks only that the count matches, not the
// order.
const NodeDesc kDescs[] = {
    D(Comment),
    D(CommentGroup),
    D(Field),
    D(FieldList),
    D(BadExpr),
    D(Ident),
    D(Ellipsis),
    D(BasicLit),
    D(FuncLit),
    D(CompositeLit),
    D(ParenExpr),
    D(SelectorExpr),
    D(IndexExpr),
    D(IndexListExpr),
    D(SliceExpr),
    D(TypeAssertExpr),
    D(CallExpr),
    D(StarExpr),
    D(UnaryExpr),
    D(BinaryExpr),
    D(KeyValueExpr),
    D(ArrayType),
    D(StructType),
    D(FuncType),
    D(InterfaceType),
    D(MapType),
    D(ChanType),
    D(BadStmt),
    D(DeclStmt),
    D(EmptyStmt),
    D(LabeledStmt),
    D(ExprStmt),
    D(SendStmt),
    D(IncDecStmt),
    D(AssignStmt),
    D(GoStmt),
    D(DeferStmt),
    D(ReturnStmt),
    D(BranchStmt),
    D(BlockStmt),
    D(IfStmt),
    D(CaseClause),
    D(SwitchStmt),
    D(TypeSwitchStmt),
    D(CommClause),
    D(SelectStmt),
    D(ForStmt),
    D(RangeStmt),
    D(ImportSpec),
    D(ValueSpec),
    D(TypeSpec),
    D(BadDecl),
    D(GenDecl),
    D(FuncDecl),
    D(File),
    D(Scope),
    D(Object),
};
#undef D

// The mark and the kind share four bytes, and a node's first field of four
// bytes or less sits right after them: the commonest nodes stay this small.
static_assert(sizeof(Node) == 4 && offsetof(Ident, NamePos) == 4);
// These sizes are pinned because such nodes are the most numerous in a tree, and any field added
// to them grows every instance; a change to these types must keep the assertions true or adjust
// them knowingly.
static_assert(sizeof(Ident) == 32 && sizeof(BasicLit) == 32 && sizeof(Object) == 40);
// One description per node kind: adding a NodeKind without a D(...) entry here, or the other way
// round, fails to compile.
static_assert(sizeof(kDescs) / sizeof(NodeDesc) == static_cast<size_t>(NodeKind::kCount));

}  // namespace

// k must be a real node kind below kCount; the result is a reference into the constant table,
// valid for the life of the process.
const NodeDesc& describe(NodeKind k) { return kDescs[static_cast<size_t>(k)]; }

// Returns the lowercase name that Go's ast package gives each object kind; k must be one of its
// seven values.
std::string_view objkind_string(ObjKind k) {
  // Indexed by the ObjKind value, so the order must match the enumerators, from bad through label.
  static constexpr std::string_view kNames[] = {"bad", "package", "const", "type", "var", "func", "label"};
  return kNames[static_cast<size_t>(k)];
}

}  // namespace gosyntax
