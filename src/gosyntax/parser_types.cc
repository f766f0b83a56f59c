// Types: names, arrays, structs, pointers, functions, interfaces, maps, channels.
#include "gosyntax/parser_internal.h"

namespace gosyntax::parsing {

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
void Parser::parse_param_decl(Ident** name_out, Node** typ_out) {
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
    parse_param_decl(&name, &typ);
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

}  // namespace gosyntax::parsing
