// The parser's internals, shared by the files that implement its parts:
// parser.cc (tokens, errors, declarations), parser_types.cc,
// parser_expr.cc and parser_stmt.cc.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "gosyntax/parser.h"
#include "gosyntax/scanner.h"

namespace gosyntax::parsing {

// Limit for nest_lev_, checked by inc_nest. Going past it reports one error at the current token
// and then throws Bailout to stop the parse.
constexpr int kMaxNestLev = 100000;

// Thrown to end parsing early (too many errors, too deep).
struct Bailout {};

using T = Token;

// A set of tokens, for the synchronisation points of error recovery.
struct TokenSet {
  // Two 64-bit words hold tokens whose numeric value is below 128. A token t is bit t % 64 of word
  // t / 64, so a token with value 70 is bit 6 of bits[1].
  uint64_t bits[2] = {0, 0};
  // Builds the set at compile time by OR-ing in one bit per listed token. A token listed twice
  // sets the same bit again, so duplicates are harmless.
  constexpr TokenSet(std::initializer_list<Token> ts) {
    for (Token t : ts) bits[static_cast<int>(t) / 64] |= uint64_t{1} << (static_cast<int>(t) % 64);
  }
  // Reads back the same word and bit that the constructor sets, giving 1 for members and 0 for
  // everything else.
  bool has(Token t) const { return bits[static_cast<int>(t) / 64] >> (static_cast<int>(t) % 64) & 1; }
};

// Statement keywords used as a synchronisation set. parse_stmt's error path skips ahead to one of
// them, and parse_stmt passes the set to parse_decl.
inline const TokenSet kStmtStart = {T::BREAK, T::CONST,  T::CONTINUE, T::DEFER,  T::FALLTHROUGH,
                                    T::FOR,   T::GO,     T::GOTO,     T::IF,     T::RETURN,
                                    T::SELECT, T::SWITCH, T::TYPE,    T::VAR};
inline const TokenSet kDeclStart = {T::CONST, T::TYPE, T::VAR};
inline const TokenSet kExprEnd = {T::COMMA, T::COLON, T::SEMICOLON, T::RPAREN, T::RBRACK, T::RBRACE};

// Picks what parse_simple_stmt accepts beyond a plain simple statement. kLabelOk lets "ident :"
// become a labeled statement. kRangeOk lets "=" or ":=" be followed by "range".
enum SimpleMode { kBasic, kLabelOk, kRangeOk };

class Parser {
 public:
  // base_errors_ records how many errors the shared list already holds, so has_errors counts only
  // this parse. The parse mode is translated into scanner flags. next() loads the first token, so
  // tok_, pos_ and lit_ are valid before parse_file is called.
  Parser(SourceFile* file, std::string_view src, unsigned mode, Arena& arena, ErrorList& errors)
      : file_(file), errors_(errors), arena_(arena), mode_(mode) {
    base_errors_ = errors.size();
    scanner_.init(file, src, &errors,
                  ((mode & ParseComments) ? unsigned{Scanner::ScanComments} : 0u) |
                      ((mode & CopyTexts) ? unsigned{Scanner::CopyTexts} : 0u),
                  &arena);
    scratch_.reserve(256);
    next();
  }

  File* parse_file();

 private:
  // ---- Tokens, comments and errors ----
  void next0() { tok_ = scanner_.scan(&pos_, &lit_); }
  void next();
  int line_of(Pos p) const { return file_->position(p).Line; }
  CommentGroup* consume_comment_group(int n, int* endline);

  void error(Pos pos, std::string msg);
  [[gnu::noinline]] void error_expected(Pos pos, const char* what);
  Pos expect(Token tok);
  Pos expect2(Token tok);
  Pos expect_closing(Token tok, const char* context);
  void expect_semi();
  bool at_comma(const char* context, Token follow);
  void advance(const TokenSet& to);
  // Clamps a position into [base, base + size] of the file and maps anything outside that range to
  // the file's end. It is applied to node_end results used as error positions, which can fall
  // outside the file for partly built nodes.
  Pos safe_pos(Pos p) const {
    if (p < file_->base() || p > file_->base() + file_->size()) return file_->base() + file_->size();
    return p;
  }

