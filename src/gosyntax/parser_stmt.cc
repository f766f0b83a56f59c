// Statements.
#include "gosyntax/parser_internal.h"

namespace gosyntax::parsing {

// ---------------------------------------------------------------------------
// Statements

// SimpleStmt = EmptyStmt | ExpressionStmt | SendStmt | IncDecStmt | Assignment | ShortVarDecl .
// Sets *is_range when the statement is the head of a range clause.
Node* Parser::parse_simple_stmt(SimpleMode mode, bool* is_range) {
  // Clears the flag first, so every return path other than a range clause reports false.
  if (is_range) *is_range = false;
  // Reads a list, not one expression, because the left side of an assignment may have several
  // operands.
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
      // "range" counts only in kRangeOk mode and only after "=" or ":=". For example, "k, v :=
      // range m" becomes Lhs [k, v] and Rhs [UnaryExpr RANGE m], with *is_range set.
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
  // Outside assignments only one expression is allowed. After reporting extras, parsing continues
  // with the first one.
  if (x.len > 1) error_expected(node_pos(x.data[0]), "1 expression");  // go on with the first
  switch (tok_) {
    case Token::COLON: {
      Pos colon = pos_;
      next();
      // A label must be a single identifier and is accepted only in kLabelOk mode. The labeled
      // statement is parsed here, together with its terminating semicolon.
      if (mode == kLabelOk && x.data[0]->kind == NodeKind::Ident) {
        LabeledStmt* ls = arena_.make<LabeledStmt>();
        ls->Label = static_cast<Ident*>(x.data[0]);
        ls->Colon = colon;
        ls->Stmt_ = parse_stmt();
        return ls;
      }
      // Report at the colon: a bad token before it may be the cause.
      error(colon, "illegal label declaration");
      // The bad statement spans from the first expression through the colon.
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

// Returns null when the expression is not a call. A BadExpr has already been reported, so only
// other kinds produce a new error.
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
  // On failure, the bad statement covers just the two-character keyword "go".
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
  // On failure, the bad statement covers the five characters of "defer".
  if (call == nullptr) return bad_stmt(pos, pos + 5);
  DeferStmt* s = arena_.make<DeferStmt>();
  s->Defer = pos;
  s->Call = call;
  return s;
}

// ReturnStmt = "return" [ ExpressionList ] .
ReturnStmt* Parser::parse_return_stmt() {
  ReturnStmt* s = arena_.make<ReturnStmt>();
  // The keyword position is taken from pos_ before expect consumes it.
  s->Return = pos_;
  expect(Token::RETURN);
  // A ';' or '}' right after the keyword means a bare return with no results.
  if (tok_ != Token::SEMICOLON && tok_ != Token::RBRACE) s->Results = parse_list(true);
  expect_semi();
  return s;
}

// BranchStmt = ( "break" | "continue" | "goto" ) [ Label ] | "fallthrough" .
BranchStmt* Parser::parse_branch_stmt(Token tok) {
  BranchStmt* s = arena_.make<BranchStmt>();
  s->TokPos = expect(tok);
  s->Tok = tok;
  // Only break, continue and goto may carry a label, and only when an identifier follows.
  if (tok != Token::FALLTHROUGH && tok_ == Token::IDENT) s->Label = parse_ident();
  expect_semi();
  return s;
}

// Unwraps an expression statement into its expression. Null passes through unchanged, for a
// missing switch tag or for condition. Any other statement is reported and replaced by a BadExpr.
Node* Parser::make_expr(Node* s, const char* want) {
  if (s == nullptr) return nullptr;
  if (s->kind == NodeKind::ExprStmt) return static_cast<ExprStmt*>(s)->X;
  const char* found = s->kind == NodeKind::AssignStmt ? "assignment" : "simple statement";
  error(node_pos(s), std::string("expected ") + want + ", found " + found +
                         " (missing parentheses around composite literal?)");
  return bad_expr(node_pos(s), safe_pos(node_end(s)));
}

// Both outputs are always written, and *cond is never null on return.
void Parser::parse_if_header(Node** init, Node** cond) {
  *init = nullptr;
  *cond = nullptr;
  if (tok_ == Token::LBRACE) {
    error(pos_, "missing condition in if statement");
    *cond = bad_expr(pos_, pos_);
    return;
  }
  int prev_lev = expr_lev_;
  // The -1 level covers only the header. The previous level is restored before returning, so the
  // body is parsed at the outer level.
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
  // A ';' means the first statement was an init and the condition follows. With "if x {", the
  // single statement moves from init to condition.
  if (tok_ != Token::LBRACE) {
    if (tok_ == Token::SEMICOLON) {
      semi_pos = pos_;
      // A semicolon whose literal is "\n" was inserted at a line end, which selects the more
      // specific message below.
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
  // When no condition could be formed, an empty BadExpr keeps Cond non-null for later passes.
  if (*cond == nullptr) *cond = bad_expr(pos_, pos_);  // keep the tree valid
  expr_lev_ = prev_lev;
}

// IfStmt = "if" [ SimpleStmt ";" ] Expression Block [ "else" ( IfStmt | Block ) ] .
IfStmt* Parser::parse_if_stmt() {
  // Each if in an else-if chain recurses here, so every link costs one nesting level.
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
        // Only a final else block takes the semicolon. A nested if consumes its own.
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
    // In a type switch the cases are types, collected on the scratch stack.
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
    // Anything other than "case" must be "default"; expect reports the mismatch.
    expect(Token::DEFAULT);
  }
  c->Colon = expect(Token::COLON);
  c->Body = parse_stmt_list();
  return c;
}

// x.(type) is the assertion form with a null Type.
static bool is_type_switch_assert(Node* x) {
  return x->kind == NodeKind::TypeAssertExpr && static_cast<TypeAssertExpr*>(x)->Type == nullptr;
}

// Accepts "x.(type)" and "v := x.(type)". "v = x.(type)" is also accepted, with an error.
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
  // A statement before a ';' becomes the init (s1), and the one after becomes the tag or guard
  // (s2). "switch x := f(); x.(type) {" gives s1 as an assignment and s2 as the guard.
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
  // Only s2 decides whether this is a type switch, so a guard in the init position is not
  // recognised.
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
  // Tag stays null for "switch {", because make_expr passes null through.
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
    // The left side is read as a list, because a receive may assign to one or two operands.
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
        // Extra operands are dropped by shortening the length. The arena data is left untouched.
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
      // "for range x" has no left side: the AssignStmt gets only a Rhs, so its Lhs length is 0 and
      // the range switch below takes case 0.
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
    // Three-clause form. "for i := 0; i < n; i++ {" gives s1 init, s2 condition and s3 post. A
    // range clause never enters this path.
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
  // is_range guarantees that s2 is an AssignStmt whose only Rhs is a RANGE UnaryExpr, so both
  // casts below hold.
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
        // More than two range variables gives a bad statement spanning from "for" to the end of
        // the body.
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
  // Cond is null for "for {" and for an empty middle clause.
  fs->Cond = make_expr(s2, "boolean or range expression");
  fs->Post = s3;
  fs->Body = body;
  return fs;
}

Node* Parser::parse_stmt() {
  // Every statement costs one nesting level, so deeply nested blocks eventually hit kMaxNestLev.
  NestGuard guard(this);
  switch (tok_) {
    case Token::CONST:
    case Token::TYPE:
    case Token::VAR: {
      DeclStmt* s = arena_.make<DeclStmt>();
      // Declarations inside a body recover at statement keywords.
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
      // An inserted semicolon carries "\n" as its literal and is marked Implicit, which gives it
      // zero width in node_end.
      s->Implicit = lit_ == "\n";
      next();
      return s;
    }
    // The '}' is not consumed, so the enclosing block still sees its closing brace.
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
      // Skips to the next statement keyword. The bad statement spans from the error position to
      // where skipping stopped.
      advance(kStmtStart);
      return bad_stmt(pos, pos_);
    }
  }
}

}  // namespace gosyntax::parsing
