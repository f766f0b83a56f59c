// Blocks and expressions.
#include "gosyntax/parser_internal.h"

namespace gosyntax::parsing {

// ---------------------------------------------------------------------------
// Blocks

List<Stmt> Parser::parse_stmt_list() {
  // Nodes pushed after this mark are gathered by finish into the returned list.
  size_t m = mark();
  // case and default end a list too, so a clause body of a switch or select stops at the next
  // clause.
  while (tok_ != Token::CASE && tok_ != Token::DEFAULT && tok_ != Token::RBRACE &&
         tok_ != Token::EOF_)
    push(parse_stmt());
  return finish<Stmt>(m);
}

BlockStmt* Parser::parse_body() {
  BlockStmt* b = arena_.make<BlockStmt>();
  b->Lbrace = expect(Token::LBRACE);
  b->List_ = parse_stmt_list();
  // expect2 yields NoPos rather than the position of a wrong token when the closing brace is
  // missing.
  b->Rbrace = expect2(Token::RBRACE);
  return b;
}

BlockStmt* Parser::parse_block_stmt() { return parse_body(); }

// ---------------------------------------------------------------------------
// Expressions

// FunctionLit = "func" Signature FunctionBody .
Node* Parser::parse_func_type_or_lit() {
  // Without a following "{" this is a function type, not a literal.
  FuncType* typ = parse_func_type();
  if (tok_ != Token::LBRACE) return typ;  // function type only
  // At a negative level, a name followed by "{" ends the expression instead of starting a
  // composite literal (see parse_primary_expr). Raising the level keeps literals parseable inside
  // the body.
  expr_lev_++;
  BlockStmt* body = parse_body();
  expr_lev_--;
  FuncLit* fl = arena_.make<FuncLit>();
  // parse_file copies this flag onto the File.
  func_lits_ = true;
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
      // Remembers this ParenExpr and its innermost operand.
      paren_memo_inner_ = unparen(pe);
      paren_memo_ = pe;
      return pe;
    }
    case Token::FUNC:
      return parse_func_type_or_lit();
    default:
      break;
  }
  // Other tokens may begin a type, such as the type of a composite literal or the target of a
  // conversion.
  if (Node* typ = try_ident_or_type()) return typ;  // a composite literal type or a conversion
  Pos pos = pos_;
  error_expected(pos, "operand");
  // Resynchronises at a statement start, and the BadExpr spans everything skipped.
  advance(kStmtStart);
  return bad_expr(pos, pos_);
}