  // The level is raised before the check, so a throw leaves it raised. NestGuard and NestSteps
  // destructors give the level back while Bailout unwinds the stack.
  void inc_nest() {
    if (++nest_lev_ > kMaxNestLev) {
      error(pos_, "exceeded max nesting depth");
      throw Bailout{};
    }
  }
  // Scoped guard: entering a scope costs one nesting level, and leaving it by return or exception
  // gives that level back.
  struct NestGuard {
    Parser* p;
    explicit NestGuard(Parser* p) : p(p) { p->inc_nest(); }
    ~NestGuard() { p->nest_lev_--; }
  };
  /// For loops whose every step nests the result one level deeper: the
  /// levels are given back when the loop is left, however it is left.
  struct NestSteps {
    Parser* p;
    int n = 0;
    explicit NestSteps(Parser* p) : p(p) {}
    ~NestSteps() { p->nest_lev_ -= n; }
    // Each call adds one level and counts it in n, so the destructor can subtract exactly the
    // number of levels taken.
    void step() {
      ++n;
      p->inc_nest();
    }
  };

  // ---- Lists ----
  size_t mark() const { return scratch_.size(); }
  // scratch_ is one stack shared by all list builders. A builder takes mark(), pushes its
  // elements, then calls finish(m). Nested lists stay separate only if each finish happens before
  // the enclosing list's finish, in last-in, first-out order.
  void push(Node* n) { scratch_.push_back(n); }
  template <class E>
  List<E> finish(size_t m) {
    List<E> l;
    size_t n = scratch_.size() - m;
    // An empty range yields a default List with nonnil left false and allocates nothing. scratch_
    // already has size m here.
    if (n == 0) return l;
    l.data = arena_.array<Node*>(n);
    for (size_t i = 0; i < n; i++) l.data[i] = scratch_[m + i];
    l.len = static_cast<int32_t>(n);
    l.nonnil = true;
    scratch_.resize(m);
    return l;
  }
  template <class E>
  List<E> single(Node* x) {
    List<E> l;
    l.data = arena_.array<Node*>(1);
    l.data[0] = x;
    l.len = 1;
    l.nonnil = true;
    return l;
  }

  // Sets l to a copy of v unless v is empty.
  template <class E>
  void copy_list(List<E>& l, const std::vector<Node*>& v) {
    // An empty vector leaves l exactly as it was, including its nonnil flag.
    if (v.empty()) return;
    l.data = arena_.array<Node*>(v.size());
    for (size_t i = 0; i < v.size(); i++) l.data[i] = v[i];
    l.len = static_cast<int32_t>(v.size());
    l.nonnil = true;
  }

  // ---- Nodes ----
  Ident* new_ident(Pos pos, std::string_view name) {
    Ident* id = arena_.make<Ident>();
    id->NamePos = pos;
    id->Name = name;
    return id;
  }
  BadExpr* bad_expr(Pos from, Pos to) {
    BadExpr* b = arena_.make<BadExpr>();
    b->From = from;
    b->To = to;
    return b;
  }
  BadStmt* bad_stmt(Pos from, Pos to) {
    BadStmt* b = arena_.make<BadStmt>();
    b->From = from;
    b->To = to;
    return b;
  }

  // The expression inside any parentheses. Remembers the last answer so
  // that deeply nested parentheses cost linear time, not quadratic.
  Node* unparen(Node* x) {
    while (x->kind == NodeKind::ParenExpr) {
      if (x == paren_memo_) return paren_memo_inner_;
      x = static_cast<ParenExpr*>(x)->X;
    }
    return x;
  }

  // ---- Identifiers and expression lists ----
  Ident* parse_ident();
  List<Ident> parse_ident_list();
  List<Expr> parse_expr_list();
  List<Expr> parse_list(bool in_rhs);

  // ---- Types ----
  bool has_errors() const { return errors_.size() != base_errors_; }
  Node* pack_index_expr(Node* x, Pos lbrack, size_t m, Pos rbrack);
  void push_type_args();
  Node* parse_type_instance(Node* typ);
  // A type name, followed by type arguments when a '[' comes next.
  Node* parse_qualified_ident(Ident* ident) {
    Node* typ = parse_type_name(ident);
    if (tok_ == Token::LBRACK) typ = parse_type_instance(typ);
    return typ;
  }
  Node* parse_type();
  /// A type, or a BadExpr after reporting that `expected` was expected.
  Node* type_or_bad(const char* expected);
  Node* parse_type_name(Ident* ident);
  ArrayType* parse_array_type(Pos lbrack, Node* len);
  Node* parse_array_field_or_type_instance(Ident* name, Ident** name_out);
  Field* parse_field_decl();
  StructType* parse_struct_type();
  StarExpr* parse_pointer_type();
  Ellipsis* parse_dots_type();
  void parse_param_decl(Ident* name, bool type_sets_ok, Ident** name_out, Node** typ_out);
  List<Field> parse_parameter_list(Ident* name0, Node* typ0, Token closing);
  FieldList* parse_parameters(FieldList** tparams);
  FieldList* parse_result();
  FuncType* parse_func_type();
  Field* parse_method_spec();
  Node* embedded_elem(Node* x);
  Node* embedded_term();
  InterfaceType* parse_interface_type();
  MapType* parse_map_type();
  ChanType* parse_chan_type();
  Node* try_ident_or_type();

