// Recursive-descent parser with one token of lookahead. Error recovery and
// the wording of every error follow Go's own parser, so that the first error
// and the number of errors of a malformed file agree with the Go toolchain.
#include "gosyntax/parser.h"

#include <string>
#include <vector>

#include "gosyntax/resolver.h"
#include "gosyntax/scanner.h"
#include "gosyntax/unicode.h"

namespace gosyntax {

namespace {

constexpr int kMaxNestLev = 100000;

// Thrown to end parsing early (too many errors, too deep).
struct Bailout {};

using T = Token;

// A set of tokens, for the synchronisation points of error recovery.
struct TokenSet {
  uint64_t bits[2] = {0, 0};
  constexpr TokenSet(std::initializer_list<Token> ts) {
    for (Token t : ts) bits[static_cast<int>(t) / 64] |= uint64_t{1} << (static_cast<int>(t) % 64);
  }
  bool has(Token t) const { return bits[static_cast<int>(t) / 64] >> (static_cast<int>(t) % 64) & 1; }
};

const TokenSet kStmtStart = {T::BREAK, T::CONST, T::CONTINUE, T::DEFER, T::FALLTHROUGH,
                             T::FOR,   T::GO,    T::GOTO,     T::IF,    T::RETURN,
                             T::SELECT, T::SWITCH, T::TYPE,   T::VAR};
const TokenSet kDeclStart = {T::CONST, T::TYPE, T::VAR};
const TokenSet kExprEnd = {T::COMMA, T::COLON, T::SEMICOLON, T::RPAREN, T::RBRACK, T::RBRACE};

enum SimpleMode { kBasic, kLabelOk, kRangeOk };

// Go's strconv.Unquote for a string literal; false when it does not unquote.
bool unquote(std::string_view lit, std::string* out) {
  out->clear();
  if (lit.size() < 2) return false;
  if (lit.front() == '`') {
    if (lit.back() != '`') return false;
    std::string_view body = lit.substr(1, lit.size() - 2);
    if (body.find('`') != std::string_view::npos) return false;
    for (char c : body)
      if (c != '\r') out->push_back(c);
    return true;
  }
  if (lit.front() != '"' || lit.back() != '"') return false;
  std::string_view s = lit.substr(1, lit.size() - 2);
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == '"' || c == '\n') return false;
    if (c != '\\') {
      out->push_back(c);
      i++;
      continue;
    }
    if (++i >= s.size()) return false;
    char e = s[i++];
    switch (e) {
      case 'a': out->push_back('\a'); break;
      case 'b': out->push_back('\b'); break;
      case 'f': out->push_back('\f'); break;
      case 'n': out->push_back('\n'); break;
      case 'r': out->push_back('\r'); break;
      case 't': out->push_back('\t'); break;
      case 'v': out->push_back('\v'); break;
      case '\\': out->push_back('\\'); break;
      case '"': out->push_back('"'); break;
      case 'x': case 'u': case 'U': {
        int n = e == 'x' ? 2 : e == 'u' ? 4 : 8;
        if (i + static_cast<size_t>(n) > s.size()) return false;
        uint32_t v = 0;
        for (int k = 0; k < n; k++) {
          int h = hex(s[i + static_cast<size_t>(k)]);
          if (h < 0) return false;
          v = v << 4 | static_cast<uint32_t>(h);
        }
        i += static_cast<size_t>(n);
        if (e == 'x') {
          out->push_back(static_cast<char>(v));
          break;
        }
        if (v > 0x10FFFF || (v >= 0xD800 && v < 0xE000)) return false;
        if (v < 0x80) {
          out->push_back(static_cast<char>(v));
        } else if (v < 0x800) {
          out->push_back(static_cast<char>(0xC0 | v >> 6));
          out->push_back(static_cast<char>(0x80 | (v & 0x3F)));
        } else if (v < 0x10000) {
          out->push_back(static_cast<char>(0xE0 | v >> 12));
          out->push_back(static_cast<char>(0x80 | (v >> 6 & 0x3F)));
          out->push_back(static_cast<char>(0x80 | (v & 0x3F)));
        } else {
          out->push_back(static_cast<char>(0xF0 | v >> 18));
          out->push_back(static_cast<char>(0x80 | (v >> 12 & 0x3F)));
          out->push_back(static_cast<char>(0x80 | (v >> 6 & 0x3F)));
          out->push_back(static_cast<char>(0x80 | (v & 0x3F)));
        }
        break;
      }
      default: {
        if (e < '0' || e > '7' || i + 2 > s.size()) return false;
        uint32_t v = static_cast<uint32_t>(e - '0');
        for (int k = 0; k < 2; k++) {
          char d = s[i++];
          if (d < '0' || d > '7') return false;
          v = v << 3 | static_cast<uint32_t>(d - '0');
        }
        if (v > 255) return false;
        out->push_back(static_cast<char>(v));
      }
    }
  }
  return true;
}

// An import path is a non-empty string of graphic characters without
// spaces and without a few punctuation characters.
bool valid_import_path(std::string_view lit) {
  std::string s;
  if (!unquote(lit, &s)) return false;
  static constexpr std::string_view kIllegal = "!\"#$%&'()*,:;<=>?[\\]^{|}`";
  std::string_view rest = s;
  while (!rest.empty()) {
    auto [r, n] = decode_rune(rest);
    rest.remove_prefix(static_cast<size_t>(n));
    if (r == 0xFFFD || r == ' ' || !is_print(r)) return false;
    if (r < 0x80 && kIllegal.find(static_cast<char>(r)) != std::string_view::npos) return false;
  }
  return !s.empty();
}