// Index = "[" Expression "]" .  TypeArgs = "[" TypeList [ "," ] "]" .
// Slice = "[" [ Expression ] ":" [ Expression ] [ ":" Expression ] "]" .
Node* Parser::parse_index_or_slice(Node* x) {
  Pos lbrack = expect(Token::LBRACK);
  if (tok_ == Token::RBRACK) {
    // An empty index: accept for tolerance, but complain.
    error_expected(pos_, "operand");
    // The BadExpr is empty, at the "]", so "x[]" still yields an IndexExpr.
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
  // index holds low, high and max of a slice (or the single index); colons holds where each ":"
  // was.
  Node* index[3] = {nullptr, nullptr, nullptr};
  Pos colons[2] = {NoPos, NoPos};
  // An index or a type argument: not necessarily an expression.
  if (tok_ != Token::COLON) index[0] = parse_rhs_or_type();
  int ncolons = 0;
  size_t m = mark();
  if (tok_ == Token::COLON) {
    // At most two colons are taken: for x[1:2:3], ncolons is 2 and index is {1, 2, 3}. A third
    // colon is left for expect(RBRACK) to report.
    while (tok_ == Token::COLON && ncolons < 2) {
      colons[ncolons] = pos_;
      ncolons++;
      next();
      // An omitted part, as in x[1:] or x[:], stays null.
      if (tok_ != Token::COLON && tok_ != Token::RBRACK && tok_ != Token::EOF_)
        index[ncolons] = parse_rhs();
    }
  } else if (tok_ == Token::COMMA) {
    // Type arguments of an instance: x[A, B].
    push(index[0]);
    // After each comma a type is parsed unless "]" follows, so x[A, B,] is accepted.
    while (tok_ == Token::COMMA) {
      next();
      if (tok_ != Token::RBRACK && tok_ != Token::EOF_) push(parse_type());
    }
  }
  expr_lev_--;
  Pos rbrack = expect(Token::RBRACK);
  if (ncolons > 0) {
    SliceExpr* se = arena_.make<SliceExpr>();
    if (ncolons == 2) {
      se->Slice3 = true;
      // A 3-index slice needs both high and max: x[1::3] reports the 2nd index and fills it with a
      // BadExpr between the colons.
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
  // If type arguments were pushed, pack_index_expr builds the node from them; otherwise this is a
  // plain single index.
  if (mark() != m) return pack_index_expr(x, lbrack, m, rbrack);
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
  // Arguments stop after "...", which may only mark the last one.
  while (tok_ != Token::RPAREN && tok_ != Token::EOF_ && call->Ellipsis == NoPos) {
    push(parse_rhs_or_type());  // builtins may take a type: make(T, n)
    if (tok_ == Token::ELLIPSIS) {
      call->Ellipsis = pos_;
      next();
    }
    // at_comma is false only at ")". On a comma, or after it reports a missing one, the current
    // token is skipped and the loop goes on.
    if (!at_comma("argument list", Token::RPAREN)) break;
    next();
  }
  expr_lev_--;
  call->Args = finish<Expr>(m);
  // expect_closing reports a newline-inserted semicolon before ")" as a missing comma, then
  // expects ")".
  call->Rparen = expect_closing(Token::RPAREN, "argument list");
  return call;
}

Node* Parser::parse_value() {
  // An element may be a bare "{...}" with its type elided, as in [][]int{{1, 2}}.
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
    // Bailout abandons the whole file; parse_file catches it and yields no tree.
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
  // Parentheses are looked through, so "(chan int)" is rejected like "chan int".
  switch (unparen(x)->kind) {
    case NodeKind::BadExpr:
    case NodeKind::Ident:
    case NodeKind::BasicLit:
    case NodeKind::FuncLit:
    case NodeKind::CompositeLit:
    case NodeKind::SelectorExpr:
    case NodeKind::IndexExpr:
    case NodeKind::IndexListExpr:
    case NodeKind::SliceExpr:
    case NodeKind::TypeAssertExpr:
    case NodeKind::CallExpr:
    case NodeKind::StarExpr:
    case NodeKind::UnaryExpr:
    case NodeKind::BinaryExpr:
      return x;
    default:
      // The type is replaced by a BadExpr over the same span, so callers still receive an
      // expression node.
      error_expected(node_pos(x), "expression");
      return bad_expr(node_pos(x), safe_pos(node_end(x)));
  }
}

// Reports x when it is a raw type such as [...]T.
Node* Parser::check_expr_or_type(Node* x) {
  Node* t = unparen(x);
  if (t->kind == NodeKind::ArrayType) {
    Node* len = static_cast<ArrayType*>(t)->Len;
    // [...]T is only valid as the type of a composite literal; anywhere else it is reported and
    // replaced.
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
  NestSteps steps(this);
  for (;;) {
    steps.step();
    switch (tok_) {
      case Token::PERIOD: {
        next();
        switch (tok_) {
          case Token::IDENT: {
            // A type may precede a selector, as in a method expression T.m, so only [...]T is
            // rejected here.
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
            // x.(type) leaves Type null; this is how a type switch guard is marked.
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
            // A "}" is not consumed, so the enclosing block can still close.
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
        // An index needs an expression operand. A call may apply to a type, since conversions look
        // like calls.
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
          case NodeKind::IndexListExpr:
            // A negative level means a control clause header such as "if x {". There, "{" after a
            // name, selector or index starts the block rather than a literal.
            if (expr_lev_ < 0) return x;
            break;
          // These types can only be literal types, so "{" after them is a literal even in a
          // header.
          case NodeKind::ArrayType:
          case NodeKind::StructType:
          case NodeKind::MapType:
            break;
          default:
            // Anything else, such as a call or a literal, ends the primary expression before "{".
            return x;
        }
        // "(T){...}" is reported but still parsed as a literal.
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
      // "~" is parsed here like the other unary operators; check_expr accepts the resulting
      // UnaryExpr.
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
        // The loop only continues while the channel just rewritten was send-only. For "<-chan<-
        // int", that channel becomes receive-only, its value int is not a channel, and dir remains
        // SEND. So "channel type" is reported at the inner arrow.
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
// Without check the operands may be types: the head of a type parameter
// list, "[P *[]int]", reads as a product until it is taken apart.
Node* Parser::parse_binary_expr(Node* x, int prec1, bool check) {
  if (x == nullptr) x = parse_unary_expr();
  NestSteps steps(this);
  for (;;) {
    steps.step();
    Token op = tok_;
    // On a right-hand side, "=" is taken as "==": expect then reports "expected '=='", and parsing
    // continues as a comparison.
    if (in_rhs_ && op == Token::ASSIGN) op = Token::EQL;
    int oprec = precedence(op);
    // A token that is not a binary operator has a precedence below any prec1 passed in, so it ends
    // the expression.
    if (oprec < prec1) return x;
    Pos pos = expect(op);
    // For a + b * c, the right operand of + is parsed with prec1 one above that of +. So * is
    // taken there and b * c groups first. For a - b - c, the second - is below that bound, so it
    // returns to this loop and groups left.
    Node* y = parse_binary_expr(nullptr, oprec + 1, check);
    if (check) {
      x = check_expr(x);
      y = check_expr(y);
    }
    BinaryExpr* b = arena_.make<BinaryExpr>();
    b->X = x;
    b->OpPos = pos;
    b->Op = op;
    b->Y = y;
    x = b;
  }
}

// in_rhs_ is restored afterwards, so nested and following parses see the caller's setting.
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
  // Unlike parse_rhs, a type is accepted here; only [...]T is rejected.
  Node* x = check_expr_or_type(parse_expr());
  in_rhs_ = old;
  return x;
}

}  // namespace gosyntax::parsing
