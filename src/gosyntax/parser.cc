// Recursive-descent parser with one token of lookahead. Error recovery and
// the wording of every error follow Go's own parser, so that the first error
// and the number of errors of a malformed file agree with the Go toolchain.
#include "gosyntax/parser.h"

#include <algorithm>
#include <string>
#include <vector>

#include "gosyntax/parser_internal.h"
#include "gosyntax/quote.h"
#include "gosyntax/resolver.h"
#include "gosyntax/unicode.h"

namespace gosyntax {
namespace parsing {

namespace {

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


}  // namespace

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

// Whether x is a type element and nothing else: never an ordinary
// expression, whatever the parentheses around it.
static bool is_type_elem(const Node* x) {
  switch (x->kind) {
    case NodeKind::ArrayType:
    case NodeKind::StructType:
    case NodeKind::FuncType:
    case NodeKind::InterfaceType:
    case NodeKind::MapType:
    case NodeKind::ChanType:
      return true;
    case NodeKind::BinaryExpr:
      return is_type_elem(static_cast<const BinaryExpr*>(x)->X) ||
             is_type_elem(static_cast<const BinaryExpr*>(x)->Y);
    case NodeKind::UnaryExpr:
      return static_cast<const UnaryExpr*>(x)->Op == Token::TILDE;
    case NodeKind::ParenExpr:
      return is_type_elem(static_cast<const ParenExpr*>(x)->X);
    default:
      return false;
  }
}

// Splits x into a name and the type after it when x can be read as
// "name type": "P *C" parses as the product P*C, "P (C)" as a call. The
// split is made when the rest is a type element only, or when force is
// set. Returns the name, or null when x does not split; *typ gets the rest
// (null for a plain name).
Ident* Parser::extract_name(Node* x, bool force, Node** typ) {
  *typ = nullptr;
  switch (x->kind) {
    case NodeKind::Ident:
      return static_cast<Ident*>(x);
    case NodeKind::BinaryExpr: {
      auto* b = static_cast<BinaryExpr*>(x);
      if (b->Op == Token::MUL) {
        if (b->X->kind == NodeKind::Ident && (force || is_type_elem(b->Y))) {
          StarExpr* star = arena_.make<StarExpr>();
          star->Star = b->OpPos;
          star->X = b->Y;
          *typ = star;
          return static_cast<Ident*>(b->X);
        }
      } else if (b->Op == Token::OR) {
        Node* lhs;
        Ident* name = extract_name(b->X, force || is_type_elem(b->Y), &lhs);
        if (name != nullptr && lhs != nullptr) {
          BinaryExpr* op = arena_.make<BinaryExpr>(*b);
          op->X = lhs;
          *typ = op;
          return name;
        }
      }
      break;
    }
    case NodeKind::CallExpr: {
      auto* c = static_cast<CallExpr*>(x);
      if (c->Fun->kind == NodeKind::Ident && c->Args.len == 1 && c->Ellipsis == NoPos &&
          (force || is_type_elem(c->Args.data[0]))) {
        *typ = c->Args.data[0];
        return static_cast<Ident*>(c->Fun);
      }
      break;
    }
    default:
      break;
  }
  return nullptr;
}

// The rest of a generic type's declaration: its type parameters after the
// first name (and the first constraint, when typ0 is not null), and its type.
void Parser::parse_generic_type(TypeSpec* spec, Pos lbrack, Ident* name0, Node* typ0) {
  List<Field> list = parse_parameter_list(name0, typ0, Token::RBRACK);
  FieldList* tl = arena_.make<FieldList>();
  tl->Opening = lbrack;
  tl->List_ = list;
  tl->Closing = expect(Token::RBRACK);
  spec->TypeParams = tl;
  if (tok_ == Token::ASSIGN) {
    // An alias with type parameters: left for the type checker to reject.
    spec->Assign = pos_;
    next();
  }
  spec->Type = parse_type();
}

// TypeSpec = identifier [ TypeParams ] [ "=" ] Type .
// "type A [" starts an array type or a list of type parameters: "[N]int"
// and "[P *C]" (the length N, or the product P*C) read the same up to the
// "]". The expression after "[" is parsed and then taken apart when it can
// only be, or (before a comma) can also be, a name with a constraint.
Node* Parser::parse_type_spec(CommentGroup* doc, Token, int) {
  TypeSpec* s = arena_.make<TypeSpec>();
  s->Doc = doc;
  s->Name = parse_ident();
  if (tok_ == Token::LBRACK) {
    Pos lbrack = pos_;
    next();
    if (tok_ == Token::IDENT) {
      // "P [" can only start a constraint such as []E: an index expression
      // is never a constant array length.
      Node* x = parse_ident();
      if (tok_ != Token::LBRACK) {
        expr_lev_++;
        x = parse_binary_expr(parse_primary_expr(x), kLowestPrec + 1, false);
        expr_lev_--;
      }
      Node* ptype;
      Ident* pname = extract_name(x, tok_ == Token::COMMA, &ptype);
      if (pname != nullptr && (ptype != nullptr || tok_ != Token::RBRACK)) {
        parse_generic_type(s, lbrack, pname, ptype);
      } else {
        s->Type = parse_array_type(lbrack, x);
      }
    } else {
      s->Type = parse_array_type(lbrack, nullptr);
    }
  } else {
    if (tok_ == Token::ASSIGN) {
      s->Assign = pos_;
      next();
    }
    s->Type = parse_type();
  }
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

// FunctionDecl = "func" [ Receiver ] FunctionName [ TypeParams ] Signature [ FunctionBody ] .
FuncDecl* Parser::parse_func_decl() {
  FuncDecl* d = arena_.make<FuncDecl>();
  d->Doc = lead_comment_;
  FuncType* ft = arena_.make<FuncType>();
  ft->Func = expect(Token::FUNC);
  if (tok_ == Token::LPAREN) d->Recv = parse_parameters(nullptr);
  d->Name = parse_ident();
  ft->Params = parse_parameters(&ft->TypeParams);
  if (d->Recv != nullptr && ft->TypeParams != nullptr) {
    // Parsed for recovery, then dropped.
    error(ft->TypeParams->Opening, "method must have no type parameters");
    ft->TypeParams = nullptr;
  }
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
  if (has_errors()) return nullptr;
  File* file = arena_.make<File>();
  file->Doc = lead_comment_;
  file->Package = expect(Token::PACKAGE);
  file->Name = parse_ident();
  expect_semi();
  if (has_errors()) return nullptr;
  size_t m = mark();
  while (tok_ == Token::IMPORT) push(parse_gen_decl(Token::IMPORT, &Parser::parse_import_spec));
  while (tok_ != Token::EOF_) push(parse_decl(kDeclStart));
  file->Decls = finish<Decl>(m);
  copy_list(file->Imports, imports_);
  copy_list(file->Comments, comments_);
  file->func_lits = func_lits_;
  return file;
}

}  // namespace parsing

File* parse_file(FileSet& fset, std::string_view filename, std::string_view src, unsigned mode,
                 Arena& arena, ErrorList& errors) {
  if (!fset.has_room(static_cast<int64_t>(src.size()))) {
    errors.add(Position{filename, 0, 1, 1}, "file too large: positions cover 2 GiB of source");
    return nullptr;
  }
  SourceFile* sf = fset.add_file(filename, static_cast<int64_t>(src.size()));
  arena.reserve(src.size() * 4);  // a tree takes about four times its source
  File* file = nullptr;
  try {
    parsing::Parser p(sf, src, mode, arena, errors);
    file = p.parse_file();
  } catch (const parsing::Bailout&) {
    file = nullptr;
  }
  errors.sort();
  if (!(mode & SkipObjectResolution)) file = resolve_parsed(fset, file, arena, errors);
  return file;
}

File* resolve_parsed(FileSet& fset, File* file, Arena& arena, ErrorList& errors) {
  if (file == nullptr) return nullptr;
  Pos at = NoPos;
  if (resolve_file(file, arena, &at)) return file;
  // Always recorded, whatever errors came before.
  errors.add(fset.position(at), kScopeDepthError);
  errors.sort();
  return nullptr;
}

}  // namespace gosyntax
