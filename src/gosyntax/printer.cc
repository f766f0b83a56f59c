#include "gosyntax/printer.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "gosyntax/arena.h"
#include "gosyntax/ast.h"
#include "gosyntax/errors.h"
#include "gosyntax/parser.h"
#include "gosyntax/position.h"
#include "gosyntax/quote.h"

namespace gosyntax {

namespace {

/// Thrown for a construct this printer does not lay out.
struct Unsupported {
  Pos pos;
  std::string what;
};

// gofmt keeps at most one empty line between two elements.
constexpr int kMaxNewlines = 2;
// A function body stays on its header's line when both fit in this many bytes.
constexpr int kMaxOneLine = 100;

// The value of an import spec's path literal.
std::string import_path(const ImportSpec* s) {
  std::string v;
  if (!unquote(s->Path->Value, &v)) v = s->Path->Value;
  return v;
}

// The width of s in columns: its runes.
size_t rune_count(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

int clamp_newlines(int n, int min) {
  if (n > kMaxNewlines) n = kMaxNewlines;
  return n < min ? min : n;
}

// Expressions and types. Messages use it without a source file and get
// every form on one line. The formatter passes its file, lays out struct and
// interface types over several lines where gofmt does, spaces binary
// operators by their depth as gofmt does, and refuses what it would lay out
// differently from gofmt: anything spanning lines in the source, literals of
// code other than empty composite literals.
class ExprPrinter {
 public:
  ExprPrinter(const SourceFile* file, std::string* out, NameWriter* names = nullptr)
      : file_(file), out_(*out), names_(names) {}

  void expr(const Node* e) { expr1(e, 1); }

 protected:
  bool laying_out() const { return file_ != nullptr; }
  // Struct and interface bodies with blanks inside their braces, and tags.
  bool spaced() const { return laying_out() || names_ != nullptr; }
  int line(Pos p) const { return file_->position(p, false).Line; }
  [[noreturn]] static void refuse(Pos p, std::string what) { throw Unsupported{p, std::move(what)}; }
  // Refused by the formatter when the positions stand on different lines.
  void one_line(Pos a, Pos b, const char* what) {
    if (laying_out() && a && b && line(a) != line(b)) refuse(a, what);
  }

  // Refused unless each element starts on the line where the one before
  // it ends (the first on open's line) and close stands on the last one's.
  template <typename Elems>
  void chained(Pos open, const Elems& elems, Pos close, const char* what) {
    if (!laying_out()) return;
    Pos end = open;
    for (int32_t i = 0; i < elems.len; ++i) {
      const Node* n = elems.data[i];
      if (line(node_pos(n)) != line(end)) refuse(node_pos(n), what);
      end = node_end(n) - 1;
    }
    if (close && line(close) != line(end)) refuse(close, what);
  }

  void expr1(const Node* e, int depth);
  bool type_expr(const Node* e);
  bool operand(const Node* e, int depth);
  void binary(const BinaryExpr* x, int depth);
  void unary(const UnaryExpr* x, int depth);
  void params(const FieldList* list, char open = '(', char close = ')');
  void field_names(const Field* f);
  void field(const Field* f);
  void signature(const FuncType* t);
  void expr_list(const List<Expr>& list, int depth = 1);
  void body(const char* keyword, const FieldList* list, bool methods);
  bool fits_one_line(const FieldList* list);
  void lines(const FieldList* list, bool methods);
  std::string text_of(const Node* e);

  const SourceFile* file_;
  std::string& out_;
  int indent_ = 0;
  NameWriter* names_ = nullptr;
};

class Printer : ExprPrinter {
 public:
  using ExprPrinter::ExprPrinter;

  void print_file(const File* f);

 private:
  void newlines(int n) { out_.append(static_cast<size_t>(n), '\n'); }
  void indent() { out_.append(static_cast<size_t>(indent_), '\t'); }

  void decl(const Node* d);
  void import_decl(const GenDecl* d);
  void import_spec(const ImportSpec* s);
  void func_decl(const FuncDecl* d);
  void block(const BlockStmt* b);
  void stmt(const Node* s);
};

// The keyword of a top-level declaration; a run of declarations with the
// same keyword is not set apart by empty lines.
Token decl_tok(const Node* d) {
  if (d->kind == NodeKind::FuncDecl) return Token::FUNC;
  if (d->kind == NodeKind::GenDecl) return static_cast<const GenDecl*>(d)->Tok;
  return Token::ILLEGAL;
}

// Doc comments made of line comments only are rewritten by gofmt into a
// canonical form (headings, lists, code blocks, directives last); only one
// paragraph of plain "// text" lines is known to stay as it is. Groups with
// a block comment are left alone by gofmt, except one block comment spanning
// lines.
bool plain_doc(const CommentGroup* g) {
  bool all_line = true;
  for (int32_t k = 0; k < g->List_.len; ++k) all_line &= g->List_[k]->Text.substr(0, 2) == "//";
  if (!all_line) return g->List_.len > 1 || g->List_[0]->Text.find('\n') == std::string_view::npos;
  for (int32_t k = 0; k < g->List_.len; ++k) {
    std::string_view t = g->List_[k]->Text;
    if (t.substr(0, 3) != "// " || t.size() < 4) return false;
    char c = t[3];
    if (c == ' ' || c == '\t' || c == '#' || c == '-' || c == '+' || c == '*' || c == '[' ||
        (c >= '0' && c <= '9'))
      return false;
  }
  return true;
}

void Printer::print_file(const File* f) {
  // Top-level elements in source order: comment groups, the package clause
  // and the declarations. Comments inside a declaration are not laid out here.
  struct Element {
    Pos start, end;
    const Node* node;  // a CommentGroup, a declaration, or the File (package clause)
  };
  std::vector<Element> elems;
  elems.push_back({f->Package, node_end(f->Name), f});
  for (int32_t i = 0; i < f->Decls.len; ++i) {
    const Node* d = f->Decls.data[i];
    elems.push_back({node_pos(d), node_end(d), d});
  }
  std::unordered_set<const CommentGroup*> docs = {f->Doc};
  for (int32_t i = 0; i < f->Decls.len; ++i) {
    const Node* d = f->Decls.data[i];
    if (d->kind == NodeKind::FuncDecl) docs.insert(static_cast<const FuncDecl*>(d)->Doc);
    if (d->kind == NodeKind::GenDecl) docs.insert(static_cast<const GenDecl*>(d)->Doc);
  }
  for (int32_t i = 0; i < f->Comments.len; ++i) {
    const CommentGroup* g = f->Comments[i];
    Pos start = g->List_[0]->Slash;
    for (int32_t k = 0; k < g->List_.len; ++k) {
      // gofmt keeps "//go:build" and "// +build" lines in step with each other.
      std::string_view t = g->List_[k]->Text;
      if (t.substr(0, 10) == "//go:build" || t.substr(0, 9) == "// +build")
        refuse(g->List_[k]->Slash, "build constraint");
    }
    if (docs.count(g) && !plain_doc(g)) refuse(start, "doc comment");
    for (int32_t k = 1; k < g->List_.len; ++k)
      if (line(g->List_[k]->Slash) == line(g->List_[k - 1]->Slash))
        refuse(g->List_[k]->Slash, "two comments on one line");
    elems.push_back({start, node_end(g), g});
  }
  std::stable_sort(elems.begin(), elems.end(),
                   [](const Element& a, const Element& b) { return a.start < b.start; });
  Pos decl_end = NoPos;
  for (const Element& e : elems) {
    if (e.node->kind != NodeKind::CommentGroup) decl_end = e.end;
    else if (e.start < decl_end) refuse(e.start, "comment inside a declaration");
  }

  // A declaration of a different kind than the one before is set apart by an
  // empty line. So is the first comment after the package clause or a
  // declaration: the line break pending there counts on top of the comment's
  // own distance.
  Token prev_tok = Token::ILLEGAL;
  for (size_t i = 0; i < elems.size(); ++i) {
    const Element& e = elems[i];
    if (i > 0) {
      const Element& prev = elems[i - 1];
      int gap = line(e.start) - line(prev.end - 1);
      if (gap < 1) refuse(e.start, "two elements on one line");
      int min = 1;
      bool comment = e.node->kind == NodeKind::CommentGroup;
      bool after_comment = prev.node->kind == NodeKind::CommentGroup;
      if (comment && !after_comment) {
        min = 2;
      } else if (!comment && !after_comment) {
        if (decl_tok(e.node) != prev_tok) min = 2;
      }
      newlines(clamp_newlines(gap, min));
    }
    switch (e.node->kind) {
      case NodeKind::File:
        out_ += "package ";
        out_ += f->Name->Name;
        prev_tok = Token::ILLEGAL;
        break;
      case NodeKind::CommentGroup: {
        const CommentGroup* g = static_cast<const CommentGroup*>(e.node);
        for (int32_t k = 0; k < g->List_.len; ++k) {
          const Comment* c = g->List_[k];
          if (k > 0) newlines(clamp_newlines(line(c->Slash) - line(g->List_[k - 1]->Slash), 1));
          std::string_view text = c->Text;
          if (text.substr(0, 2) == "/*" && text.find('\n') != std::string_view::npos)
            refuse(c->Slash, "comment spanning lines");
          // Line comments lose trailing blanks and tabs.
          if (text.substr(0, 2) == "//")
            while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
          out_ += text;
        }
        break;
      }
      default:
        decl(e.node);
        prev_tok = decl_tok(e.node);
        break;
    }
  }
  out_ += '\n';
}

void Printer::decl(const Node* d) {
  if (d->kind == NodeKind::FuncDecl) return func_decl(static_cast<const FuncDecl*>(d));
  if (d->kind == NodeKind::GenDecl && static_cast<const GenDecl*>(d)->Tok == Token::IMPORT)
    return import_decl(static_cast<const GenDecl*>(d));
  refuse(node_pos(d), "declaration");
}

// Import paths are sorted within each run of specs on adjacent lines.
void Printer::import_decl(const GenDecl* d) {
  out_ += "import";
  if (!d->Lparen && d->Specs.len == 1) {
    out_ += ' ';
    import_spec(static_cast<const ImportSpec*>(d->Specs.data[0]));
    return;
  }
  out_ += " (";
  if (d->Specs.len == 0) {
    out_ += ')';
    return;
  }
  std::vector<const ImportSpec*> specs;
  for (int32_t i = 0; i < d->Specs.len; ++i) specs.push_back(static_cast<const ImportSpec*>(d->Specs.data[i]));
  auto path_of = [](const ImportSpec* s) { return import_path(s); };
  auto name_of = [](const ImportSpec* s) { return s->Name ? s->Name->Name : std::string_view(); };
  // Runs of specs on consecutive lines.
  std::vector<int> gaps(specs.size(), 0);  // newlines before each spec
  for (size_t i = 1; i < specs.size(); ++i)
    gaps[i] = clamp_newlines(line(specs[i]->Path->ValuePos) - line(node_end(specs[i - 1]) - 1), 1);
  for (size_t i = 0; i < specs.size();) {
    size_t j = i + 1;
    while (j < specs.size() && gaps[j] == 1) ++j;
    std::stable_sort(specs.begin() + static_cast<long>(i), specs.begin() + static_cast<long>(j),
                     [&](const ImportSpec* a, const ImportSpec* b) {
                       if (path_of(a) != path_of(b)) return path_of(a) < path_of(b);
                       return name_of(a) < name_of(b);
                     });
    i = j;
  }
  indent_++;
  const ImportSpec* prev = nullptr;
  for (size_t i = 0; i < specs.size(); ++i) {
    // A spec identical to the one before it (same name and path) is dropped.
    if (prev && gaps[i] == 1 && path_of(prev) == path_of(specs[i]) && name_of(prev) == name_of(specs[i]))
      continue;
    newlines(i == 0 ? 1 : gaps[i]);
    indent();
    import_spec(specs[i]);
    prev = specs[i];
  }
  indent_--;
  out_ += "\n)";
}

// A path is written in its plain double-quoted form ("\x61" and `a` as
// "a"); the parse has made sure that it is a valid import path.
void Printer::import_spec(const ImportSpec* s) {
  if (s->Name) {
    out_ += s->Name->Name;
    out_ += ' ';
  }
  append_quoted(out_, import_path(s));
}

void Printer::func_decl(const FuncDecl* d) {
  size_t start = out_.size();
  out_ += "func ";
  if (d->Recv) {
    params(d->Recv);
    out_ += ' ';
  }
  out_ += d->Name->Name;
  if (d->Type->TypeParams) params(d->Type->TypeParams, '[', ']');
  signature(d->Type);
  if (!d->Body) return;
  const BlockStmt* b = d->Body;
  // A body whose braces stand on one line stays there if it is small.
  if (line(b->Lbrace) == line(b->Rbrace) && b->List_.len <= 5) {
    size_t header = out_.size() - start;
    std::string saved;
    saved.swap(out_);
    for (int32_t i = 0; i < b->List_.len; ++i) {
      if (i > 0) out_ += "; ";
      stmt(b->List_.data[i]);
    }
    std::string body;
    body.swap(out_);
    out_.swap(saved);
    if (header + 1 + body.size() <= static_cast<size_t>(kMaxOneLine) &&
        body.find('\n') == std::string::npos) {
      out_ += "\v{";  // aligned with the neighbouring one-line bodies
      if (!body.empty()) {
        out_ += ' ';
        out_ += body;
        out_ += ' ';
      }
      out_ += '}';
      return;
    }
  }
  out_ += ' ';
  block(b);
}

void Printer::block(const BlockStmt* b) {
  out_ += '{';
  indent_++;
  Pos prev_end = b->Lbrace + 1;
  for (int32_t i = 0; i < b->List_.len; ++i) {
    const Node* s = b->List_.data[i];
    if (s->kind == NodeKind::EmptyStmt) continue;
    Pos p = s->kind == NodeKind::ReturnStmt ? static_cast<const ReturnStmt*>(s)->Return : NoPos;
    if (s->kind == NodeKind::ExprStmt) {
      const Node* x = static_cast<const ExprStmt*>(s)->X;
      while (x->kind == NodeKind::CallExpr) x = static_cast<const CallExpr*>(x)->Fun;
      while (x->kind == NodeKind::SelectorExpr) x = static_cast<const SelectorExpr*>(x)->X;
      if (x->kind == NodeKind::Ident) p = static_cast<const Ident*>(x)->NamePos;
    }
    if (!p) refuse(NoPos, "statement");
    newlines(clamp_newlines(line(p) - line(prev_end - 1), 1));
    indent();
    stmt(s);
    prev_end = node_end(s);
  }
  indent_--;
  newlines(clamp_newlines(line(b->Rbrace) - line(prev_end - 1), 1));
  indent();
  out_ += '}';
}

void Printer::stmt(const Node* s) {
  switch (s->kind) {
    case NodeKind::ReturnStmt: {
      auto* r = static_cast<const ReturnStmt*>(s);
      out_ += "return";
      chained(r->Return, r->Results, NoPos, "result list spanning lines");
      if (r->Results.len > 0) {
        out_ += ' ';
        expr_list(r->Results);
      }
      return;
    }
    case NodeKind::ExprStmt:
      expr(static_cast<const ExprStmt*>(s)->X);
      return;
    default:
      refuse(NoPos, "statement");
  }
}

// A field list on one line: "(a, b T, c U)" or "(T, U)"; "[K, V any]"
// for type parameters. gofmt drops the parentheses around a parameter's type.
void ExprPrinter::params(const FieldList* list, char open, char close) {
  chained(list->Opening, list->List_, list->Closing, "parameter list spanning lines");
  out_ += open;
  for (int32_t i = 0; i < list->List_.len; ++i) {
    const Field* f = list->List_[i];
    if (i > 0) out_ += ", ";
    field_names(f);
    const Node* t = f->Type;
    while (laying_out() && t != nullptr && t->kind == NodeKind::ParenExpr) t = static_cast<const ParenExpr*>(t)->X;
    expr(t);
  }
  out_ += close;
}

// "a, b " before a field's type; nothing for an embedded field.
void ExprPrinter::field_names(const Field* f) {
  for (int32_t k = 0; k < f->Names.len; ++k) {
    if (k > 0) out_ += ", ";
    out_ += f->Names[k]->Name;
  }
  if (f->Names.len > 0) out_ += ' ';
}

// "a, b T `tag`"; tags are left out of messages.
void ExprPrinter::field(const Field* f) {
  field_names(f);
  expr(f->Type);
  if (spaced() && f->Tag != nullptr) {
    out_ += ' ';
    expr(f->Tag);
  }
}

void ExprPrinter::signature(const FuncType* t) {
  params(t->Params);
  const FieldList* r = t->Results;
  if (!r || r->List_.len == 0) return;
  out_ += ' ';
  const Field* only = r->List_.len == 1 ? r->List_[0] : nullptr;
  if (only && only->Names.len == 0) {
    // A single unnamed result stands without the list's parentheses; gofmt
    // drops its own as well, messages keep them.
    const Node* x = only->Type;
    while (laying_out() && x->kind == NodeKind::ParenExpr) x = static_cast<const ParenExpr*>(x)->X;
    expr(x);
    return;
  }
  params(r);
}

void ExprPrinter::expr_list(const List<Expr>& list, int depth) {
  for (int32_t i = 0; i < list.len; ++i) {
    if (i > 0) out_ += ", ";
    expr1(list.data[i], depth);
  }
}

// The text e is printed as, at the current indentation.
std::string ExprPrinter::text_of(const Node* e) {
  std::string text;
  ExprPrinter sub(file_, &text);
  sub.indent_ = indent_;
  sub.expr(e);
  return text;
}

// gofmt keeps a struct or interface written on one line there when it has
// a single element without a tag whose type is short: at most 30 bytes,
// counting the names as one.
bool ExprPrinter::fits_one_line(const FieldList* list) {
  if (list->List_.len != 1) return false;
  const Field* f = list->List_[0];
  if (f->Tag != nullptr) return false;
  std::string type = text_of(f->Type);  // a method's counts from "func"
  constexpr size_t kMaxSize = 30;
  return type.find('\n') == std::string::npos && (f->Names.len > 0 ? 1 : 0) + type.size() <= kMaxSize;
}

// The signature of an interface's method (methods: f is an element of an
// interface type); null for a field or an embedded type.
const FuncType* method_type(const Field* f, bool methods) {
  if (!methods || f->Names.len == 0 || f->Type == nullptr || f->Type->kind != NodeKind::FuncType) return nullptr;
  return static_cast<const FuncType*>(f->Type);
}

// "struct{}", "struct{ a T }", or the elements one a line, indented one
// level deeper than the closing brace.
void ExprPrinter::body(const char* keyword, const FieldList* list, bool methods) {
  out_ += keyword;
  if (list == nullptr || list->List_.len == 0) {
    one_line(list ? list->Opening : NoPos, list ? list->Closing : NoPos, "empty type spanning lines");
    out_ += "{}";
    return;
  }
  // Written over several lines, it stays so when each element has a line.
  bool spans = laying_out() && line(list->Opening) != line(list->Closing);
  if (spans) {
    Pos end = list->Opening;
    for (int32_t i = 0; i < list->List_.len; ++i) {
      const Node* f = list->List_.data[i];
      if (line(node_pos(f)) != line(end) + 1) refuse(node_pos(f), "elements not one a line");
      end = node_end(f) - 1;
    }
    if (line(list->Closing) != line(end) + 1) refuse(list->Closing, "elements not one a line");
  }
  if (!laying_out() || (!spans && fits_one_line(list))) {
    out_ += spaced() ? "{ " : "{";
    for (int32_t i = 0; i < list->List_.len; ++i) {
      const Field* f = list->List_[i];
      if (i > 0) out_ += "; ";
      if (const FuncType* m = method_type(f, methods)) {
        out_ += f->Names[0]->Name;
        signature(m);
      } else {
        field(f);
      }
    }
    out_ += spaced() ? " }" : "}";
    return;
  }
  out_ += " {";
  lines(list, methods);
  out_ += '\n';
  out_.append(static_cast<size_t>(indent_), '\t');
  out_ += '}';
}

// The elements of a struct or interface type one a line. Names, types and
// tags of struct fields are aligned in columns as gofmt's tab writer does
// it: a column runs over adjacent lines that have a cell in it. An
// embedded field has none and ends the run of names; a type spanning lines
// ends it after its last line; a field without a tag ends the run of types.
void ExprPrinter::lines(const FieldList* list, bool methods) {
  struct Line {
    std::string names, type, tag;
    bool named, multi;
  };
  std::vector<Line> ls;
  indent_++;
  for (int32_t i = 0; i < list->List_.len; ++i) {
    const Field* f = list->List_[i];
    Line l;
    if (const FuncType* m = method_type(f, methods)) {
      std::swap(l.names, out_);
      out_ += f->Names[0]->Name;
      signature(m);
      std::swap(l.names, out_);
      l.named = false;
    } else {
      for (int32_t k = 0; k < f->Names.len; ++k) l.names += (k > 0 ? ", " : "") + std::string(f->Names[k]->Name);
      l.named = f->Names.len > 0;
      l.type = text_of(f->Type);
      if (f->Tag != nullptr) l.tag = text_of(f->Tag);
    }
    l.multi = l.type.find('\n') != std::string::npos;
    ls.push_back(std::move(l));
  }
  std::vector<size_t> name_width(ls.size()), type_width(ls.size());
  for (size_t i = 0; i < ls.size();) {
    size_t j = i, w = 0;
    while (j < ls.size() && ls[j].named) {
      w = std::max(w, rune_count(ls[j].names));
      if (ls[j++].multi) break;
    }
    for (size_t k = i; k < j; ++k) name_width[k] = w;
    i = j == i ? i + 1 : j;
  }
  for (size_t i = 0; i < ls.size();) {
    size_t j = i, w = 0;
    while (j < ls.size() && !ls[j].tag.empty() && !ls[j].multi) w = std::max(w, rune_count(ls[j++].type));
    for (size_t k = i; k < j; ++k) type_width[k] = w;
    i = j == i ? i + 1 : j;
  }
  for (size_t i = 0; i < ls.size(); ++i) {
    const Line& l = ls[i];
    out_ += '\n';
    out_.append(static_cast<size_t>(indent_), '\t');
    out_ += l.names;
    if (l.named) out_.append(name_width[i] + 1 - rune_count(l.names), ' ');
    out_ += l.type;
    if (!l.tag.empty()) {
      out_.append(l.multi ? 1 : type_width[i] + 1 - rune_count(l.type), ' ');
      out_ += l.tag;
    }
  }
  indent_--;
}

// gofmt drops the blanks around the operators that bind tighter where an
// expression mixes precedences, and around all of them below the top level
// of an expression (in call arguments and indices).
namespace {

struct Mix {
  bool has4 = false, has5 = false;
  int max_problem = 0;
};

Mix walk_binary(const BinaryExpr* e) {
  Mix m;
  int prec = precedence(e->Op);
  m.has4 = prec == 4;
  m.has5 = prec == 5;
  auto merge = [&m](const Mix& o) {
    m.has4 |= o.has4;
    m.has5 |= o.has5;
    m.max_problem = std::max(m.max_problem, o.max_problem);
  };
  if (e->X->kind == NodeKind::BinaryExpr) {
    auto* l = static_cast<const BinaryExpr*>(e->X);
    if (precedence(l->Op) >= prec) merge(walk_binary(l));
  }
  const Node* y = e->Y;
  if (y->kind == NodeKind::BinaryExpr) {
    auto* r = static_cast<const BinaryExpr*>(y);
    if (precedence(r->Op) > prec) merge(walk_binary(r));
  } else if (y->kind == NodeKind::StarExpr) {
    if (e->Op == Token::QUO) m.max_problem = 5;  // "/*" would open a comment
  } else if (y->kind == NodeKind::UnaryExpr) {
    std::string pair = std::string(token_string(e->Op)) + std::string(token_string(static_cast<const UnaryExpr*>(y)->Op));
    if (pair == "/*" || pair == "&&" || pair == "&^") m.max_problem = 5;
    else if ((pair == "++" || pair == "--") && m.max_problem < 4) m.max_problem = 4;
  }
  return m;
}

int cutoff(const BinaryExpr* e, int depth) {
  Mix m = walk_binary(e);
  if (m.max_problem > 0) return m.max_problem + 1;
  if (m.has4 && m.has5) return depth == 1 ? 5 : 4;
  return depth == 1 ? 6 : 4;
}

int reduce_depth(int depth) { return depth > 1 ? depth - 1 : 1; }

}  // namespace

void ExprPrinter::binary(const BinaryExpr* x, int depth) {
  int prec = precedence(x->Op);
  if (!laying_out()) {
    expr1(x->X, depth);
    out_ += ' ';
    out_ += token_string(x->Op);
    out_ += ' ';
    expr1(x->Y, depth);
    return;
  }
  bool blank = prec < cutoff(x, depth);
  bool same = x->X->kind == NodeKind::BinaryExpr && precedence(static_cast<const BinaryExpr*>(x->X)->Op) == prec;
  expr1(x->X, depth + (same ? 0 : 1));
  if (blank) out_ += ' ';
  out_ += token_string(x->Op);
  if (blank) out_ += ' ';
  expr1(x->Y, depth + 1);
}

// Two operators that would run together into another token ("- -x") keep
// a blank between them.
void ExprPrinter::unary(const UnaryExpr* x, int depth) {
  std::string_view op = token_string(x->Op);
  out_ += op;
  if (spaced() && x->X->kind == NodeKind::UnaryExpr) {
    std::string_view inner = token_string(static_cast<const UnaryExpr*>(x->X)->Op);
    if ((op == "-" || op == "+" || op == "&") && inner.substr(0, 1) == op) out_ += ' ';
  }
  expr1(x->X, depth);
}

// Types: true when e was one.
bool ExprPrinter::type_expr(const Node* e) {
  switch (e->kind) {
    case NodeKind::ArrayType: {
      auto* x = static_cast<const ArrayType*>(e);
      out_ += '[';
      expr(x->Len);
      out_ += ']';
      expr(x->Elt);
      return true;
    }
    case NodeKind::MapType: {
      auto* x = static_cast<const MapType*>(e);
      out_ += "map[";
      expr(x->Key);
      out_ += ']';
      expr(x->Value);
      return true;
    }
    case NodeKind::ChanType: {
      auto* x = static_cast<const ChanType*>(e);
      if (x->Dir == RECV) out_ += "<-chan ";
      else if (x->Dir == SEND) out_ += "chan<- ";
      else out_ += "chan ";
      expr(x->Value);
      return true;
    }
    case NodeKind::Ellipsis:
      out_ += "...";
      expr(static_cast<const Ellipsis*>(e)->Elt);
      return true;
    case NodeKind::FuncType:
      out_ += "func";
      signature(static_cast<const FuncType*>(e));
      return true;
    case NodeKind::InterfaceType: {
      auto* x = static_cast<const InterfaceType*>(e);
      body("interface", x->Methods, true);
      return true;
    }
    case NodeKind::StructType: {
      auto* x = static_cast<const StructType*>(e);
      body("struct", x->Fields, false);
      return true;
    }
    default:
      return false;
  }
}

// Names, literals, selectors, indices, calls and parentheses: true when e
// was one.
bool ExprPrinter::operand(const Node* e, int depth) {
  switch (e->kind) {
    case NodeKind::Ident:
      if (names_ != nullptr) names_->ident(out_, static_cast<const Ident*>(e)->Name);
      else out_ += static_cast<const Ident*>(e)->Name;
      return true;
    case NodeKind::BasicLit: {
      auto* x = static_cast<const BasicLit*>(e);
      if (laying_out() && x->Kind == Token::STRING && !x->Value.empty() && x->Value[0] == '`' &&
          x->Value.find('\n') != std::string_view::npos)
        refuse(x->ValuePos, "raw string spanning lines");
      out_ += x->Value;
      return true;
    }
    case NodeKind::SelectorExpr: {
      auto* x = static_cast<const SelectorExpr*>(e);
      if (names_ != nullptr && x->X->kind == NodeKind::Ident) {
        std::string_view q = static_cast<const Ident*>(x->X)->Name;
        names_->qualifier(out_, q);
      } else {
        expr1(x->X, depth);
      }
      out_ += '.';
      out_ += x->Sel->Name;
      return true;
    }
    case NodeKind::StarExpr:
      out_ += '*';
      expr1(static_cast<const StarExpr*>(e)->X, depth);
      return true;
    case NodeKind::IndexExpr: {
      auto* x = static_cast<const IndexExpr*>(e);
      one_line(x->Lbrack, x->Rbrack, "index spanning lines");
      expr1(x->X, 1);
      out_ += '[';
      expr1(x->Index, depth + 1);
      out_ += ']';
      return true;
    }
    case NodeKind::IndexListExpr: {
      auto* x = static_cast<const IndexListExpr*>(e);
      one_line(x->Lbrack, x->Rbrack, "index spanning lines");
      expr1(x->X, 1);
      out_ += '[';
      expr_list(x->Indices, depth + 1);
      out_ += ']';
      return true;
    }
    case NodeKind::ParenExpr: {
      // gofmt keeps one pair of parentheses where several are nested.
      const Node* x = static_cast<const ParenExpr*>(e)->X;
      if (laying_out() && x != nullptr && x->kind == NodeKind::ParenExpr) return operand(x, depth);
      out_ += '(';
      expr1(x, reduce_depth(depth));
      out_ += ')';
      return true;
    }
    case NodeKind::CallExpr: {
      auto* x = static_cast<const CallExpr*>(e);
      one_line(x->Lparen, x->Rparen, "call spanning lines");
      expr1(x->Fun, depth);
      out_ += '(';
      expr_list(x->Args, depth + 1);
      if (x->Ellipsis) out_ += "...";
      out_ += ')';
      return true;
    }
    case NodeKind::UnaryExpr:
      unary(static_cast<const UnaryExpr*>(e), depth);
      return true;
    case NodeKind::BinaryExpr:
      return false;
    case NodeKind::CompositeLit: {
      // Only the empty literal of a type, a zero value.
      auto* x = static_cast<const CompositeLit*>(e);
      if (!laying_out() || x->Elts.len > 0 || x->Type == nullptr) return false;
      one_line(x->Lbrace, x->Rbrace, "literal spanning lines");
      expr(x->Type);
      out_ += "{}";
      return true;
    }
    default:
      return false;
  }
}

// An absent part (an array type's length, a slice bound) writes nothing.
void ExprPrinter::expr1(const Node* e, int depth) {
  if (e == nullptr) return;
  if (type_expr(e) || operand(e, depth)) return;
  if (e->kind == NodeKind::BinaryExpr) return binary(static_cast<const BinaryExpr*>(e), depth);
  // gofmt breaks literals of code over lines: the formatter meets none of
  // these in a stub file.
  if (laying_out()) refuse(NoPos, "expression");
  if (names_ != nullptr) names_->unsupported(e);
  switch (e->kind) {
    case NodeKind::KeyValueExpr: {
      auto* x = static_cast<const KeyValueExpr*>(e);
      expr(x->Key);
      out_ += ": ";
      expr(x->Value);
      return;
    }
    case NodeKind::SliceExpr: {
      auto* x = static_cast<const SliceExpr*>(e);
      expr(x->X);
      out_ += '[';
      expr(x->Low);
      out_ += ':';
      expr(x->High);
      if (x->Slice3) {
        out_ += ':';
        expr(x->Max);
      }
      out_ += ']';
      return;
    }
    case NodeKind::TypeAssertExpr: {
      auto* x = static_cast<const TypeAssertExpr*>(e);
      expr(x->X);
      out_ += ".(";
      if (x->Type == nullptr) out_ += "type";
      else expr(x->Type);
      out_ += ')';
      return;
    }
    case NodeKind::FuncLit:
      out_ += '(';
      expr(static_cast<const FuncLit*>(e)->Type);
      out_ += " literal)";
      return;
    case NodeKind::CompositeLit:
      out_ += '(';
      expr(static_cast<const CompositeLit*>(e)->Type);
      out_ += " literal)";
      return;
    default:
      out_ += "BadExpr";
      return;
  }
}

// One-line function bodies on adjacent lines start in one column: the text
// before each "\v" is padded with blanks to the widest such text of the run
// of adjacent lines, plus one.
void align_cells(std::string* text) {
  std::string& s = *text;
  if (s.find('\v') == std::string::npos) return;
  std::vector<std::string_view> lines;
  for (size_t i = 0; i < s.size();) {
    size_t nl = s.find('\n', i);
    if (nl == std::string::npos) nl = s.size();
    lines.push_back(std::string_view(s).substr(i, nl - i));
    i = nl + 1;
  }
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < lines.size();) {
    if (lines[i].find('\v') == std::string_view::npos) {
      out += lines[i];
      out += '\n';
      ++i;
      continue;
    }
    size_t j = i, width = 0;
    for (; j < lines.size() && lines[j].find('\v') != std::string_view::npos; ++j)
      width = std::max(width, rune_count(lines[j].substr(0, lines[j].find('\v'))));
    for (; i < j; ++i) {
      size_t v = lines[i].find('\v');
      out += lines[i].substr(0, v);
      out.append(width + 1 - rune_count(lines[i].substr(0, v)), ' ');
      out += lines[i].substr(v + 1);
      out += '\n';
    }
  }
  if (!s.empty() && s.back() != '\n') out.pop_back();
  s.swap(out);
}

}  // namespace

std::string expr_string(const Node* e) {
  std::string out;
  ExprPrinter(nullptr, &out).expr(e);
  return out;
}

std::string type_string(const Node* e, NameWriter& names) {
  std::string out;
  if (e == nullptr) names.unsupported(e);
  ExprPrinter(nullptr, &out, &names).expr(e);
  return out;
}

bool format_source(std::string_view src, std::string* out, std::string* err) {
  FileSet fset;
  Arena arena;
  ErrorList errors;
  const unsigned mode = ParseComments | SkipObjectResolution;
  File* f = parse_file(fset, "", src, mode, arena, errors);
  if (!errors.empty() || !f) {
    *err = errors.empty() ? "parse failed" : errors.text();
    // Text without a package clause may still be a list of declarations or
    // statements; the reference formatter reports the error of the last form
    // it tried. Such fragments are not laid out here.
    if (err->find("expected 'package'") == std::string::npos) return false;
    std::string decls = "package p;";
    decls += src;
    ErrorList e2;
    parse_file(fset, "", decls, mode, arena, e2);
    if (e2.empty()) {
      *err = "cannot lay out a fragment";
      return false;
    }
    *err = e2.text();
    if (err->find("expected declaration") == std::string::npos) return false;
    std::string stmts = "package p; func _() {";
    stmts += src;
    stmts += "\n\n}";
    ErrorList e3;
    parse_file(fset, "", stmts, mode, arena, e3);
    *err = e3.empty() ? "cannot lay out a fragment" : e3.text();
    return false;
  }
  const SourceFile* file = fset.file(f->Package);
  std::string text;
  text.reserve(src.size());
  try {
    Printer(file, &text).print_file(f);
    align_cells(&text);
  } catch (const Unsupported& u) {
    Position p = u.pos ? file->position(u.pos) : Position{};
    *err = (p.valid() ? p.str() + ": " : std::string()) + "cannot lay out " + u.what;
    return false;
  }
  out->swap(text);
  return true;
}

}  // namespace gosyntax