  // ---- Blocks ----
  List<Stmt> parse_stmt_list();
  BlockStmt* parse_body();
  BlockStmt* parse_block_stmt();

  // ---- Expressions ----
  Node* parse_func_type_or_lit();
  Node* parse_operand();
  Node* parse_index_or_slice(Node* x);
  CallExpr* parse_call_or_conversion(Node* fun);
  Node* parse_value();
  Node* parse_element();
  Node* parse_literal_value(Node* type);
  Node* check_expr(Node* x);
  Node* check_expr_or_type(Node* x);
  Node* parse_primary_expr(Node* x);
  Node* parse_unary_expr();
  Node* parse_binary_expr(Node* x, int prec1, bool check);
  // Starts one level above the lowest precedence, so every binary operator is accepted, and asks
  // for the result to be checked.
  Node* parse_expr() { return parse_binary_expr(nullptr, kLowestPrec + 1, true); }
  Node* parse_rhs();
  Node* parse_rhs_or_type();

  // ---- Statements ----
  Node* parse_simple_stmt(SimpleMode mode, bool* is_range);
  CallExpr* parse_call_expr(const char* call_type);
  Node* parse_go_stmt();
  Node* parse_defer_stmt();
  ReturnStmt* parse_return_stmt();
  BranchStmt* parse_branch_stmt(Token tok);
  Node* make_expr(Node* s, const char* want);
  // Reports every left-hand operand of ":=" that is not an identifier, not only the first one, and
  // keeps the statement.
  void check_assign_stmt(AssignStmt* as) {
    for (int32_t i = 0; i < as->Lhs.len; i++)
      if (as->Lhs.data[i]->kind != NodeKind::Ident)
        error_expected(node_pos(as->Lhs.data[i]), "identifier on left side of :=");
  }
  void parse_if_header(Node** init, Node** cond);
  IfStmt* parse_if_stmt();
  CaseClause* parse_case_clause(bool type_switch);
  bool is_type_switch_guard(Node* s);
  Node* parse_switch_stmt();
  CommClause* parse_comm_clause();
  SelectStmt* parse_select_stmt();
  Node* parse_for_stmt();
  Node* parse_stmt();

  // ---- Declarations ----
  using SpecFn = Node* (Parser::*)(CommentGroup* doc, Token keyword, int iota);
  Node* parse_import_spec(CommentGroup* doc, Token keyword, int iota);
  Node* parse_value_spec(CommentGroup* doc, Token keyword, int iota);
  Node* parse_type_spec(CommentGroup* doc, Token keyword, int iota);
  Ident* extract_name(Node* x, bool force, Node** typ);
  void parse_generic_type(TypeSpec* spec, Pos lbrack, Ident* name0, Node* typ0);
  GenDecl* parse_gen_decl(Token keyword, SpecFn f);
  FuncDecl* parse_func_decl();
  Node* parse_decl(const TokenSet& sync);

  SourceFile* file_;
  ErrorList& errors_;
  Arena& arena_;
  unsigned mode_;
  size_t base_errors_ = 0;
  Scanner scanner_;

  std::vector<Node*> comments_;
  CommentGroup* lead_comment_ = nullptr;
  CommentGroup* line_comment_ = nullptr;

  Pos pos_ = NoPos;
  Token tok_ = Token::ILLEGAL;
  std::string_view lit_;

  Pos sync_pos_ = NoPos;
  int sync_cnt_ = 0;

  // The if, switch and for headers set this to -1 while parsing their clauses and restore the
  // previous value afterwards.
  int expr_lev_ = 0;
  bool func_lits_ = false;  // a function literal was made
  bool in_rhs_ = false;
  int nest_lev_ = 0;
  int lit_nest_ = 0;

  std::vector<Node*> imports_;
  // The shared stack behind mark, push and finish. Its space is reserved up front in the
  // constructor.
  HugeVector<Node*> scratch_;
  // The memo pair that unparen consults. paren_memo_inner_ is returned whenever the walk meets
  // paren_memo_.
  Node* paren_memo_ = nullptr;
  Node* paren_memo_inner_ = nullptr;
};

}  // namespace gosyntax::parsing
