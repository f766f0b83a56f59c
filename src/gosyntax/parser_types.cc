// Types: names and instances, arrays, structs, pointers, functions (with
// type parameters), interfaces (with type sets), maps, channels.
#include "gosyntax/parser_internal.h"

namespace gosyntax::parsing {

// ---------------------------------------------------------------------------
// Types

Node* Parser::parse_type() { return type_or_bad("type"); }

Node* Parser::type_or_bad(const char* expected) {
  Node* typ = try_ident_or_type();
  if (typ == nullptr) {
    Pos pos = pos_;
    error_expected(pos, expected);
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

// X[A] or X[A, B, ...] from the type arguments on the scratch stack above m.
Node* Parser::pack_index_expr(Node* x, Pos lbrack, size_t m, Pos rbrack) {
  if (mark() - m == 1) {
    IndexExpr* ie = arena_.make<IndexExpr>();
    ie->X = x;
    ie->Lbrack = lbrack;
    ie->Index = scratch_[m];
    ie->Rbrack = rbrack;
    scratch_.resize(m);
    return ie;
  }
  IndexListExpr* il = arena_.make<IndexListExpr>();
  il->X = x;
  il->Lbrack = lbrack;
  il->Indices = finish<Expr>(m);
  il->Rbrack = rbrack;
  return il;
}

// TypeList [ "," ], up to the closing "]": the types go on the scratch stack.
void Parser::push_type_args() {
  while (tok_ != Token::RBRACK && tok_ != Token::EOF_) {
    push(parse_type());
    if (!at_comma("type argument list", Token::RBRACK)) break;
    next();
  }
}

// TypeArgs = "[" TypeList [ "," ] "]" .
Node* Parser::parse_type_instance(Node* typ) {
  Pos opening = expect(Token::LBRACK);
  expr_lev_++;
  size_t m = mark();
  push_type_args();
  expr_lev_--;
  Pos closing = expect_closing(Token::RBRACK, "type argument list");
  if (mark() == m) {
    error_expected(closing, "type argument list");
    IndexExpr* ie = arena_.make<IndexExpr>();
    ie->X = typ;
    ie->Lbrack = opening;
    ie->Index = bad_expr(opening + 1, closing);
    ie->Rbrack = closing;
    return ie;
  }
  return pack_index_expr(typ, opening, m, closing);
}

// ArrayType = "[" [ ArrayLength | "..." ] "]" ElementType .
// "[" is consumed already; so is the length when len is not null.
ArrayType* Parser::parse_array_type(Pos lbrack, Node* len) {
  if (len == nullptr) {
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
  }
  if (tok_ == Token::COMMA) {
    // Trailing commas belong to type parameter lists, not to array lengths:
    // accept one for better recovery but complain.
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

// A field or parameter "name [": an array or slice type follows the name,
// or the name is an instantiated type, name[A, B]. Sets *name_out to null
// in the second case.
Node* Parser::parse_array_field_or_type_instance(Ident* name, Ident** name_out) {
  *name_out = name;
  Pos lbrack = expect(Token::LBRACK);
  size_t m = mark();
  if (tok_ != Token::RBRACK) {
    expr_lev_++;
    push(parse_rhs_or_type());
    while (tok_ == Token::COMMA) {
      next();
      push(parse_rhs_or_type());
    }
    expr_lev_--;
  }
  Pos rbrack = expect(Token::RBRACK);
  size_t nargs = mark() - m;
  if (nargs == 0) {
    ArrayType* a = arena_.make<ArrayType>();
    a->Lbrack = lbrack;
    a->Elt = parse_type();
    return a;
  }
  if (nargs == 1) {
    if (Node* elt = try_ident_or_type()) {
      ArrayType* a = arena_.make<ArrayType>();
      a->Lbrack = lbrack;
      a->Len = scratch_[m];
      a->Elt = elt;
      scratch_.resize(m);
      return a;
    }
  }
  *name_out = nullptr;
  return pack_index_expr(name, lbrack, m, rbrack);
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
          f->Type = parse_array_field_or_type_instance(name, &out);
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
// A name already parsed comes in name. In type parameter lists
// (type_sets_ok) a constraint may be a union of terms or an approximation.
void Parser::parse_param_decl(Ident* name, bool type_sets_ok, Ident** name_out, Node** typ_out) {
  *name_out = nullptr;
  *typ_out = nullptr;
  Token tok = name != nullptr ? Token::IDENT : tok_;
  if (name == nullptr && type_sets_ok && tok_ == Token::TILDE) {
    *typ_out = embedded_elem(nullptr);
    return;
  }
  switch (tok) {
    case Token::IDENT: {
      Ident* n = name != nullptr ? name : parse_ident();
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
          *typ_out = parse_array_field_or_type_instance(n, name_out);
          break;
        case Token::ELLIPSIS:
          *typ_out = parse_dots_type();
          return;  // no union after ...T
        case Token::PERIOD:
          *typ_out = parse_qualified_ident(n);
          *name_out = nullptr;
          break;
        case Token::TILDE:
          if (type_sets_ok) {
            *typ_out = embedded_elem(nullptr);
            return;
          }
          break;
        case Token::OR:
          if (type_sets_ok) {
            *typ_out = embedded_elem(n);
            *name_out = nullptr;
            return;
          }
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
      return;  // no union after ...T
    default:
      error_expected(pos_, "')'");
      advance(kExprEnd);
  }
  // [name] type "|" ...
  if (type_sets_ok && tok_ == Token::OR && *typ_out != nullptr) *typ_out = embedded_elem(*typ_out);
}

// ParameterList = ParameterDecl { "," ParameterDecl } .
// TypeParams = "[" TypeParamList [ "," ] "]" . (closing is then "]")
// name0 and typ0, when not null, are the first name and type, parsed already.
List<Field> Parser::parse_parameter_list(Ident* name0, Node* typ0, Token closing) {
  bool tparams = closing == Token::RBRACK;
  Pos pos = name0 != nullptr ? name0->NamePos : pos_;
  // Pairs (name, type) on the scratch stack.
  size_t m = mark();
  int named = 0;
  int count = 0;
  while (name0 != nullptr || (tok_ != closing && tok_ != Token::EOF_)) {
    Ident* name;
    Node* typ;
    if (typ0 != nullptr) {
      if (tparams) typ0 = embedded_elem(typ0);
      name = name0;
      typ = typ0;
    } else {
      parse_param_decl(name0, tparams, &name, &typ);
    }
    name0 = nullptr;
    typ0 = nullptr;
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

// Parameters = "(" [ ParameterList [ "," ] ] ")" .
// With tparams, a list of type parameters may come first: it is stored
// there unless it is empty, which is an error.
FieldList* Parser::parse_parameters(FieldList** tparams) {
  if (tparams != nullptr && tok_ == Token::LBRACK) {
    Pos opening = pos_;
    next();
    List<Field> list = parse_parameter_list(nullptr, nullptr, Token::RBRACK);
    Pos closing = expect(Token::RBRACK);
    if (list.len == 0) {
      error(closing, "empty type parameter list");
    } else {
      FieldList* tl = arena_.make<FieldList>();
      tl->Opening = opening;
      tl->List_ = list;
      tl->Closing = closing;
      *tparams = tl;
    }
  }
  FieldList* fl = arena_.make<FieldList>();
  fl->Opening = expect(Token::LPAREN);
  if (tok_ != Token::RPAREN) fl->List_ = parse_parameter_list(nullptr, nullptr, Token::RPAREN);
  fl->Closing = expect(Token::RPAREN);
  return fl;
}

// Result = Parameters | Type .
FieldList* Parser::parse_result() {
  if (tok_ == Token::LPAREN) return parse_parameters(nullptr);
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
  // Type parameters are parsed for recovery and then dropped.
  FieldList* tparams = nullptr;
  ft->Params = parse_parameters(&tparams);
  if (tparams != nullptr) error(tparams->Opening, "function type must have no type parameters");
  ft->Results = parse_result();
  return ft;
}

// MethodSpec = MethodName Signature | InterfaceTypeName [ TypeArgs ] .
// A union or approximation that follows an embedded type is added by the
// caller.
Field* Parser::parse_method_spec() {
  Field* f = arena_.make<Field>();
  f->Doc = lead_comment_;
  Node* x = parse_type_name(nullptr);
  if (x->kind != NodeKind::Ident) {
    // An embedded qualified type, maybe instantiated.
    f->Type = tok_ == Token::LBRACK ? parse_type_instance(x) : x;
    return f;
  }
  auto* ident = static_cast<Ident*>(x);
  if (tok_ == Token::LBRACK) {
    // A method with type parameters, or an embedded instantiated type.
    Pos lbrack = pos_;
    next();
    expr_lev_++;
    Node* first = parse_expr();
    expr_lev_--;
    if (first->kind == NodeKind::Ident && tok_ != Token::COMMA && tok_ != Token::RBRACK) {
      // m[T any](): parsed for recovery, then the list is dropped.
      parse_parameter_list(static_cast<Ident*>(first), nullptr, Token::RBRACK);
      expect(Token::RBRACK);
      error(lbrack, "interface method must have no type parameters");
      FuncType* ft = arena_.make<FuncType>();
      ft->Params = parse_parameters(nullptr);
      ft->Results = parse_result();
      f->Names = single<Ident>(ident);
      f->Type = ft;
      return f;
    }
    size_t m = mark();
    push(first);
    if (at_comma("type argument list", Token::RBRACK)) {
      expr_lev_++;
      next();
      push_type_args();
      expr_lev_--;
    }
    Pos rbrack = expect_closing(Token::RBRACK, "type argument list");
    f->Type = pack_index_expr(ident, lbrack, m, rbrack);
    return f;
  }
  if (tok_ == Token::LPAREN) {
    FuncType* ft = arena_.make<FuncType>();
    ft->Params = parse_parameters(nullptr);
    ft->Results = parse_result();
    f->Names = single<Ident>(ident);
    f->Type = ft;
    return f;
  }
  f->Type = x;  // embedded interface
  return f;
}

// Union of terms: Term { "|" Term } .  x, when not null, is the first term.
Node* Parser::embedded_elem(Node* x) {
  if (x == nullptr) x = embedded_term();
  while (tok_ == Token::OR) {
    BinaryExpr* b = arena_.make<BinaryExpr>();
    b->OpPos = pos_;
    b->Op = Token::OR;
    next();
    b->X = x;
    b->Y = embedded_term();
    x = b;
  }
  return x;
}

// Term = [ "~" ] Type .
Node* Parser::embedded_term() {
  if (tok_ == Token::TILDE) {
    UnaryExpr* u = arena_.make<UnaryExpr>();
    u->OpPos = pos_;
    u->Op = Token::TILDE;
    next();
    u->X = parse_type();
    return u;
  }
  return type_or_bad("~ term or type");
}

// InterfaceType = "interface" "{" { ( MethodSpec | InterfaceElem ) ";" } "}" .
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
      if (!f->Names.nonnil) f->Type = embedded_elem(f->Type);
    } else if (tok_ == Token::TILDE) {
      f = arena_.make<Field>();
      f->Type = embedded_elem(nullptr);
    } else {
      // Any other type is accepted as an element (and rejected later where
      // it cannot be one).
      Node* t = try_ident_or_type();
      if (t == nullptr) break;
      f = arena_.make<Field>();
      f->Type = embedded_elem(t);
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
      return parse_array_type(lbrack, nullptr);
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

}  // namespace gosyntax::parsing