class Parser {
 public:
  Parser(SourceFile* file, std::string_view src, unsigned mode, Arena& arena, ErrorList& errors)
      : file_(file), errors_(errors), arena_(arena), mode_(mode) {
    base_errors_ = errors.size();
    scanner_.init(file, src, &errors, (mode & ParseComments) ? unsigned{Scanner::ScanComments} : 0u, &arena);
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
  Pos safe_pos(Pos p) const {
    if (p < file_->base() || p > file_->base() + file_->size()) return file_->base() + file_->size();
    return p;
  }

  void inc_nest() {
    if (++nest_lev_ > kMaxNestLev) {
      error(pos_, "exceeded max nesting depth");
      throw Bailout{};
    }
  }
  struct NestGuard {
    Parser* p;
    explicit NestGuard(Parser* p) : p(p) { p->inc_nest(); }
    ~NestGuard() { p->nest_lev_--; }
  };

  // ---- Lists ----
  size_t mark() const { return scratch_.size(); }
  void push(Node* n) { scratch_.push_back(n); }
  template <class E>
  List<E> finish(size_t m) {
    List<E> l;
    size_t n = scratch_.size() - m;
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
  // Syntax that needs type parameters is an error of its own only while the
  // file has no other error. After an error it is parsed the way Go's own
  // parser (which knows type parameters) parses it, so that the recovery
  // from the first error stays in step with Go's.
  bool has_errors() const { return errors_.size() != base_errors_; }
  Node* parse_type_instance(Node* typ);
  Node* parse_qualified_ident(Ident* ident) {
    Node* typ = parse_type_name(ident);
    if (tok_ == Token::LBRACK && has_errors()) typ = parse_type_instance(typ);
    return typ;
  }
  Node* parse_type();
  Node* parse_type_name(Ident* ident);
  ArrayType* parse_array_type(Pos lbrack);
  Node* parse_array_field(Ident* name, Ident** name_out);
  Field* parse_field_decl();
  StructType* parse_struct_type();
  StarExpr* parse_pointer_type();
  Ellipsis* parse_dots_type();
  void parse_param_decl(Ident* name, Ident** name_out, Node** typ_out);
  List<Field> parse_parameter_list(Token closing = Token::RPAREN);
  bool skip_type_params();
  FieldList* parse_parameters();
  FieldList* parse_result();
  FuncType* parse_func_type();
  Field* parse_method_spec();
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
  Node* parse_binary_expr(Node* x, int prec1);
  Node* parse_expr() { return parse_binary_expr(nullptr, kLowestPrec + 1); }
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

  int expr_lev_ = 0;
  bool in_rhs_ = false;
  int nest_lev_ = 0;
  int lit_nest_ = 0;

  std::vector<Node*> imports_;
  std::vector<Node*> scratch_;
  Node* paren_memo_ = nullptr;
  Node* paren_memo_inner_ = nullptr;
};

// ---------------------------------------------------------------------------
// Tokens, comments and errors

CommentGroup* Parser::consume_comment_group(int n, int* endline) {
  size_t m = mark();
  *endline = line_of(pos_);
  while (tok_ == Token::COMMENT && line_of(pos_) <= *endline + n) {
    // A /*-style comment may end on a later line than it starts.
    int end = line_of(pos_);
    if (lit_.size() > 1 && lit_[1] == '*') {
      for (char c : lit_)
        if (c == '\n') end++;
    }
    *endline = end;
    Comment* c = arena_.make<Comment>();
    c->Slash = pos_;
    c->Text = lit_;
    push(c);
    next0();
  }
  CommentGroup* g = arena_.make<CommentGroup>();
  g->List_ = finish<Comment>(m);
  comments_.push_back(g);
  return g;
}

void Parser::next() {
  lead_comment_ = nullptr;
  line_comment_ = nullptr;
  Pos prev = pos_;
  next0();
  if (tok_ != Token::COMMENT) return;
  CommentGroup* comment = nullptr;
  int endline = 0;
  if (line_of(pos_) == line_of(prev)) {
    // On the line of the previous token: not a lead comment, maybe a line comment.
    comment = consume_comment_group(0, &endline);
    if (line_of(pos_) != endline || tok_ == Token::EOF_) line_comment_ = comment;
  }
  endline = -1;
  while (tok_ == Token::COMMENT) comment = consume_comment_group(1, &endline);
  if (endline + 1 == line_of(pos_)) lead_comment_ = comment;
}

void Parser::error(Pos pos, std::string msg) {
  Position epos = file_->position(pos);
  if (!(mode_ & AllErrors)) {
    size_t n = errors_.size() - base_errors_;
    if (n > 0 && errors_.list.back().pos.Line == epos.Line) return;  // likely spurious
    if (n > 10) throw Bailout{};
  }
  errors_.add(epos, std::move(msg));
}

void Parser::error_expected(Pos pos, const char* what) {
  std::string msg = "expected ";
  msg += what;
  if (pos == pos_) {
    if (tok_ == Token::SEMICOLON && lit_ == "\n") {
      msg += ", found newline";
    } else if (is_literal(tok_)) {
      msg += ", found ";
      msg += lit_;
    } else {
      msg += ", found '";
      msg += token_string(tok_);
      msg += "'";
    }
  }
  error(pos, std::move(msg));
}

[[gnu::noinline]] static std::string quoted_token(Token tok) {
  std::string s = "'";
  s += token_string(tok);
  s += "'";
  return s;
}

Pos Parser::expect(Token tok) {
  Pos pos = pos_;
  if (tok_ != tok) error_expected(pos, quoted_token(tok).c_str());
  next();
  return pos;
}

Pos Parser::expect2(Token tok) {
  Pos pos = NoPos;
  if (tok_ == tok) {
    pos = pos_;
  } else {
    error_expected(pos_, quoted_token(tok).c_str());
  }
  next();
  return pos;
}

Pos Parser::expect_closing(Token tok, const char* context) {
  if (tok_ != tok && tok_ == Token::SEMICOLON && lit_ == "\n") {
    error(pos_, std::string("missing ',' before newline in ") + context);
    next();
  }
  return expect(tok);
}

void Parser::expect_semi() {
  // A semicolon may be omitted before a closing ")" or "}".
  if (tok_ == Token::RPAREN || tok_ == Token::RBRACE) return;
  switch (tok_) {
    case Token::COMMA:
      // Permit a ',' instead of a ';' but complain.
      error_expected(pos_, "';'");
      [[fallthrough]];
    case Token::SEMICOLON:
      next();
      break;
    default:
      error_expected(pos_, "';'");
      advance(kStmtStart);
  }
}

bool Parser::at_comma(const char* context, Token follow) {
  if (tok_ == Token::COMMA) return true;
  if (tok_ != follow) {
    std::string msg = "missing ','";
    if (tok_ == Token::SEMICOLON && lit_ == "\n") msg += " before newline";
    msg += " in ";
    msg += context;
    error(pos_, std::move(msg));
    return true;  // "insert" the comma and go on
  }
  return false;
}

void Parser::advance(const TokenSet& to) {
  for (; tok_ != Token::EOF_; next()) {
    if (to.has(tok_)) {
      // Return only after progress since the last sync, or fewer than 10
      // calls without progress; otherwise skip a token so that the parser
      // cannot loop forever.
      if (pos_ == sync_pos_ && sync_cnt_ < 10) {
        sync_cnt_++;
        return;
      }
      if (pos_ > sync_pos_) {
        sync_pos_ = pos_;
        sync_cnt_ = 0;
        return;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Identifiers

Ident* Parser::parse_ident() {
  Pos pos = pos_;
  std::string_view name = "_";
  if (tok_ == Token::IDENT) {
    name = lit_;
    next();
  } else {
    expect(Token::IDENT);
  }
  return new_ident(pos, name);
}

// IdentifierList = identifier { "," identifier } .
List<Ident> Parser::parse_ident_list() {
  size_t m = mark();
  push(parse_ident());
  while (tok_ == Token::COMMA) {
    next();
    push(parse_ident());
  }
  return finish<Ident>(m);
}

// ExpressionList = Expression { "," Expression } .
List<Expr> Parser::parse_expr_list() {
  size_t m = mark();
  push(check_expr(parse_expr()));
  while (tok_ == Token::COMMA) {
    next();
    push(check_expr(parse_expr()));
  }
  return finish<Expr>(m);
}

List<Expr> Parser::parse_list(bool in_rhs) {
  bool old = in_rhs_;
  in_rhs_ = in_rhs;
  List<Expr> list = parse_expr_list();
  in_rhs_ = old;
  return list;
}

// ---------------------------------------------------------------------------
// Types

Node* Parser::parse_type() {
  Node* typ = try_ident_or_type();
  if (typ == nullptr) {
    Pos pos = pos_;
    error_expected(pos, "type");
    advance(kExprEnd);
    return bad_expr(pos, pos_);
  }
  return typ;
}

// TypeName = identifier | PackageName "." identifier .
Node* Parser::parse_type_name(Ident* ident) {
  if (ident == nullptr) ident = parse_ident();
  if (tok_ == Token::PERIOD) {
    next();
    SelectorExpr* s = arena_.make<SelectorExpr>();
    s->X = ident;
    s->Sel = parse_ident();
    return s;
  }
  return ident;
}

// TypeArgs = "[" TypeList [ "," ] "]" .  (parsed only for error recovery)
Node* Parser::parse_type_instance(Node* typ) {
  Pos opening = expect(Token::LBRACK);
  expr_lev_++;
  Node* first = nullptr;
  while (tok_ != Token::RBRACK && tok_ != Token::EOF_) {
    Node* t = parse_type();
    if (first == nullptr) first = t;
    if (!at_comma("type argument list", Token::RBRACK)) break;
    next();
  }
  expr_lev_--;
  Pos closing = expect_closing(Token::RBRACK, "type argument list");
  IndexExpr* ie = arena_.make<IndexExpr>();
  ie->X = typ;
  ie->Lbrack = opening;
  ie->Rbrack = closing;
  if (first == nullptr) {
    error_expected(closing, "type argument list");
    first = bad_expr(opening + 1, closing);
  }
  ie->Index = first;
  return ie;
}

// ArrayType = "[" [ ArrayLength | "..." ] "]" ElementType .   ("[" already consumed)
ArrayType* Parser::parse_array_type(Pos lbrack) {
  Node* len = nullptr;
  expr_lev_++;
  // Always permit "..." for more tolerant parsing.
  if (tok_ == Token::ELLIPSIS) {
    Ellipsis* e = arena_.make<Ellipsis>();
    e->Ellipsis_ = pos_;
    len = e;
    next();
  } else if (tok_ != Token::RBRACK) {
    len = parse_rhs();
  }
  expr_lev_--;
  if (tok_ == Token::COMMA) {
    // Accept for better recovery but complain.
    error(pos_, "unexpected comma; expecting ]");
    next();
  }
  expect(Token::RBRACK);
  ArrayType* a = arena_.make<ArrayType>();
  a->Lbrack = lbrack;
  a->Len = len;
  a->Elt = parse_type();
  return a;
}

// A field or parameter "name [" ...: an array or slice type follows the name.
Node* Parser::parse_array_field(Ident* name, Ident** name_out) {
  *name_out = name;
  Pos lbrack = expect(Token::LBRACK);
  Pos comma = NoPos;
  Node* len = nullptr;
  int nargs = 0;
  if (tok_ != Token::RBRACK) {
    expr_lev_++;
    len = parse_rhs_or_type();
    nargs = 1;
    while (tok_ == Token::COMMA) {
      if (comma == NoPos) comma = pos_;
      next();
      if (tok_ == Token::RBRACK) break;
      parse_rhs_or_type();
      nargs++;
    }
    expr_lev_--;
  }
  Pos rbrack = expect(Token::RBRACK);
  ArrayType* a = arena_.make<ArrayType>();
  a->Lbrack = lbrack;
  if (nargs == 0) {
    a->Elt = parse_type();
    return a;
  }
  if (nargs == 1) {
    Node* elt = try_ident_or_type();
    if (elt != nullptr) {
      if (comma != NoPos) error(comma, "unexpected comma; expecting ]");
      a->Len = len;
      a->Elt = elt;
      return a;
    }
  }
  // name[P] or name[P1, P2]: a type instance, which needs type parameters.
  // Reported when it is the first error; after an error it is most likely
  // debris of that one, passed over as Go's own recovery passes over it.
  if (errors_.size() == base_errors_) {
    if (comma != NoPos) {
      error(comma, "unexpected comma; expecting ]");
    } else {
      error_expected(pos_, "type");
    }
  }
  *name_out = nullptr;
  return bad_expr(node_pos(name), rbrack + 1);
}

// FieldDecl = (IdentifierList Type | EmbeddedField) [ Tag ] .
Field* Parser::parse_field_decl() {
  CommentGroup* doc = lead_comment_;
  Field* f = arena_.make<Field>();
  f->Doc = doc;
  switch (tok_) {
    case Token::IDENT: {
      Ident* name = parse_ident();
      if (tok_ == Token::PERIOD || tok_ == Token::STRING || tok_ == Token::SEMICOLON ||
          tok_ == Token::RBRACE) {
        // Embedded type.
        f->Type = name;
        if (tok_ == Token::PERIOD) f->Type = parse_qualified_ident(name);
      } else {
        size_t m = mark();
        push(name);
        int n = 1;
        while (tok_ == Token::COMMA) {
          next();
          push(parse_ident());
          n++;
        }
        f->Names = finish<Ident>(m);
        if (n == 1 && tok_ == Token::LBRACK) {
          Ident* out;
          f->Type = parse_array_field(name, &out);
          if (out == nullptr) f->Names = {};
        } else {
          f->Type = parse_type();
        }
      }
      break;
    }
    case Token::MUL:
    case Token::LPAREN:
      // An embedded pointer type, or a parenthesized one (which the type
      // checker rejects).
      f->Type = parse_type();
      break;
    default: {
      Pos pos = pos_;
      error_expected(pos, "field name or embedded type");
      advance(kExprEnd);
      f->Type = bad_expr(pos, pos_);
    }
  }
  if (tok_ == Token::STRING) {
    BasicLit* tag = arena_.make<BasicLit>();
    tag->ValuePos = pos_;
    tag->Kind = tok_;
    tag->Value = lit_;
    f->Tag = tag;
    next();
  }
  expect_semi();
  f->Comment_ = line_comment_;
  return f;
}

// StructType = "struct" "{" { FieldDecl ";" } "}" .
StructType* Parser::parse_struct_type() {
  StructType* st = arena_.make<StructType>();
  st->Struct = expect(Token::STRUCT);
  FieldList* fl = arena_.make<FieldList>();
  fl->Opening = expect(Token::LBRACE);
  size_t m = mark();
  // A field cannot start with '(' but accept it for better errors.
  while (tok_ == Token::IDENT || tok_ == Token::MUL || tok_ == Token::LPAREN) push(parse_field_decl());
  fl->List_ = finish<Field>(m);
  fl->Closing = expect(Token::RBRACE);
  st->Fields = fl;
  return st;
}

// PointerType = "*" BaseType .
StarExpr* Parser::parse_pointer_type() {
  StarExpr* s = arena_.make<StarExpr>();
  s->Star = expect(Token::MUL);
  s->X = parse_type();
  return s;
}

Ellipsis* Parser::parse_dots_type() {
  Ellipsis* e = arena_.make<Ellipsis>();
  e->Ellipsis_ = expect(Token::ELLIPSIS);
  e->Elt = parse_type();
  return e;
}

// ParameterDecl = [ IdentifierList ] [ "..." ] Type .  (one name or one type at a time)
void Parser::parse_param_decl(Ident* name, Ident** name_out, Node** typ_out) {
  *name_out = nullptr;
  *typ_out = nullptr;
  switch (tok_) {
    case Token::IDENT: {
      Ident* n = parse_ident();
      *name_out = n;
      switch (tok_) {
        case Token::IDENT:
        case Token::MUL:
        case Token::ARROW:
        case Token::FUNC:
        case Token::CHAN:
        case Token::MAP:
        case Token::STRUCT:
        case Token::INTERFACE:
        case Token::LPAREN:
          *typ_out = parse_type();
          break;
        case Token::LBRACK:
          *typ_out = parse_array_field(n, name_out);
          break;
        case Token::ELLIPSIS:
          *typ_out = parse_dots_type();
          break;
        case Token::PERIOD:
          *typ_out = parse_qualified_ident(n);
          *name_out = nullptr;
          break;
        default:
          break;
      }
      break;
    }
    case Token::MUL:
    case Token::ARROW:
    case Token::FUNC:
    case Token::LBRACK:
    case Token::CHAN:
    case Token::MAP:
    case Token::STRUCT:
    case Token::INTERFACE:
    case Token::LPAREN:
      *typ_out = parse_type();
      break;
    case Token::ELLIPSIS:
      *typ_out = parse_dots_type();
      break;
    default:
      error_expected(pos_, "')'");
      advance(kExprEnd);
  }
  (void)name;
}

// ParameterList = ParameterDecl { "," ParameterDecl } .
List<Field> Parser::parse_parameter_list(Token closing) {
  bool tparams = closing == Token::RBRACK;
  Pos pos = pos_;
  // Pairs (name, type) on the scratch stack.
  size_t m = mark();
  int named = 0;
  int count = 0;
  while (tok_ != closing && tok_ != Token::EOF_) {
    Ident* name;
    Node* typ;
    parse_param_decl(nullptr, &name, &typ);
    if (name != nullptr || typ != nullptr) {
      push(name);
      push(typ);
      count++;
      if (name != nullptr && typ != nullptr) named++;
    }
    if (!at_comma("parameter list", closing)) break;
    next();
  }
  if (count == 0) {
    scratch_.resize(m);
    return {};
  }
  auto name_at = [&](int i) -> Node*& { return scratch_[m + 2 * static_cast<size_t>(i)]; };
  auto typ_at = [&](int i) -> Node*& { return scratch_[m + 2 * static_cast<size_t>(i) + 1]; };
  if (named == 0) {
    // All unnamed: the names found are type names.
    for (int i = 0; i < count; i++) {
      if (name_at(i) != nullptr) {
        typ_at(i) = name_at(i);
        name_at(i) = nullptr;
      }
    }
    if (tparams) error(pos, "all type parameters must be named");
  } else if (named != count) {
    // Some named: all must be named.
    bool ok = true;
    Node* typ = nullptr;
    Pos missing_name = pos;
    for (int i = count - 1; i >= 0; i--) {
      if (typ_at(i) != nullptr) {
        typ = typ_at(i);
        if (name_at(i) == nullptr) {
          ok = false;
          missing_name = node_pos(typ);
          name_at(i) = new_ident(node_pos(typ), "_");
        }
      } else if (typ != nullptr) {
        typ_at(i) = typ;
      } else {
        // Only a name.
        ok = false;
        missing_name = node_pos(name_at(i));
        typ_at(i) = bad_expr(node_pos(name_at(i)), pos_);
      }
    }
    if (!ok) {
      if (tparams) {
        error(missing_name, "all type parameters must be named");
      } else {
        error(pos, "mixed named and unnamed parameters");
      }
    }
  }
  // Build the fields after the pairs on the scratch stack.
  size_t fm = mark();
  if (named == 0) {
    for (int i = 0; i < count; i++) {
      Field* f = arena_.make<Field>();
      f->Type = typ_at(i);
      push(f);
    }
  } else {
    int i = 0;
    while (i < count) {
      Node* typ = typ_at(i);
      int j = i;
      while (j < count && typ_at(j) == typ) j++;
      Field* f = arena_.make<Field>();
      f->Type = typ;
      Node** names = arena_.array<Node*>(static_cast<size_t>(j - i));
      for (int k = i; k < j; k++) names[k - i] = name_at(k);
      f->Names.data = names;
      f->Names.len = j - i;
      f->Names.nonnil = true;
      push(f);
      i = j;
    }
  }
  List<Field> fields = finish<Field>(fm);
  scratch_.resize(m);
  return fields;
}

// "[" TypeParams "]" after a function's name: needs type parameters, so it
// is only met after an earlier error (see has_errors) and parsed the way Go
// parses it, to stay in step with Go's recovery. The list is dropped.
// Returns whether the list had any parameters.
bool Parser::skip_type_params() {
  next();
  List<Field> list = parse_parameter_list(Token::RBRACK);
  Pos closing = expect(Token::RBRACK);
  if (list.len == 0) error(closing, "empty type parameter list");
  return list.len > 0;
}

// Parameters = "(" [ ParameterList [ "," ] ] ")" .
FieldList* Parser::parse_parameters() {
  FieldList* fl = arena_.make<FieldList>();
  fl->Opening = expect(Token::LPAREN);
  if (tok_ != Token::RPAREN) fl->List_ = parse_parameter_list();
  fl->Closing = expect(Token::RPAREN);
  return fl;
}

// Result = Parameters | Type .
FieldList* Parser::parse_result() {
  if (tok_ == Token::LPAREN) return parse_parameters();
  Node* typ = try_ident_or_type();
  if (typ != nullptr) {
    Field* f = arena_.make<Field>();
    f->Type = typ;
    FieldList* fl = arena_.make<FieldList>();
    fl->List_ = single<Field>(f);
    return fl;
  }
  return nullptr;
}

// FunctionType = "func" Signature .
FuncType* Parser::parse_func_type() {
  FuncType* ft = arena_.make<FuncType>();
  ft->Func = expect(Token::FUNC);
  if (tok_ == Token::LBRACK && has_errors()) {
    Pos opening = pos_;
    if (skip_type_params()) error(opening, "function type must have no type parameters");
  }
  ft->Params = parse_parameters();
  ft->Results = parse_result();
  return ft;
}

// MethodSpec = MethodName Signature | InterfaceTypeName .
Field* Parser::parse_method_spec() {
  Field* f = arena_.make<Field>();
  f->Doc = lead_comment_;
  Node* x = parse_type_name(nullptr);
  if (x->kind == NodeKind::Ident && tok_ == Token::LPAREN) {
    FuncType* ft = arena_.make<FuncType>();
    ft->Params = parse_parameters();
    ft->Results = parse_result();
    f->Names = single<Ident>(x);
    f->Type = ft;
  } else {
    f->Type = x;  // embedded interface
  }
  return f;
}

// InterfaceType = "interface" "{" { MethodSpec ";" } "}" .
InterfaceType* Parser::parse_interface_type() {
  InterfaceType* it = arena_.make<InterfaceType>();
  it->Interface = expect(Token::INTERFACE);
  FieldList* fl = arena_.make<FieldList>();
  fl->Opening = expect(Token::LBRACE);
  size_t m = mark();
  for (;;) {
    Field* f;
    if (tok_ == Token::IDENT) {
      f = parse_method_spec();
    } else if (tok_ == Token::TILDE) {
      break;  // type sets belong to constraints, which need type parameters
    } else {
      // Any other type is accepted as an embedded element (and rejected later).
      Node* t = try_ident_or_type();
      if (t == nullptr) break;
      f = arena_.make<Field>();
      f->Type = t;
    }
    expect_semi();
    f->Comment_ = line_comment_;
    push(f);
  }
  fl->List_ = finish<Field>(m);
  fl->Closing = expect(Token::RBRACE);
  it->Methods = fl;
  return it;
}

// MapType = "map" "[" KeyType "]" ElementType .
MapType* Parser::parse_map_type() {
  MapType* mt = arena_.make<MapType>();
  mt->Map = expect(Token::MAP);
  expect(Token::LBRACK);
  mt->Key = parse_type();
  expect(Token::RBRACK);
  mt->Value = parse_type();
  return mt;
}

// ChannelType = ( "chan" | "chan" "<-" | "<-" "chan" ) ElementType .
ChanType* Parser::parse_chan_type() {
  ChanType* ct = arena_.make<ChanType>();
  ct->Begin = pos_;
  ct->Dir = SEND | RECV;
  if (tok_ == Token::CHAN) {
    next();
    if (tok_ == Token::ARROW) {
      ct->Arrow = pos_;
      next();
      ct->Dir = SEND;
    }
  } else {
    ct->Arrow = expect(Token::ARROW);
    expect(Token::CHAN);
    ct->Dir = RECV;
  }
  ct->Value = parse_type();
  return ct;
}

Node* Parser::try_ident_or_type() {
  NestGuard guard(this);
  switch (tok_) {
    case Token::IDENT:
      return parse_qualified_ident(nullptr);
    case Token::LBRACK: {
      Pos lbrack = expect(Token::LBRACK);
      return parse_array_type(lbrack);
    }
    case Token::STRUCT:
      return parse_struct_type();
    case Token::MUL:
      return parse_pointer_type();
    case Token::FUNC:
      return parse_func_type();
    case Token::INTERFACE:
      return parse_interface_type();
    case Token::MAP:
      return parse_map_type();
    case Token::CHAN:
    case Token::ARROW:
      return parse_chan_type();
    case Token::LPAREN: {
      ParenExpr* pe = arena_.make<ParenExpr>();
      pe->Lparen = pos_;
      next();
      pe->X = parse_type();
      pe->Rparen = expect(Token::RPAREN);
      return pe;
    }
    default:
      return nullptr;
  }
}

// ---------------------------------------------------------------------------
// Blocks

List<Stmt> Parser::parse_stmt_list() {
  size_t m = mark();
  while (tok_ != Token::CASE && tok_ != Token::DEFAULT && tok_ != Token::RBRACE &&
         tok_ != Token::EOF_)
    push(parse_stmt());
  return finish<Stmt>(m);
}

BlockStmt* Parser::parse_body() {
  BlockStmt* b = arena_.make<BlockStmt>();
  b->Lbrace = expect(Token::LBRACE);
  b->List_ = parse_stmt_list();
  b->Rbrace = expect2(Token::RBRACE);
  return b;
}

BlockStmt* Parser::parse_block_stmt() { return parse_body(); }

// ---------------------------------------------------------------------------
// Expressions

// FunctionLit = "func" Signature FunctionBody .
Node* Parser::parse_func_type_or_lit() {
  FuncType* typ = parse_func_type();
  if (tok_ != Token::LBRACE) return typ;  // function type only
  expr_lev_++;
  BlockStmt* body = parse_body();
  expr_lev_--;
  FuncLit* fl = arena_.make<FuncLit>();
  fl->Type = typ;
  fl->Body = body;
  return fl;
}

// Operand = Literal | OperandName | "(" Expression ")" .
Node* Parser::parse_operand() {
  switch (tok_) {
    case Token::IDENT:
      return parse_ident();
    case Token::INT:
    case Token::FLOAT:
    case Token::IMAG:
    case Token::CHAR:
    case Token::STRING: {
      BasicLit* b = arena_.make<BasicLit>();
      b->ValuePos = pos_;
      b->Kind = tok_;
      b->Value = lit_;
      next();
      return b;
    }
    case Token::LPAREN: {
      ParenExpr* pe = arena_.make<ParenExpr>();
      pe->Lparen = pos_;
      next();
      expr_lev_++;
      pe->X = parse_rhs_or_type();  // types may be parenthesized: (some type)
      expr_lev_--;
      pe->Rparen = expect(Token::RPAREN);
      paren_memo_inner_ = unparen(pe);
      paren_memo_ = pe;
      return pe;
    }
    case Token::FUNC:
      return parse_func_type_or_lit();
    default:
      break;
  }
  if (Node* typ = try_ident_or_type()) return typ;  // a composite literal type or a conversion
  Pos pos = pos_;
  error_expected(pos, "operand");
  advance(kStmtStart);
  return bad_expr(pos, pos_);
}

// Index = "[" Expression "]" .  Slice = "[" [ Expression ] ":" [ Expression ] [ ":" Expression ] "]" .
Node* Parser::parse_index_or_slice(Node* x) {
  Pos lbrack = expect(Token::LBRACK);
  if (tok_ == Token::RBRACK) {
    // An empty index: accept for tolerance, but complain.
    error_expected(pos_, "operand");
    Pos rbrack = pos_;
    next();
    IndexExpr* ie = arena_.make<IndexExpr>();
    ie->X = x;
    ie->Lbrack = lbrack;
    ie->Index = bad_expr(rbrack, rbrack);
    ie->Rbrack = rbrack;
    return ie;
  }
  expr_lev_++;
  Node* index[3] = {nullptr, nullptr, nullptr};
  Pos colons[2] = {NoPos, NoPos};
  // An index or a type argument: not necessarily an expression.
  if (tok_ != Token::COLON) index[0] = parse_rhs_or_type();
  Pos first_comma = NoPos;
  if (tok_ == Token::COMMA && has_errors()) {
    // An index list (type arguments): see has_errors().
    first_comma = pos_;
    while (tok_ == Token::COMMA) {
      next();
      if (tok_ != Token::RBRACK && tok_ != Token::EOF_) parse_type();
    }
  }
  int ncolons = 0;
  while (first_comma == NoPos && tok_ == Token::COLON && ncolons < 2) {
    colons[ncolons] = pos_;
    ncolons++;
    next();
    if (tok_ != Token::COLON && tok_ != Token::RBRACK && tok_ != Token::EOF_)
      index[ncolons] = parse_rhs();
  }
  expr_lev_--;
  Pos rbrack = expect(Token::RBRACK);
  if (ncolons > 0) {
    SliceExpr* se = arena_.make<SliceExpr>();
    if (ncolons == 2) {
      se->Slice3 = true;
      if (index[1] == nullptr) {
        error(colons[0], "2nd index required in 3-index slice");
        index[1] = bad_expr(colons[0] + 1, colons[1]);
      }
      if (index[2] == nullptr) {
        error(colons[1], "3rd index required in 3-index slice");
        index[2] = bad_expr(colons[1] + 1, rbrack);
      }
    }
    se->X = x;
    se->Lbrack = lbrack;
    se->Low = index[0];
    se->High = index[1];
    se->Max = index[2];
    se->Rbrack = rbrack;
    return se;
  }
  IndexExpr* ie = arena_.make<IndexExpr>();
  ie->X = x;
  ie->Lbrack = lbrack;
  ie->Index = index[0];
  ie->Rbrack = rbrack;
  return ie;
}

// Arguments = "(" [ ( ExpressionList | Type [ "," ExpressionList ] ) [ "..." ] [ "," ] ] ")" .
CallExpr* Parser::parse_call_or_conversion(Node* fun) {
  CallExpr* call = arena_.make<CallExpr>();
  call->Fun = fun;
  call->Lparen = expect(Token::LPAREN);
  expr_lev_++;
  size_t m = mark();
  while (tok_ != Token::RPAREN && tok_ != Token::EOF_ && call->Ellipsis == NoPos) {
    push(parse_rhs_or_type());  // builtins may take a type: make(T, n)
    if (tok_ == Token::ELLIPSIS) {
      call->Ellipsis = pos_;
      next();
    }
    if (!at_comma("argument list", Token::RPAREN)) break;
    next();
  }
  expr_lev_--;
  call->Args = finish<Expr>(m);
  call->Rparen = expect_closing(Token::RPAREN, "argument list");
  return call;
}

Node* Parser::parse_value() {
  if (tok_ == Token::LBRACE) return parse_literal_value(nullptr);
  return check_expr(parse_expr());
}

// Element = [ Key ":" ] Value .
Node* Parser::parse_element() {
  Node* x = parse_value();
  if (tok_ == Token::COLON) {
    KeyValueExpr* kv = arena_.make<KeyValueExpr>();
    kv->Key = x;
    kv->Colon = pos_;
    next();
    kv->Value = parse_value();
    x = kv;
  }
  return x;
}

// LiteralValue = "{" [ ElementList [ "," ] ] "}" .
Node* Parser::parse_literal_value(Node* type) {
  // Nested literal values do not count towards the nesting limit of
  // expressions, but each level takes stack: bound them as well.
  if (++lit_nest_ > kMaxNestLev) {
    error(pos_, "exceeded max nesting depth");
    throw Bailout{};
  }
  CompositeLit* cl = arena_.make<CompositeLit>();
  cl->Type = type;
  cl->Lbrace = expect(Token::LBRACE);
  expr_lev_++;
  size_t m = mark();
  if (tok_ != Token::RBRACE) {
    while (tok_ != Token::RBRACE && tok_ != Token::EOF_) {
      push(parse_element());
      if (!at_comma("composite literal", Token::RBRACE)) break;
      next();
    }
  }
  expr_lev_--;
  cl->Elts = finish<Expr>(m);
  cl->Rbrace = expect_closing(Token::RBRACE, "composite literal");
  lit_nest_--;
  return cl;
}

// Reports x when it is a type and not an expression.
Node* Parser::check_expr(Node* x) {
  switch (unparen(x)->kind) {
    case NodeKind::BadExpr:
    case NodeKind::Ident:
    case NodeKind::BasicLit:
    case NodeKind::FuncLit:
    case NodeKind::CompositeLit:
    case NodeKind::SelectorExpr:
    case NodeKind::IndexExpr:
    case NodeKind::SliceExpr:
    case NodeKind::TypeAssertExpr:
    case NodeKind::CallExpr:
    case NodeKind::StarExpr:
    case NodeKind::UnaryExpr:
    case NodeKind::BinaryExpr:
      return x;
    default:
      error_expected(node_pos(x), "expression");
      return bad_expr(node_pos(x), safe_pos(node_end(x)));
  }
}

// Reports x when it is a raw type such as [...]T.
Node* Parser::check_expr_or_type(Node* x) {
  Node* t = unparen(x);
  if (t->kind == NodeKind::ArrayType) {
    Node* len = static_cast<ArrayType*>(t)->Len;
    if (len != nullptr && len->kind == NodeKind::Ellipsis) {
      error(node_pos(len), "expected array length, found '...'");
      return bad_expr(node_pos(x), safe_pos(node_end(x)));
    }
  }
  return x;
}

// PrimaryExpr = Operand | Conversion | PrimaryExpr ( Selector | Index | Slice | TypeAssertion | Arguments ) .
Node* Parser::parse_primary_expr(Node* x) {
  if (x == nullptr) x = parse_operand();
  // Each step of the loop nests the result one level deeper.
  int n = 0;
  struct Undo {
    Parser* p;
    int* n;
    ~Undo() { p->nest_lev_ -= *n; }
  } undo{this, &n};
  for (;;) {
    n++;
    inc_nest();
    switch (tok_) {
      case Token::PERIOD: {
        next();
        switch (tok_) {
          case Token::IDENT: {
            x = check_expr_or_type(x);
            SelectorExpr* s = arena_.make<SelectorExpr>();
            s->X = x;
            s->Sel = parse_ident();
            x = s;
            break;
          }
          case Token::LPAREN: {
            x = check_expr(x);
            TypeAssertExpr* ta = arena_.make<TypeAssertExpr>();
            ta->X = x;
            ta->Lparen = expect(Token::LPAREN);
            if (tok_ == Token::TYPE) {
              next();  // type switch: Type stays nil
            } else {
              ta->Type = parse_type();
            }
            ta->Rparen = expect(Token::RPAREN);
            x = ta;
            break;
          }
          default: {
            Pos pos = pos_;
            error_expected(pos, "selector or type assertion");
            if (tok_ != Token::RBRACE) next();  // make progress
            SelectorExpr* s = arena_.make<SelectorExpr>();
            s->X = x;
            s->Sel = new_ident(pos, "_");
            x = s;
          }
        }
        break;
      }
      case Token::LBRACK:
        x = parse_index_or_slice(check_expr(x));
        break;
      case Token::LPAREN:
        x = parse_call_or_conversion(check_expr_or_type(x));
        break;
      case Token::LBRACE: {
        // A composite literal, or the block of a statement?
        Node* t = unparen(x);
        switch (t->kind) {
          case NodeKind::BadExpr:
          case NodeKind::Ident:
          case NodeKind::SelectorExpr:
          case NodeKind::IndexExpr:
            if (expr_lev_ < 0) return x;
            break;
          case NodeKind::ArrayType:
          case NodeKind::StructType:
          case NodeKind::MapType:
            break;
          default:
            return x;
        }
        if (t != x) error(node_pos(t), "cannot parenthesize type in composite literal");
        x = parse_literal_value(x);
        break;
      }
      default:
        return x;
    }
  }
}

// UnaryExpr = PrimaryExpr | unary_op UnaryExpr .
Node* Parser::parse_unary_expr() {
  NestGuard guard(this);
  switch (tok_) {
    case Token::ADD:
    case Token::SUB:
    case Token::NOT:
    case Token::XOR:
    case Token::AND:
    case Token::TILDE: {
      UnaryExpr* u = arena_.make<UnaryExpr>();
      u->OpPos = pos_;
      u->Op = tok_;
      next();
      u->X = check_expr(parse_unary_expr());
      return u;
    }
    case Token::ARROW: {
      // A channel type or a receive.
      Pos arrow = pos_;
      next();
      Node* x = parse_unary_expr();
      if (x->kind == NodeKind::ChanType) {
        // (<-type): re-associate the arrow with the channel type parsed.
        //   <- (chan type)    =>  (<-chan type)
        //   <- (chan<- type)  =>  (<-chan (<-type))
        ChanType* typ = static_cast<ChanType*>(x);
        int dir = SEND;
        while (typ != nullptr && dir == SEND) {
          if (typ->Dir == RECV) error_expected(typ->Arrow, "'chan'");  // <-(<-chan T)
          Pos a = typ->Arrow;
          typ->Begin = arrow;
          typ->Arrow = arrow;
          arrow = a;
          dir = typ->Dir;
          typ->Dir = RECV;
          typ = typ->Value->kind == NodeKind::ChanType ? static_cast<ChanType*>(typ->Value) : nullptr;
        }
        if (dir == SEND) error_expected(arrow, "channel type");
        return x;
      }
      UnaryExpr* u = arena_.make<UnaryExpr>();
      u->OpPos = arrow;
      u->Op = Token::ARROW;
      u->X = check_expr(x);
      return u;
    }
    case Token::MUL: {
      // A pointer type or an indirection.
      StarExpr* s = arena_.make<StarExpr>();
      s->Star = pos_;
      next();
      s->X = check_expr_or_type(parse_unary_expr());
      return s;
    }
    default:
      return parse_primary_expr(nullptr);
  }
}

// BinaryExpr = Expression binary_op Expression .
Node* Parser::parse_binary_expr(Node* x, int prec1) {
  if (x == nullptr) x = parse_unary_expr();
  int n = 0;
  struct Undo {
    Parser* p;
    int* n;
    ~Undo() { p->nest_lev_ -= *n; }
  } undo{this, &n};
  for (;;) {
    n++;
    inc_nest();
    Token op = tok_;
    if (in_rhs_ && op == Token::ASSIGN) op = Token::EQL;
    int oprec = precedence(op);
    if (oprec < prec1) return x;
    Pos pos = expect(op);
    Node* y = parse_binary_expr(nullptr, oprec + 1);
    BinaryExpr* b = arena_.make<BinaryExpr>();
    b->X = check_expr(x);
    b->OpPos = pos;
    b->Op = op;
    b->Y = check_expr(y);
    x = b;
  }
}

Node* Parser::parse_rhs() {
  bool old = in_rhs_;
  in_rhs_ = true;
  Node* x = check_expr(parse_expr());
  in_rhs_ = old;
  return x;
}

Node* Parser::parse_rhs_or_type() {
  bool old = in_rhs_;
  in_rhs_ = true;
  Node* x = check_expr_or_type(parse_expr());
  in_rhs_ = old;
  return x;
}

// ---------------------------------------------------------------------------
// Statements

// SimpleStmt = EmptyStmt | ExpressionStmt | SendStmt | IncDecStmt | Assignment | ShortVarDecl .
// Sets *is_range when the statement is the head of a range clause.
Node* Parser::parse_simple_stmt(SimpleMode mode, bool* is_range) {
  if (is_range) *is_range = false;
  List<Expr> x = parse_list(false);
  switch (tok_) {
    case Token::DEFINE:
    case Token::ASSIGN:
    case Token::ADD_ASSIGN:
    case Token::SUB_ASSIGN:
    case Token::MUL_ASSIGN:
    case Token::QUO_ASSIGN:
    case Token::REM_ASSIGN:
    case Token::AND_ASSIGN:
    case Token::OR_ASSIGN:
    case Token::XOR_ASSIGN:
    case Token::SHL_ASSIGN:
    case Token::SHR_ASSIGN:
    case Token::AND_NOT_ASSIGN: {
      AssignStmt* as = arena_.make<AssignStmt>();
      as->Lhs = x;
      as->TokPos = pos_;
      as->Tok = tok_;
      next();
      if (mode == kRangeOk && tok_ == Token::RANGE &&
          (as->Tok == Token::DEFINE || as->Tok == Token::ASSIGN)) {
        UnaryExpr* u = arena_.make<UnaryExpr>();
        u->OpPos = pos_;
        u->Op = Token::RANGE;
        next();
        u->X = parse_rhs();
        as->Rhs = single<Expr>(u);
        if (is_range) *is_range = true;
      } else {
        as->Rhs = parse_list(true);
      }
      if (as->Tok == Token::DEFINE) check_assign_stmt(as);
      return as;
    }
    default:
      break;
  }
  if (x.len > 1) error_expected(node_pos(x.data[0]), "1 expression");  // go on with the first
  switch (tok_) {
    case Token::COLON: {
      Pos colon = pos_;
      next();
      if (mode == kLabelOk && x.data[0]->kind == NodeKind::Ident) {
        LabeledStmt* ls = arena_.make<LabeledStmt>();
        ls->Label = static_cast<Ident*>(x.data[0]);
        ls->Colon = colon;
        ls->Stmt_ = parse_stmt();
        return ls;
      }
      // Report at the colon: a bad token before it may be the cause.
      error(colon, "illegal label declaration");
      return bad_stmt(node_pos(x.data[0]), colon + 1);
    }
    case Token::ARROW: {
      SendStmt* s = arena_.make<SendStmt>();
      s->Chan = x.data[0];
      s->Arrow = pos_;
      next();
      s->Value = parse_rhs();
      return s;
    }
    case Token::INC:
    case Token::DEC: {
      IncDecStmt* s = arena_.make<IncDecStmt>();
      s->X = x.data[0];
      s->TokPos = pos_;
      s->Tok = tok_;
      next();
      return s;
    }
    default: {
      ExprStmt* s = arena_.make<ExprStmt>();
      s->X = x.data[0];
      return s;
    }
  }
}

CallExpr* Parser::parse_call_expr(const char* call_type) {
  Node* x = parse_rhs_or_type();  // could be a conversion: (T)(x)
  if (x->kind == NodeKind::CallExpr) return static_cast<CallExpr*>(x);
  if (x->kind != NodeKind::BadExpr) {
    // Only report a new error.
    error(safe_pos(node_end(x)), std::string("function must be invoked in ") + call_type + " statement");
  }
  return nullptr;
}

// GoStmt = "go" Expression .
Node* Parser::parse_go_stmt() {
  Pos pos = expect(Token::GO);
  CallExpr* call = parse_call_expr("go");
  expect_semi();
  if (call == nullptr) return bad_stmt(pos, pos + 2);
  GoStmt* s = arena_.make<GoStmt>();
  s->Go = pos;
  s->Call = call;
  return s;
}

// DeferStmt = "defer" Expression .
Node* Parser::parse_defer_stmt() {
  Pos pos = expect(Token::DEFER);
  CallExpr* call = parse_call_expr("defer");
  expect_semi();
  if (call == nullptr) return bad_stmt(pos, pos + 5);
  DeferStmt* s = arena_.make<DeferStmt>();
  s->Defer = pos;
  s->Call = call;
  return s;
}

// ReturnStmt = "return" [ ExpressionList ] .
ReturnStmt* Parser::parse_return_stmt() {
  ReturnStmt* s = arena_.make<ReturnStmt>();
  s->Return = pos_;
  expect(Token::RETURN);
  if (tok_ != Token::SEMICOLON && tok_ != Token::RBRACE) s->Results = parse_list(true);
  expect_semi();
  return s;
}

// BranchStmt = ( "break" | "continue" | "goto" ) [ Label ] | "fallthrough" .
BranchStmt* Parser::parse_branch_stmt(Token tok) {
  BranchStmt* s = arena_.make<BranchStmt>();
  s->TokPos = expect(tok);
  s->Tok = tok;
  if (tok != Token::FALLTHROUGH && tok_ == Token::IDENT) s->Label = parse_ident();
  expect_semi();
  return s;
}

Node* Parser::make_expr(Node* s, const char* want) {
  if (s == nullptr) return nullptr;
  if (s->kind == NodeKind::ExprStmt) return static_cast<ExprStmt*>(s)->X;
  const char* found = s->kind == NodeKind::AssignStmt ? "assignment" : "simple statement";
  error(node_pos(s), std::string("expected ") + want + ", found " + found +
                         " (missing parentheses around composite literal?)");
  return bad_expr(node_pos(s), safe_pos(node_end(s)));
}

void Parser::parse_if_header(Node** init, Node** cond) {
  *init = nullptr;
  *cond = nullptr;
  if (tok_ == Token::LBRACE) {
    error(pos_, "missing condition in if statement");
    *cond = bad_expr(pos_, pos_);
    return;
  }
  int prev_lev = expr_lev_;
  expr_lev_ = -1;
  if (tok_ != Token::SEMICOLON) {
    // Accept a variable declaration but complain.
    if (tok_ == Token::VAR) {
      next();
      error(pos_, "var declaration not allowed in 'IF' initializer");
    }
    *init = parse_simple_stmt(kBasic, nullptr);
  }
  Node* cond_stmt = nullptr;
  Pos semi_pos = NoPos;
  bool semi_newline = false;
  if (tok_ != Token::LBRACE) {
    if (tok_ == Token::SEMICOLON) {
      semi_pos = pos_;
      semi_newline = lit_ == "\n";
      next();
    } else {
      expect(Token::SEMICOLON);
    }
    if (tok_ != Token::LBRACE) cond_stmt = parse_simple_stmt(kBasic, nullptr);
  } else {
    cond_stmt = *init;
    *init = nullptr;
  }
  if (cond_stmt != nullptr) {
    *cond = make_expr(cond_stmt, "boolean expression");
  } else if (semi_pos != NoPos) {
    if (semi_newline) {
      error(semi_pos, "unexpected newline, expecting { after if clause");
    } else {
      error(semi_pos, "missing condition in if statement");
    }
  }
  if (*cond == nullptr) *cond = bad_expr(pos_, pos_);  // keep the tree valid
  expr_lev_ = prev_lev;
}

// IfStmt = "if" [ SimpleStmt ";" ] Expression Block [ "else" ( IfStmt | Block ) ] .
IfStmt* Parser::parse_if_stmt() {
  NestGuard guard(this);
  IfStmt* s = arena_.make<IfStmt>();
  s->If = expect(Token::IF);
  parse_if_header(&s->Init, &s->Cond);
  s->Body = parse_block_stmt();
  if (tok_ == Token::ELSE) {
    next();
    switch (tok_) {
      case Token::IF:
        s->Else = parse_if_stmt();
        break;
      case Token::LBRACE:
        s->Else = parse_block_stmt();
        expect_semi();
        break;
      default:
        error_expected(pos_, "if statement or block");
        s->Else = bad_stmt(pos_, pos_);
    }
  } else {
    expect_semi();
  }
  return s;
}

// ExprCaseClause = ExprSwitchCase ":" StatementList .  (TypeCaseClause alike)
CaseClause* Parser::parse_case_clause(bool type_switch) {
  CaseClause* c = arena_.make<CaseClause>();
  c->Case = pos_;
  if (tok_ == Token::CASE) {
    next();
    if (type_switch) {
      size_t m = mark();
      push(parse_type());
      while (tok_ == Token::COMMA) {
        next();
        push(parse_type());
      }
      c->List_ = finish<Expr>(m);
    } else {
      c->List_ = parse_list(true);
    }
  } else {
    expect(Token::DEFAULT);
  }
  c->Colon = expect(Token::COLON);
  c->Body = parse_stmt_list();
  return c;
}

static bool is_type_switch_assert(Node* x) {
  return x->kind == NodeKind::TypeAssertExpr && static_cast<TypeAssertExpr*>(x)->Type == nullptr;
}

bool Parser::is_type_switch_guard(Node* s) {
  if (s == nullptr) return false;
  if (s->kind == NodeKind::ExprStmt) return is_type_switch_assert(static_cast<ExprStmt*>(s)->X);
  if (s->kind == NodeKind::AssignStmt) {
    AssignStmt* as = static_cast<AssignStmt*>(s);
    if (as->Lhs.len == 1 && as->Rhs.len == 1 && is_type_switch_assert(as->Rhs.data[0])) {
      if (as->Tok == Token::ASSIGN) {
        // Permit v = x.(type) but complain.
        error(as->TokPos, "expected ':=', found '='");
        return true;
      }
      if (as->Tok == Token::DEFINE) return true;
    }
  }
  return false;
}

// SwitchStmt = ExprSwitchStmt | TypeSwitchStmt .
Node* Parser::parse_switch_stmt() {
  Pos pos = expect(Token::SWITCH);
  Node* s1 = nullptr;
  Node* s2 = nullptr;
  if (tok_ != Token::LBRACE) {
    int prev_lev = expr_lev_;
    expr_lev_ = -1;
    if (tok_ != Token::SEMICOLON) s2 = parse_simple_stmt(kBasic, nullptr);
    if (tok_ == Token::SEMICOLON) {
      next();
      s1 = s2;
      s2 = nullptr;
      if (tok_ != Token::LBRACE) s2 = parse_simple_stmt(kBasic, nullptr);
    }
    expr_lev_ = prev_lev;
  }
  bool type_switch = is_type_switch_guard(s2);
  BlockStmt* body = arena_.make<BlockStmt>();
  body->Lbrace = expect(Token::LBRACE);
  size_t m = mark();
  while (tok_ == Token::CASE || tok_ == Token::DEFAULT) push(parse_case_clause(type_switch));
  body->List_ = finish<Stmt>(m);
  body->Rbrace = expect(Token::RBRACE);
  expect_semi();
  if (type_switch) {
    TypeSwitchStmt* ts = arena_.make<TypeSwitchStmt>();
    ts->Switch = pos;
    ts->Init = s1;
    ts->Assign = s2;
    ts->Body = body;
    return ts;
  }
  SwitchStmt* ss = arena_.make<SwitchStmt>();
  ss->Switch = pos;
  ss->Init = s1;
  ss->Tag = make_expr(s2, "switch expression");
  ss->Body = body;
  return ss;
}

// CommClause = CommCase ":" StatementList .
CommClause* Parser::parse_comm_clause() {
  CommClause* c = arena_.make<CommClause>();
  c->Case = pos_;
  if (tok_ == Token::CASE) {
    next();
    List<Expr> lhs = parse_list(false);
    if (tok_ == Token::ARROW) {
      if (lhs.len > 1) error_expected(node_pos(lhs.data[0]), "1 expression");
      SendStmt* s = arena_.make<SendStmt>();
      s->Chan = lhs.data[0];
      s->Arrow = pos_;
      next();
      s->Value = parse_rhs();
      c->Comm = s;
    } else if (tok_ == Token::ASSIGN || tok_ == Token::DEFINE) {
      // A receive with assignment.
      if (lhs.len > 2) {
        error_expected(node_pos(lhs.data[0]), "1 or 2 expressions");
        lhs.len = 2;  // go on with the first two
      }
      AssignStmt* as = arena_.make<AssignStmt>();
      as->Lhs = lhs;
      as->TokPos = pos_;
      as->Tok = tok_;
      next();
      as->Rhs = single<Expr>(parse_rhs());
      if (as->Tok == Token::DEFINE) check_assign_stmt(as);
      c->Comm = as;
    } else {
      // A single receive.
      if (lhs.len > 1) error_expected(node_pos(lhs.data[0]), "1 expression");
      ExprStmt* es = arena_.make<ExprStmt>();
      es->X = lhs.data[0];
      c->Comm = es;
    }
  } else {
    expect(Token::DEFAULT);
  }
  c->Colon = expect(Token::COLON);
  c->Body = parse_stmt_list();
  return c;
}

// SelectStmt = "select" "{" { CommClause } "}" .
SelectStmt* Parser::parse_select_stmt() {
  SelectStmt* s = arena_.make<SelectStmt>();
  s->Select = expect(Token::SELECT);
  BlockStmt* body = arena_.make<BlockStmt>();
  body->Lbrace = expect(Token::LBRACE);
  size_t m = mark();
  while (tok_ == Token::CASE || tok_ == Token::DEFAULT) push(parse_comm_clause());
  body->List_ = finish<Stmt>(m);
  body->Rbrace = expect(Token::RBRACE);
  expect_semi();
  s->Body = body;
  return s;
}

// ForStmt = "for" [ Condition | ForClause | RangeClause ] Block .
Node* Parser::parse_for_stmt() {
  Pos pos = expect(Token::FOR);
  Node* s1 = nullptr;
  Node* s2 = nullptr;
  Node* s3 = nullptr;
  bool is_range = false;
  if (tok_ != Token::LBRACE) {
    int prev_lev = expr_lev_;
    expr_lev_ = -1;
    if (tok_ != Token::SEMICOLON) {
      if (tok_ == Token::RANGE) {
        // "for range x": no left-hand side.
        UnaryExpr* u = arena_.make<UnaryExpr>();
        u->OpPos = pos_;
        u->Op = Token::RANGE;
        next();
        u->X = parse_rhs();
        AssignStmt* as = arena_.make<AssignStmt>();
        as->Rhs = single<Expr>(u);
        s2 = as;
        is_range = true;
      } else {
        s2 = parse_simple_stmt(kRangeOk, &is_range);
      }
    }
    if (!is_range && tok_ == Token::SEMICOLON) {
      next();
      s1 = s2;
      s2 = nullptr;
      if (tok_ != Token::SEMICOLON) s2 = parse_simple_stmt(kBasic, nullptr);
      expect_semi();
      if (tok_ != Token::LBRACE) s3 = parse_simple_stmt(kBasic, nullptr);
    }
    expr_lev_ = prev_lev;
  }
  BlockStmt* body = parse_block_stmt();
  expect_semi();
  if (is_range) {
    AssignStmt* as = static_cast<AssignStmt*>(s2);
    RangeStmt* rs = arena_.make<RangeStmt>();
    switch (as->Lhs.len) {
      case 0:
        break;
      case 1:
        rs->Key = as->Lhs.data[0];
        break;
      case 2:
        rs->Key = as->Lhs.data[0];
        rs->Value = as->Lhs.data[1];
        break;
      default:
        error_expected(node_pos(as->Lhs.data[as->Lhs.len - 1]), "at most 2 expressions");
        return bad_stmt(pos, safe_pos(node_end(body)));
    }
    rs->For = pos;
    rs->TokPos = as->TokPos;
    rs->Tok = as->Tok;
    rs->X = static_cast<UnaryExpr*>(as->Rhs.data[0])->X;
    rs->Body = body;
    return rs;
  }
  ForStmt* fs = arena_.make<ForStmt>();
  fs->For = pos;
  fs->Init = s1;
  fs->Cond = make_expr(s2, "boolean or range expression");
  fs->Post = s3;
  fs->Body = body;
  return fs;
}

Node* Parser::parse_stmt() {
  NestGuard guard(this);
  switch (tok_) {
    case Token::CONST:
    case Token::TYPE:
    case Token::VAR: {
      DeclStmt* s = arena_.make<DeclStmt>();
      s->Decl_ = parse_decl(kStmtStart);
      return s;
    }
    // Tokens that may start an expression.
    case Token::IDENT:
    case Token::INT:
    case Token::FLOAT:
    case Token::IMAG:
    case Token::CHAR:
    case Token::STRING:
    case Token::FUNC:
    case Token::LPAREN:
    case Token::LBRACK:
    case Token::STRUCT:
    case Token::MAP:
    case Token::CHAN:
    case Token::INTERFACE:
    case Token::ADD:
    case Token::SUB:
    case Token::MUL:
    case Token::AND:
    case Token::XOR:
    case Token::ARROW:
    case Token::NOT: {
      Node* s = parse_simple_stmt(kLabelOk, nullptr);
      // A labeled statement has parsed its statement with its semicolon.
      if (s->kind != NodeKind::LabeledStmt) expect_semi();
      return s;
    }
    case Token::GO:
      return parse_go_stmt();
    case Token::DEFER:
      return parse_defer_stmt();
    case Token::RETURN:
      return parse_return_stmt();
    case Token::BREAK:
    case Token::CONTINUE:
    case Token::GOTO:
    case Token::FALLTHROUGH:
      return parse_branch_stmt(tok_);
    case Token::LBRACE: {
      BlockStmt* b = parse_block_stmt();
      expect_semi();
      return b;
    }
    case Token::IF:
      return parse_if_stmt();
    case Token::SWITCH:
      return parse_switch_stmt();
    case Token::SELECT:
      return parse_select_stmt();
    case Token::FOR:
      return parse_for_stmt();
    case Token::SEMICOLON: {
      EmptyStmt* s = arena_.make<EmptyStmt>();
      s->Semicolon = pos_;
      s->Implicit = lit_ == "\n";
      next();
      return s;
    }
    case Token::RBRACE: {
      // A semicolon may be omitted before a closing "}".
      EmptyStmt* s = arena_.make<EmptyStmt>();
      s->Semicolon = pos_;
      s->Implicit = true;
      return s;
    }
    default: {
      Pos pos = pos_;
      error_expected(pos, "statement");
      advance(kStmtStart);
      return bad_stmt(pos, pos_);
    }
  }
}

// ---------------------------------------------------------------------------
// Declarations

// ImportSpec = [ "." | PackageName ] ImportPath .
Node* Parser::parse_import_spec(CommentGroup* doc, Token, int) {
  ImportSpec* s = arena_.make<ImportSpec>();
  s->Doc = doc;
  if (tok_ == Token::IDENT) {
    s->Name = parse_ident();
  } else if (tok_ == Token::PERIOD) {
    s->Name = new_ident(pos_, ".");
    next();
  }
  BasicLit* path = arena_.make<BasicLit>();
  path->ValuePos = pos_;
  path->Kind = Token::STRING;
  if (tok_ == Token::STRING) {
    path->Value = lit_;
    if (!valid_import_path(lit_)) error(pos_, "invalid import path: " + std::string(lit_));
    next();
  } else {
    expect(Token::STRING);
  }
  s->Path = path;
  expect_semi();
  s->Comment_ = line_comment_;
  imports_.push_back(s);
  return s;
}

// ConstSpec = IdentifierList [ [ Type ] "=" ExpressionList ] .  VarSpec alike.
Node* Parser::parse_value_spec(CommentGroup* doc, Token keyword, int iota) {
  Pos pos = pos_;
  ValueSpec* s = arena_.make<ValueSpec>();
  s->Doc = doc;
  s->Names = parse_ident_list();
  s->Type = try_ident_or_type();
  // Always permit an initialization, for more tolerant parsing.
  if (tok_ == Token::ASSIGN) {
    next();
    s->Values = parse_list(true);
  }
  expect_semi();
  if (keyword == Token::VAR) {
    if (s->Type == nullptr && !s->Values.nonnil) error(pos, "missing variable type or initialization");
  } else if (keyword == Token::CONST) {
    if (!s->Values.nonnil && (iota == 0 || s->Type != nullptr)) error(pos, "missing constant value");
  }
  s->Comment_ = line_comment_;
  return s;
}

// TypeSpec = identifier [ "=" ] Type .
Node* Parser::parse_type_spec(CommentGroup* doc, Token, int) {
  TypeSpec* s = arena_.make<TypeSpec>();
  s->Doc = doc;
  s->Name = parse_ident();
  if (tok_ == Token::ASSIGN) {
    s->Assign = pos_;
    next();
  }
  s->Type = parse_type();
  expect_semi();
  s->Comment_ = line_comment_;
  return s;
}

// GenDecl = keyword ( Spec | "(" { Spec ";" } ")" ) .
GenDecl* Parser::parse_gen_decl(Token keyword, SpecFn f) {
  GenDecl* d = arena_.make<GenDecl>();
  d->Doc = lead_comment_;
  d->TokPos = expect(keyword);
  d->Tok = keyword;
  if (tok_ == Token::LPAREN) {
    d->Lparen = pos_;
    next();
    size_t m = mark();
    for (int iota = 0; tok_ != Token::RPAREN && tok_ != Token::EOF_; iota++)
      push((this->*f)(lead_comment_, keyword, iota));
    d->Specs = finish<Spec>(m);
    d->Rparen = expect(Token::RPAREN);
    expect_semi();
  } else {
    d->Specs = single<Spec>((this->*f)(nullptr, keyword, 0));
  }
  return d;
}

// FunctionDecl = "func" [ Receiver ] FunctionName Signature [ FunctionBody ] .
FuncDecl* Parser::parse_func_decl() {
  FuncDecl* d = arena_.make<FuncDecl>();
  d->Doc = lead_comment_;
  FuncType* ft = arena_.make<FuncType>();
  ft->Func = expect(Token::FUNC);
  if (tok_ == Token::LPAREN) d->Recv = parse_parameters();
  d->Name = parse_ident();
  if (tok_ == Token::LBRACK && has_errors()) {
    Pos opening = pos_;
    if (skip_type_params() && d->Recv != nullptr) error(opening, "method must have no type parameters");
  }
  ft->Params = parse_parameters();
  ft->Results = parse_result();
  d->Type = ft;
  switch (tok_) {
    case Token::LBRACE:
      d->Body = parse_body();
      expect_semi();
      break;
    case Token::SEMICOLON:
      next();
      if (tok_ == Token::LBRACE) {
        // The opening "{" of the body on the next line.
        error(pos_, "unexpected semicolon or newline before {");
        d->Body = parse_body();
        expect_semi();
      }
      break;
    default:
      expect_semi();
  }
  return d;
}

Node* Parser::parse_decl(const TokenSet& sync) {
  SpecFn f;
  switch (tok_) {
    case Token::CONST:
    case Token::VAR:
      f = &Parser::parse_value_spec;
      break;
    case Token::TYPE:
      f = &Parser::parse_type_spec;
      break;
    case Token::FUNC:
      return parse_func_decl();
    default: {
      Pos pos = pos_;
      error_expected(pos, "declaration");
      advance(sync);
      BadDecl* b = arena_.make<BadDecl>();
      b->From = pos;
      b->To = pos_;
      return b;
    }
  }
  return parse_gen_decl(tok_, f);
}

// SourceFile = PackageClause ";" { ImportDecl ";" } { TopLevelDecl ";" } .
File* Parser::parse_file() {
  // Errors on the first token: likely not Go source at all.
  if (errors_.size() != base_errors_) return nullptr;
  File* file = arena_.make<File>();
  file->Doc = lead_comment_;
  file->Package = expect(Token::PACKAGE);
  file->Name = parse_ident();
  expect_semi();
  if (errors_.size() != base_errors_) return nullptr;
  size_t m = mark();
  while (tok_ == Token::IMPORT) push(parse_gen_decl(Token::IMPORT, &Parser::parse_import_spec));
  while (tok_ != Token::EOF_) push(parse_decl(kDeclStart));
  file->Decls = finish<Decl>(m);
  if (!imports_.empty()) {
    file->Imports.data = arena_.array<Node*>(imports_.size());
    for (size_t i = 0; i < imports_.size(); i++) file->Imports.data[i] = imports_[i];
    file->Imports.len = static_cast<int32_t>(imports_.size());
    file->Imports.nonnil = true;
  }
  if (!comments_.empty()) {
    file->Comments.data = arena_.array<Node*>(comments_.size());
    for (size_t i = 0; i < comments_.size(); i++) file->Comments.data[i] = comments_[i];
    file->Comments.len = static_cast<int32_t>(comments_.size());
    file->Comments.nonnil = true;
  }
  return file;
}

}  // namespace

File* parse_file(FileSet& fset, std::string_view filename, std::string_view src, unsigned mode,
                 Arena& arena, ErrorList& errors) {
  SourceFile* sf = fset.add_file(filename, static_cast<int64_t>(src.size()));
  File* file = nullptr;
  try {
    Parser p(sf, src, mode, arena, errors);
    file = p.parse_file();
  } catch (const Bailout&) {
    file = nullptr;
  }
  if (file != nullptr && !(mode & SkipObjectResolution)) {
    Pos at = NoPos;
    if (!resolve_file(file, arena, &at)) {
      // Always recorded, whatever errors came before.
      errors.add(sf->position(at), kScopeDepthError);
      file = nullptr;
    }
  }
  errors.sort();
  return file;
}

}  // namespace gosyntax
