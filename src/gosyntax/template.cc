/*
 * Parses and runs a subset of Go's text/template. Lexer splits the text into Tok items.
 * TemplateParser turns them into TemplateNode trees owned by Template::nodes_. TemplateExec walks
 * that tree against a TemplateValue and appends to an output string. Both parser and executor fill
 * err with Go's message wording and throw a private Fail, which parse and execute catch and turn
 * into false. Variables are a stack of names that each control cuts back when it ends: in parsing
 * it checks scope, in execution it holds values. Only and, or, not, len and the comparisons are
 * known functions, and define, template and block are refused.
 */
#include "gosyntax/template.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>

#include "gosyntax/quote.h"

namespace gosyntax {

namespace {

// Callbacks of a ListType over a std::vector<std::string>: l points to the vector, and at returns
// element i as a text value.
size_t string_vector_len(const void* l) {
  return static_cast<const std::vector<std::string>*>(l)->size();
}
TemplateValue string_vector_at(const void* l, size_t i) {
  return TemplateValue::text((*static_cast<const std::vector<std::string>*>(l))[i]);
}

}  // namespace

// Its name "[]string" is what type_name and the error messages print for such a list.
const ListType kStringVectorList = {"[]string", string_vector_len, string_vector_at};

// ---- Lexing ----

namespace {

// Error items carry their message in val; String items keep their quotes so the parser can unquote
// them.
enum class Item : uint8_t {
  Error,
  EOF_,
  Text,
  LeftDelim,
  RightDelim,
  Space,
  Identifier,  // function name
  Field,       // .Name
  Variable,    // $ or $name
  Dot,
  String,     // quoted, still with its quotes
  RawString,  // `...`
  Number,
  Char,
  Bool,
  Nil,
  LeftParen,
  RightParen,
  Pipe,
  Declare,  // :=
  Assign,   // =
  Comma,    // ,
  // Keywords.
  If,
  Else,
  End,
  Range,
  With,
  Define,
  TemplateKw,
  Block,
  Break,
  Continue,
};

// pos is a byte offset into the template text, and val views either that text or the lexer's
// stored error texts. line starts at 1.
struct Tok {
  Item typ;
  size_t pos;
  std::string_view val;
  int line;
};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Any byte from 0x80 up counts, so every byte of a UTF-8 letter continues an identifier.
bool is_alnum(unsigned char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c >= 0x80;  // letters beyond ASCII are taken as they come
}

// true and false become Bool and nil becomes Nil. Any other word is an Identifier, which the
// parser later checks against the known function names.
Item keyword(std::string_view w) {
  if (w == "if") return Item::If;
  if (w == "else") return Item::Else;
  if (w == "end") return Item::End;
  if (w == "range") return Item::Range;
  if (w == "with") return Item::With;
  if (w == "define") return Item::Define;
  if (w == "template") return Item::TemplateKw;
  if (w == "block") return Item::Block;
  if (w == "break") return Item::Break;
  if (w == "continue") return Item::Continue;
  if (w == "true" || w == "false") return Item::Bool;
  if (w == "nil") return Item::Nil;
  return Item::Identifier;
}

/// Splits a template text into items the way Go's template lexer does,
/// including trim markers ("{{- " and " -}}") and comments.
class Lexer {
 public:
  // text_ must outlive the items, whose values view into it.
  explicit Lexer(std::string_view text) : text_(text) {}

  // Alternates text and actions until an EOF_ item or an error sets done_, so the last item is
  // always EOF_ or Error; the parser's next relies on that.
  std::vector<Tok> run() {
    while (!done_) lex_text();
    return std::move(items_);
  }

 private:
  // Counting resumes where the last call stopped, so rising positions cost linear time overall; an
  // earlier position just gets the line already reached.
  int line_at(size_t pos) {
    while (counted_ < pos && counted_ < text_.size()) {
      if (text_[counted_] == '\n') ++line_;
      ++counted_;
    }
    return line_;
  }
  void emit(Item t, size_t start, size_t end) {
    items_.push_back({t, start, text_.substr(start, end - start), line_at(start)});
  }
  // The Error item's val views the deque element, which later emplace_back calls never move. done_
  // ends run.
  void error(std::string_view msg, size_t pos) {
    errors_.emplace_back(msg);
    items_.push_back({Item::Error, pos, errors_.back(), line_at(pos)});
    done_ = true;
  }

  // For "ab  {{- x}}", trim is true and the Text item is "ab" with its trailing blanks cut. The
  // '-' must be followed by a blank, so "{{-3}}" is an action holding the number -3.
  void lex_text() {
    size_t x = text_.find("{{", pos_);
    if (x == std::string_view::npos) {
      if (pos_ < text_.size()) emit(Item::Text, pos_, text_.size());
      emit(Item::EOF_, text_.size(), text_.size());
      done_ = true;
      return;
    }
    size_t end = x;
    // x+3 < size guards the read of text_[x+3].
    bool trim = x + 3 < text_.size() && text_[x + 2] == '-' && is_space(text_[x + 3]);
    if (trim) {
      while (end > pos_ && is_space(text_[end - 1])) --end;
    }
    if (end > pos_) emit(Item::Text, pos_, end);
    pos_ = x;
    lex_left_delim(trim);
  }

  void lex_left_delim(bool trim) {
    size_t start = pos_;
    pos_ += 2;
    if (trim) pos_ += 2;
    if (text_.substr(pos_, 2) == "/*") {
      size_t close = text_.find("*/", pos_ + 2);
      if (close == std::string_view::npos) return error("unclosed comment", start);
      pos_ = close + 2;
      bool rtrim = false;
      if (text_.substr(pos_, 4) == " -}}") {
        rtrim = true;
        pos_ += 2;
      }
      if (text_.substr(pos_, 2) != "}}") return error("comment ends before closing delimiter", start);
      pos_ += 2;
      if (rtrim) skip_trailing_space();
      return;
    }
    emit(Item::LeftDelim, start, start + 2);
    lex_inside();
  }

  void skip_trailing_space() {
    while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
  }

  // A blank, then a trimming right delimiter: " -}}".
  bool at_trim_right_delim() const {
    // Exactly one blank is checked before "-}}"; more blanks before it are left to the space loop
    // in lex_inside.
    return pos_ + 3 < text_.size() && is_space(text_[pos_]) && text_.compare(pos_ + 1, 3, "-}}") == 0;
  }

  // parens counts the open parentheses of this action, so a right delimiter reached while one is
  // open is an error.
  void lex_inside() {
    int parens = 0;
    for (;;) {
      // Right delimiter, possibly with a trim marker.
      if (at_trim_right_delim()) {
        // The blank before "-" becomes a Space item so the parser still sees the separation, and
        // RightDelim covers just the "}}".
        emit(Item::Space, pos_, pos_ + 1);
        emit(Item::RightDelim, pos_ + 2, pos_ + 4);
        pos_ += 4;
        skip_trailing_space();
        if (parens) return error("unclosed left paren", pos_);
        return;
      }
      if (text_.substr(pos_, 2) == "}}") {
        if (parens) return error("unclosed left paren", pos_);
        emit(Item::RightDelim, pos_, pos_ + 2);
        pos_ += 2;
        return;
      }
      // Running off the end inside an action, with no "}}", is an error.
      if (pos_ >= text_.size()) return error("unclosed action", pos_);
      char c = text_[pos_];
      size_t start = pos_;
      if (is_space(c)) {
        while (pos_ < text_.size() && is_space(text_[pos_]) && !at_trim_right_delim()) ++pos_;
        emit(Item::Space, start, pos_);
      } else if (c == '=') {
        emit(Item::Assign, start, ++pos_);
      } else if (c == ':') {
        if (text_.substr(pos_, 2) != ":=") return error("expected :=", start);
        pos_ += 2;
        emit(Item::Declare, start, pos_);
      } else if (c == '|') {
        emit(Item::Pipe, start, ++pos_);
      } else if (c == ',') {
        emit(Item::Comma, start, ++pos_);
      } else if (c == '"') {
        ++pos_;
        for (;;) {
          if (pos_ >= text_.size() || text_[pos_] == '\n')
            return error("unterminated quoted string", start);
          // A backslash skips the following byte, so \" does not end the string. Whether the
          // escape is valid is left to unquote in the parser.
          if (text_[pos_] == '\\') {
            pos_ += 2;
            continue;
          }
          if (text_[pos_++] == '"') break;
        }
        emit(Item::String, start, pos_);
      } else if (c == '`') {
        size_t close = text_.find('`', pos_ + 1);
        if (close == std::string_view::npos) return error("unterminated raw quoted string", start);
        pos_ = close + 1;
        emit(Item::RawString, start, pos_);
      } else if (c == '\'') {
        ++pos_;
        for (;;) {
          if (pos_ >= text_.size() || text_[pos_] == '\n')
            return error("unterminated character constant", start);
          if (text_[pos_] == '\\') {
            pos_ += 2;
            continue;
          }
          if (text_[pos_++] == '\'') break;
        }
        emit(Item::Char, start, pos_);
      } else if (c == '$') {
        ++pos_;
        while (pos_ < text_.size() && is_alnum(text_[pos_])) ++pos_;
        emit(Item::Variable, start, pos_);
        lex_field_chain();
      } else if (c == '.') {
        // ".5" is a number, not a field.
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] >= '0' && text_[pos_ + 1] <= '9') {
          lex_number();
          continue;
        }
        ++pos_;
        if (pos_ < text_.size() && is_alnum(text_[pos_])) {
          while (pos_ < text_.size() && is_alnum(text_[pos_])) ++pos_;
          emit(Item::Field, start, pos_);
        } else {
          emit(Item::Dot, start, pos_);
        }
      } else if (c == '+' || c == '-' || (c >= '0' && c <= '9')) {
        lex_number();
      } else if (is_alnum(c)) {
        while (pos_ < text_.size() && is_alnum(text_[pos_])) ++pos_;
        emit(keyword(text_.substr(start, pos_ - start)), start, pos_);
        lex_field_chain();
      } else if (c == '(') {
        ++parens;
        emit(Item::LeftParen, start, ++pos_);
      } else if (c == ')') {
        if (--parens < 0) return error("unexpected right paren", start);
        emit(Item::RightParen, start, ++pos_);
        lex_field_chain();
      } else {
        // The message names the byte as U+XXXX and quotes it when it is printable ASCII, e.g. '@'
        // gives "unrecognized character in action: U+0040 '@'".
        char buf[64];
        unsigned char u = static_cast<unsigned char>(c);
        snprintf(buf, sizeof buf, "unrecognized character in action: U+%04X", u);
        if (u >= 0x20 && u < 0x7f) {
          size_t n = strlen(buf);
          snprintf(buf + n, sizeof buf - n, " '%c'", c);
        }
        return error(buf, start);
      }
    }
  }

  // Emits ".Name" items that follow a variable, word or ")" with no space between. A digit after
  // the dot ends the chain, so ".5" is lexed as a number next.
  void lex_field_chain() {
    while (pos_ + 1 < text_.size() && text_[pos_] == '.' && is_alnum(text_[pos_ + 1]) &&
           !(text_[pos_ + 1] >= '0' && text_[pos_ + 1] <= '9')) {
      size_t start = pos_++;
      while (pos_ < text_.size() && is_alnum(text_[pos_])) ++pos_;
      emit(Item::Field, start, pos_);
    }
  }

  // Takes an optional sign and then any run of letters, digits and dots, so "12abc" or "1.5" is
  // one item; the parser's from_chars decides whether it is valid.
  void lex_number() {
    size_t start = pos_;
    if (text_[pos_] == '+' || text_[pos_] == '-') ++pos_;
    while (pos_ < text_.size() && (is_alnum(text_[pos_]) || text_[pos_] == '.')) ++pos_;
    if (pos_ == start + 1 && (text_[start] == '+' || text_[start] == '-')) {
      std::string msg = "bad number syntax: \"";
      msg += text_.substr(start, pos_ - start);
      msg += '"';
      return error(msg, start);
    }
    emit(Item::Number, start, pos_);
  }

  std::string_view text_;
  size_t pos_ = 0;
  size_t counted_ = 0;
  int line_ = 1;
  bool done_ = false;
  std::vector<Tok> items_;
  std::deque<std::string> errors_;  // texts of error items; never move
};

}  // namespace

// ---- Nodes ----

enum class NodeType : uint8_t {
  List,
  Text,
  Action,
  If,
  Range,
  With,
  Pipe,
  Command,
  Field,     // .A.B
  Variable,  // $x.A.B
  Chain,     // (pipe).A.B
  Dot,
  Nil,
  Bool,
  Number,
  String,
  Identifier,
  Break,
  Continue,
};

// One struct serves every node kind, and which fields count depends on type. Nodes are owned by
// Template::nodes_ and linked by raw pointers. A List whose str is "end" or "else" is a marker,
// with b set when "else" is followed by if or with.
struct TemplateNode {
  NodeType type;
  size_t pos = 0;
  std::string_view text;              // Text: the bytes; Identifier: the name
  std::string str;                    // String: the unquoted value; Field/Variable: spelling
  std::vector<std::string_view> idents;  // field chain (Variable: the name first)
  std::vector<TemplateNode*> nodes;   // List items, Pipe commands, Command args
  std::vector<std::string_view> decl; // Pipe: declared variables
  bool is_assign = false;             // Pipe: "=" rather than ":="
  TemplateNode* pipe = nullptr;       // If/Range/With/Action; Chain: the operand
  TemplateNode* list = nullptr;
  // The branch taken when the pipe is false, or when a range has nothing to iterate.
  TemplateNode* else_list = nullptr;
  int64_t num = 0;
  bool b = false;
};

namespace {

// How a token is spelled in an error message: keywords in angle brackets, and other values quoted,
// with a value over 10 bytes cut to its first 10 followed by "...".
std::string item_string(const Tok& t) {
  switch (t.typ) {
    case Item::EOF_: return "EOF";
    case Item::Error: return std::string(t.val);
    case Item::If: case Item::Else: case Item::End: case Item::Range: case Item::With:
    case Item::Define: case Item::TemplateKw: case Item::Block: case Item::Break:
    case Item::Continue:
      return "<" + std::string(t.val) + ">";
    default: break;
  }
  // Go's %q, and %.10q... for long values.
  bool cut = t.val.size() > 10;
  std::string s = quote(cut ? t.val.substr(0, 10) : t.val);
  if (cut) s += "...";
  return s;
}

}  // namespace

// A recursive-descent parser with at as its cursor into items. Every node is made through make, so
// t->nodes_ owns the whole tree, and vars is the scope stack used to check variable names.
struct TemplateParser {
  Template* t;
  std::vector<Tok> items;
  size_t at = 0;
  std::vector<std::string_view> vars;  // variables in scope, "$" first
  std::string err;

  struct Fail {};

  TemplateNode* make(NodeType type, size_t pos) {
    t->nodes_.push_back(std::make_unique<TemplateNode>());
    TemplateNode* n = t->nodes_.back().get();
    n->type = type;
    n->pos = pos;
    return n;
  }

  const Tok& peek() { return items[at]; }
  // Never moves past the last item, so reads at the end keep returning the final EOF_ or Error
  // item.
  const Tok& next() {
    const Tok& tok = items[at];
    if (at + 1 < items.size()) ++at;
    return tok;
  }
  // Unlike peek, this consumes the Space items it skips; it cannot run off the end because the
  // last item is never a Space.
  const Tok& peek_non_space() {
    while (items[at].typ == Item::Space) ++at;
    return items[at];
  }
  const Tok& next_non_space() {
    peek_non_space();
    return next();
  }

  // Produces "template: NAME:LINE: msg"; the throw unwinds to the catch in Template::parse.
  [[noreturn]] void errorf(int line, const std::string& msg) {
    err = "template: " + t->name_ + ":" + std::to_string(line) + ": " + msg;
    throw Fail{};
  }
  [[noreturn]] void unexpected(const Tok& tok, const std::string& context) {
    // A lexer Error item reports its own message instead of "unexpected ...".
    if (tok.typ == Item::Error) errorf(tok.line, std::string(tok.val));
    errorf(tok.line, "unexpected " + item_string(tok) + " in " + context);
  }
  const Tok& expect(Item want, const std::string& context) {
    const Tok& tok = next_non_space();
    if (tok.typ != want) unexpected(tok, context);
    return tok;
  }

  // The whole template: a list up to EOF.
  TemplateNode* parse_all() {
    // At top level an end or else marker has no control to close, so it is an error on that item's
    // line.
    TemplateNode* list = make(NodeType::List, 0);
    while (peek().typ != Item::EOF_) {
      int line = peek().line;
      TemplateNode* n = text_or_action();
      if (n->type == NodeType::List && n->str == "end") errorf(line, "unexpected {{end}}");
      if (n->type == NodeType::List && n->str == "else") errorf(line, "unexpected {{else}}");
      list->nodes.push_back(n);
    }
    return list;
  }

  // A list ended by {{end}} or {{else}}; returns the list and sets *ender.
  TemplateNode* item_list(TemplateNode** ender) {
    // Reads items until an end or else marker and hands the marker back through ender so control
    // can decide what follows.
    TemplateNode* list = make(NodeType::List, peek().pos);
    while (peek_non_space().typ != Item::EOF_) {
      TemplateNode* n = text_or_action();
      if (n->type == NodeType::List && (n->str == "end" || n->str == "else")) {
        *ender = n;
        return list;
      }
      list->nodes.push_back(n);
    }
    // Input ran out before the {{end}} of an open control.
    errorf(peek().line, "unexpected EOF");
  }

  TemplateNode* text_or_action() {
    const Tok& tok = next_non_space();
    if (tok.typ == Item::Text) {
      TemplateNode* n = make(NodeType::Text, tok.pos);
      n->text = tok.val;
      return n;
    }
    if (tok.typ == Item::LeftDelim) return action();
    unexpected(tok, "input");
  }

  // Markers for {{end}} and {{else}} travel as lists with a tag in str.
  TemplateNode* marker(const char* what, size_t pos) {
    TemplateNode* n = make(NodeType::List, pos);
    n->str = what;
    return n;
  }

  // Handles keywords first; any other start is an Action holding a pipeline.
  TemplateNode* action() {
    const Tok& tok = peek_non_space();
    switch (tok.typ) {
      case Item::Else: {
        next();
        // "else if" and "else with" leave the keyword for the enclosing
        // control to take as a nested one.
        Item after = peek_non_space().typ;
        // The else marker leaves the if or with token unread for control to parse as a nested
        // control.
        if (after == Item::If || after == Item::With) {
          TemplateNode* m = marker("else", tok.pos);
          m->b = true;
          return m;
        }
        expect(Item::RightDelim, "else");
        return marker("else", tok.pos);
      }
      case Item::End:
        next();
        expect(Item::RightDelim, "end");
        return marker("end", tok.pos);
      case Item::If: next(); return control(NodeType::If, "if", tok.pos);
      case Item::Range: next(); return control(NodeType::Range, "range", tok.pos);
      case Item::With: next(); return control(NodeType::With, "with", tok.pos);
      case Item::Break:
      case Item::Continue: {
        next();
        // loops counts the range bodies being parsed around this point; break or continue outside
        // one is rejected.
        if (loops == 0) errorf(tok.line, "{{" + std::string(tok.val) + "}} outside {{range}}");
        expect(Item::RightDelim, std::string("{{") + std::string(tok.val) + "}}");
        return make(tok.typ == Item::Break ? NodeType::Break : NodeType::Continue, tok.pos);
      }
      case Item::Define:
      case Item::TemplateKw:
      case Item::Block:
        // errorf never returns, so these cases never fall into default.
        errorf(tok.line, "unsupported action {{" + std::string(tok.val) + "}}");
      default: break;
    }
    TemplateNode* n = make(NodeType::Action, tok.pos);
    n->pipe = pipeline("command", Item::RightDelim);
    return n;
  }

  int loops = 0;
  // Nesting bound, so that no text can exhaust the stack.
  static constexpr int kMaxDepth = 1000;
  // Counts nested controls and parenthesized pipelines on the way down; kMaxDepth bounds it.
  int depth = 0;

  // Parses the pipeline, then the body up to {{else}} or {{end}}. vars is cut back to its size on
  // entry, so variables declared in the pipeline or body go out of scope after {{end}}.
  TemplateNode* control(NodeType type, const char* context, size_t pos) {
    if (++depth >= kMaxDepth) errorf(items[at].line, "max expression depth exceeded");
    size_t saved = vars.size();
    TemplateNode* n = make(type, pos);
    n->pipe = pipeline(context, Item::RightDelim);
    if (type == NodeType::Range) ++loops;
    TemplateNode* ender = nullptr;
    n->list = item_list(&ender);
    // loops drops before the else branch is parsed, so break or continue there counts as outside
    // the range.
    if (type == NodeType::Range) --loops;
    if (ender->str == "else") {
      // Item::Error stands for "no keyword follows", since only else markers with b set have one.
      Item pending = ender->b ? peek_non_space().typ : Item::Error;
      if ((type == NodeType::If && pending == Item::If) ||
          (type == NodeType::With && pending == Item::With)) {
        // {{else if ...}} is {{else}}{{if ...}}...{{end}}{{end}} with the
        // inner {{end}} shared.
        TemplateNode* list = make(NodeType::List, ender->pos);
        // The nested control reads the shared {{end}}, so this outer control reads none of its
        // own.
        const Tok& kw = next_non_space();
        list->nodes.push_back(control(type, context, kw.pos));
        n->else_list = list;
      } else {
        // The line is taken before the else body so the error points at where that body started.
        int line = peek().line;
        n->else_list = item_list(&ender);
        // A second {{else}} in the same control ends up here.
        if (ender->str != "end") errorf(line, "expected end; found {{else}}");
      }
    }
    vars.resize(saved);
    --depth;
    return n;
  }

  // Pipeline = [ Declarations ":=" ] Command { "|" Command } .
  TemplateNode* pipeline(const std::string& context, Item end) {
    const Tok& first = peek_non_space();
    TemplateNode* pipe = make(NodeType::Pipe, first.pos);
    // Declarations: $x := or $k, $v :=
    if (first.typ == Item::Variable) {
      size_t mark = at;
      next();
      const Tok& after = peek_non_space();
      if (after.typ == Item::Declare || after.typ == Item::Assign) {
        next();
        pipe->decl.push_back(first.val);
        pipe->is_assign = after.typ == Item::Assign;
      } else if (after.typ == Item::Comma && context == "range") {
        next();
        const Tok& second = next_non_space();
        if (second.typ != Item::Variable) errorf(second.line, "range can only initialize variables");
        const Tok& op = next_non_space();
        if (op.typ != Item::Declare && op.typ != Item::Assign)
          errorf(op.line, "range can only initialize variables");
        pipe->decl.push_back(first.val);
        pipe->decl.push_back(second.val);
        pipe->is_assign = op.typ == Item::Assign;
      } else {
        at = mark;
      }
    }
    for (;;) {
      const Tok& tok = peek_non_space();
      if (tok.typ == end) {
        next();
        // "{{}}" lands here as "missing value for command".
        if (pipe->nodes.empty()) errorf(tok.line, "missing value for " + context);
        break;
      }
      switch (tok.typ) {
        case Item::Bool: case Item::Char: case Item::Dot: case Item::Field:
        case Item::Identifier: case Item::Number: case Item::Nil: case Item::RawString:
        case Item::String: case Item::Variable: case Item::LeftParen:
          pipe->nodes.push_back(command());
          break;
        default:
          unexpected(tok, context);
      }
    }
    // Declarations are registered only after the commands, so "{{$x := $x}}" needs an outer $x.
    // "=" requires the name to be in scope already: "{{$y = 2}}" with no $y fails as undefined
    // variable "$y".
    for (std::string_view v : pipe->decl) {
      if (pipe->is_assign) {
        if (std::find(vars.begin(), vars.end(), v) == vars.end())
          errorf(first.line, "undefined variable \"" + std::string(v) + "\"");
      } else {
        vars.push_back(v);
      }
    }
    return pipe;
  }

  // Command = Operand { Space Operand } .
  TemplateNode* command() {
    // Operands are separated by Space items. A command ends at a pipe, which it consumes, or at a
    // right delimiter or paren, which it leaves for pipeline.
    TemplateNode* cmd = make(NodeType::Command, peek_non_space().pos);
    for (;;) {
      peek_non_space();
      cmd->nodes.push_back(operand());
      // next, not next_non_space, because the Space item is the separator being looked for.
      const Tok& tok = next();
      switch (tok.typ) {
        case Item::Space: {
          Item after = peek_non_space().typ;
          // A blank before the end of the pipeline ends the command; the end token is left in
          // place.
          if (after == Item::RightDelim || after == Item::RightParen) break;
          if (after == Item::Pipe) {
            next();
            break;
          }
          continue;
        }
        case Item::RightDelim:
        case Item::RightParen:
          // Un-reads the end token so pipeline sees it.
          --at;
          break;
        case Item::Pipe:
          break;
        default:
          unexpected(tok, "operand");
      }
      break;
    }
    if (cmd->nodes.empty()) errorf(peek().line, "empty command");
    return cmd;
  }

  // Operand = Term { Field } .
  TemplateNode* operand() {
    // Fields right after a Field or Variable extend its idents, so ".A.B" is one Field node with
    // idents A and B. After any other term they form a Chain: "(.X).Y" is a Chain whose pipe is
    // the parenthesized Pipe and whose idents are {"Y"}.
    TemplateNode* n = term();
    if (peek().typ != Item::Field) return n;
    if (n->type == NodeType::Field || n->type == NodeType::Variable) {
      while (peek().typ == Item::Field) n->idents.push_back(next().val.substr(1));
      return n;
    }
    TemplateNode* chain = make(NodeType::Chain, n->pos);
    chain->pipe = n;
    while (peek().typ == Item::Field) chain->idents.push_back(next().val.substr(1));
    return chain;
  }

  TemplateNode* term() {
    const Tok& tok = next_non_space();
    switch (tok.typ) {
      case Item::Identifier: {
        // An unknown function name fails at parse time, before anything runs.
        if (!known_function(tok.val))
          errorf(tok.line, "function \"" + std::string(tok.val) + "\" not defined");
        TemplateNode* n = make(NodeType::Identifier, tok.pos);
        n->text = tok.val;
        return n;
      }
      case Item::Dot: return make(NodeType::Dot, tok.pos);
      case Item::Nil: return make(NodeType::Nil, tok.pos);
      case Item::Variable: {
        if (std::find(vars.begin(), vars.end(), tok.val) == vars.end())
          errorf(tok.line, "undefined variable \"" + std::string(tok.val) + "\"");
        TemplateNode* n = make(NodeType::Variable, tok.pos);
        // idents[0] holds the full spelling with its "$", which is also the key in vars.
        n->idents.push_back(tok.val);
        return n;
      }
      case Item::Field: {
        TemplateNode* n = make(NodeType::Field, tok.pos);
        n->idents.push_back(tok.val.substr(1));
        return n;
      }
      case Item::Bool: {
        TemplateNode* n = make(NodeType::Bool, tok.pos);
        n->b = tok.val == "true";
        return n;
      }
      // The sign is stripped before from_chars, which parses base 10 only. "-12" gives -12. "0x1F"
      // stops at 'x', and a magnitude of 2^63 or more is out of range; both fail as illegal number
      // syntax.
      case Item::Number: {
        TemplateNode* n = make(NodeType::Number, tok.pos);
        std::string_view v = tok.val;
        bool neg = false;
        if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
          neg = v[0] == '-';
          v.remove_prefix(1);
        }
        int64_t x = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
        if (ec != std::errc() || p != v.data() + v.size())
          errorf(tok.line, "illegal number syntax: \"" + std::string(tok.val) + "\"");
        // Negation happens after parsing, so the magnitude must itself fit in int64.
        n->num = neg ? -x : x;
        return n;
      }
      case Item::String:
      case Item::RawString: {
        TemplateNode* n = make(NodeType::String, tok.pos);
        // Both quoted forms go through unquote; a failure there is reported as invalid syntax.
        if (!unquote(tok.val, &n->str)) errorf(tok.line, "invalid syntax");
        return n;
      }
      // The parenthesized pipeline itself becomes the term, so a Pipe node can appear as an
      // operand.
      case Item::LeftParen: {
        if (++depth >= kMaxDepth) errorf(tok.line, "max expression depth exceeded");
        TemplateNode* p = pipeline("parenthesized pipeline", Item::RightParen);
        --depth;
        return p;
      }
      default:
        unexpected(tok, "operand");
    }
  }

  // This list must match the names call dispatches on; a name here that call does not handle would
  // fail only at execution.
  static bool known_function(std::string_view name) {
    static const char* const kNames[] = {"and", "or", "not", "len", "eq", "ne", "lt", "le", "gt", "ge"};
    for (const char* k : kNames)
      if (name == k) return true;
    return false;
  }
};

Template::Template() = default;
Template::~Template() = default;

// Clears any earlier tree first so a Template can be parsed again.
bool Template::parse(std::string_view name, std::string_view text, std::string* err) {
  name_ = name;
  text_ = text;
  nodes_.clear();
  root_ = nullptr;
  Lexer lex(text_);
  TemplateParser p;
  p.t = this;
  // The lexer lives until parse returns, which is as long as the Error items' texts are used;
  // errorf copies them into err.
  p.items = lex.run();  // error items view texts that lex keeps
  // "$" is always in scope; execute binds it to the root value.
  p.vars.push_back("$");
  try {
    root_ = p.parse_all();
  } catch (const TemplateParser::Fail&) {
    *err = p.err;
    // On failure no partial tree is kept, so execute reports the template as incomplete.
    nodes_.clear();
    root_ = nullptr;
    return false;
  }
  return true;
}

// ---- Expansion ----

namespace {

// Missing prints as "<nil>" and Nil as "nil"; lists and records use their type's name.
std::string type_name(const TemplateValue& v) {
  switch (v.kind) {
    case TemplateValue::Kind::Missing: return "<nil>";
    case TemplateValue::Kind::Nil: return "nil";
    case TemplateValue::Kind::Bool: return "bool";
    case TemplateValue::Kind::Int: return "int";
    case TemplateValue::Kind::String: return "string";
    case TemplateValue::Kind::List: return v.ltype->name;
    case TemplateValue::Kind::Record: return v.rtype->name;
  }
  return "?";
}

// Go's truth rule: false, 0, "", an empty list, a null record, nil and a missing value are false.
bool truth(const TemplateValue& v) {
  switch (v.kind) {
    case TemplateValue::Kind::Bool: return v.b;
    case TemplateValue::Kind::Int: return v.i != 0;
    case TemplateValue::Kind::String: return !v.s.empty();
    case TemplateValue::Kind::List: return v.ltype->len(v.obj) > 0;
    case TemplateValue::Kind::Record: return v.obj != nullptr;
    default: return false;
  }
}

// Lists print as "[a b c]", recursing into elements; records are not expanded.
void print_value(const TemplateValue& v, std::string* out) {
  switch (v.kind) {
    case TemplateValue::Kind::Missing: *out += "<no value>"; break;
    case TemplateValue::Kind::Nil: *out += "<nil>"; break;
    case TemplateValue::Kind::Bool: *out += v.b ? "true" : "false"; break;
    case TemplateValue::Kind::Int: *out += std::to_string(v.i); break;
    case TemplateValue::Kind::String: out->append(v.s); break;
    case TemplateValue::Kind::List: {
      *out += '[';
      size_t n = v.ltype->len(v.obj);
      for (size_t i = 0; i < n; ++i) {
        if (i) *out += ' ';
        print_value(v.ltype->at(v.obj, i), out);
      }
      *out += ']';
      break;
    }
    case TemplateValue::Kind::Record: *out += "&{...}"; break;
  }
}

}  // namespace

// Walks the tree with a current dot. vars binds names to values, innermost last. node records the
// node being evaluated so errorf can place the error. Break and continue travel as exceptions up
// to the range loop.
struct TemplateExec {
  const Template* t;
  std::string* out;
  std::string err;
  struct Var {
    std::string_view name;
    TemplateValue value;
  };
  std::vector<Var> vars;
  const TemplateNode* node = nullptr;  // for error context

  struct Fail {};
  struct BreakSignal {};
  struct ContinueSignal {};

  [[noreturn]] void errorf(const std::string& msg) {
    size_t pos = node ? node->pos : 0;
    std::string_view text = std::string_view(t->text_).substr(0, pos);
    size_t nl = text.rfind('\n');
    size_t col = nl == std::string_view::npos ? pos : pos - (nl + 1);
    size_t line = 1 + std::count(text.begin(), text.end(), '\n');
    err = "template: " + t->name_ + ":" + std::to_string(line) + ":" + std::to_string(col) +
          ": executing \"" + t->name_ + "\" at <" + node_string(node) + ">: " + msg;
    throw Fail{};
  }

  // Rebuilds source-like text for the error context; a Pipe used as an argument is put back in
  // parentheses.
  static std::string node_string(const TemplateNode* n) {
    if (!n) return "";
    switch (n->type) {
      case NodeType::Field: {
        std::string s;
        for (auto id : n->idents) s += "." + std::string(id);
        return s;
      }
      case NodeType::Variable: {
        std::string s(n->idents[0]);
        for (size_t i = 1; i < n->idents.size(); ++i) s += "." + std::string(n->idents[i]);
        return s;
      }
      case NodeType::Chain: {
        std::string s = "(" + node_string(n->pipe) + ")";
        for (auto id : n->idents) s += "." + std::string(id);
        return s;
      }
      case NodeType::Identifier: return std::string(n->text);
      case NodeType::Dot: return ".";
      case NodeType::Nil: return "nil";
      case NodeType::Bool: return n->b ? "true" : "false";
      case NodeType::Number: return std::to_string(n->num);
      case NodeType::String: {
        std::string s = "\"";
        s += n->str;
        return s + "\"";
      }
      case NodeType::Pipe: {
        std::string s;
        if (!n->decl.empty()) {
          for (size_t i = 0; i < n->decl.size(); ++i) s += (i ? ", " : "") + std::string(n->decl[i]);
          s += n->is_assign ? " = " : " := ";
        }
        for (size_t i = 0; i < n->nodes.size(); ++i) s += (i ? " | " : "") + node_string(n->nodes[i]);
        return s;
      }
      case NodeType::Command: {
        std::string s;
        for (size_t i = 0; i < n->nodes.size(); ++i) {
          if (i) s += ' ';
          const TemplateNode* a = n->nodes[i];
          s += a->type == NodeType::Pipe ? "(" + node_string(a) + ")" : node_string(a);
        }
        return s;
      }
      default: return "";
    }
  }

  // Searches from the end, so the most recent binding of a name shadows older ones.
  TemplateValue var(std::string_view name) {
    for (size_t i = vars.size(); i-- > 0;)
      if (vars[i].name == name) return vars[i].value;
    errorf("undefined variable: " + std::string(name));
  }
  // Updates the innermost binding of the name; a name with no binding is left alone.
  void set_var(std::string_view name, const TemplateValue& v) {
    for (size_t i = vars.size(); i-- > 0;)
      if (vars[i].name == name) {
        vars[i].value = v;
        return;
      }
  }

  void walk(const TemplateValue& dot, const TemplateNode* n) {
    switch (n->type) {
      case NodeType::List:
        for (const TemplateNode* c : n->nodes) walk(dot, c);
        return;
      case NodeType::Text:
        out->append(n->text);
        return;
      case NodeType::Action: {
        TemplateValue v = pipeline(dot, n->pipe);
        // An action that declares variables prints nothing: "{{$x := 1}}" outputs nothing.
        if (n->pipe->decl.empty()) print_value(v, out);
        return;
      }
      case NodeType::If:
      case NodeType::With: {
        // Variables declared in the pipeline or body are dropped once the control is done.
        size_t mark = vars.size();
        TemplateValue v = pipeline(dot, n->pipe);
        if (truth(v)) {
          // with rebinds dot to the pipeline's value; if keeps the outer dot.
          walk(n->type == NodeType::With ? v : dot, n->list);
        } else if (n->else_list) {
          walk(dot, n->else_list);
        }
        vars.resize(mark);
        return;
      }
      case NodeType::Range:
        range(dot, n);
        return;
      // These unwind to the nearest enclosing range loop, which catches them.
      case NodeType::Break: throw BreakSignal{};
      case NodeType::Continue: throw ContinueSignal{};
      default:
        node = n;
        errorf("unknown node");
    }
  }

  // Declared names are pushed once as nil and then set on each pass. One variable gets the
  // element; two get the index and the element, so "{{range $i, $e := .L}}" over three elements
  // sees $i as 0, 1 and 2. Each body's own declarations are dropped after it.
  void range(const TemplateValue& dot, const TemplateNode* n) {
    size_t mark = vars.size();
    // The declared variables are not set by the pipeline itself.
    const TemplateNode* pipe = n->pipe;
    TemplateValue v = commands(dot, pipe);
    for (std::string_view d : pipe->decl)
      if (!pipe->is_assign) vars.push_back({d, TemplateValue::nil()});
    size_t inner = vars.size();
    if (v.kind == TemplateValue::Kind::List) {
      size_t count = v.ltype->len(v.obj);
      for (size_t i = 0; i < count; ++i) {
        TemplateValue elem = v.ltype->at(v.obj, i);
        // With "=", these set_var calls overwrite the outer variables instead of new bindings.
        if (pipe->decl.size() == 1) set_var(pipe->decl[0], elem);
        if (pipe->decl.size() == 2) {
          set_var(pipe->decl[0], TemplateValue::integer(static_cast<int64_t>(i)));
          set_var(pipe->decl[1], elem);
        }
        try {
          walk(elem, n->list);
        } catch (const BreakSignal&) {
          break;
        } catch (const ContinueSignal&) {
        }
        // Skipped on break; the resize to mark at the end drops those bindings instead.
        vars.resize(inner);
      }
      // An empty list runs the else branch with the outer dot.
      if (count == 0 && n->else_list) walk(dot, n->else_list);
    } else if (v.kind == TemplateValue::Kind::Nil || v.kind == TemplateValue::Kind::Missing) {
      if (n->else_list) walk(dot, n->else_list);
    } else {
      std::string s;
      print_value(v, &s);
      // Any other kind is an error, e.g. an integer 5 gives "range can't iterate over 5".
      errorf("range can't iterate over " + s);
    }
    vars.resize(mark);
  }

  // Each command after the first gets the previous result as its last argument, so ".X | len"
  // calls len on .X.
  TemplateValue commands(const TemplateValue& dot, const TemplateNode* pipe) {
    TemplateValue v;
    bool has = false;
    for (const TemplateNode* cmd : pipe->nodes) {
      v = command(dot, cmd, has ? &v : nullptr);
      has = true;
    }
    return v;
  }

  // ":=" adds a new binding and "=" overwrites the innermost existing one, both with the
  // pipeline's value.
  TemplateValue pipeline(const TemplateValue& dot, const TemplateNode* pipe) {
    TemplateValue v = commands(dot, pipe);
    for (std::string_view d : pipe->decl) {
      if (pipe->is_assign) set_var(d, v);
      else vars.push_back({d, v});
    }
    return v;
  }

  // Only a function takes arguments or a piped value: "{{.X | .Y}}" fails with "can't give
  // argument to non-function .Y".
  TemplateValue command(const TemplateValue& dot, const TemplateNode* cmd, const TemplateValue* final) {
    const TemplateNode* first = cmd->nodes[0];
    if (first->type == NodeType::Identifier) return call(dot, first, cmd, final);
    if (cmd->nodes.size() > 1 || final) {
      node = first;
      errorf("can't give argument to non-function " + node_string(first));
    }
    return arg(dot, first);
  }

  // node is set before field lookups so their errors name this operand.
  TemplateValue arg(const TemplateValue& dot, const TemplateNode* n) {
    switch (n->type) {
      case NodeType::Dot: return dot;
      case NodeType::Nil: return TemplateValue::nil();
      case NodeType::Bool: return TemplateValue::boolean(n->b);
      case NodeType::Number: return TemplateValue::integer(n->num);
      case NodeType::String: return TemplateValue::text(n->str);
      case NodeType::Field: node = n; return fields(dot, n, n->idents, 0);
      case NodeType::Variable: node = n; return fields(var(n->idents[0]), n, n->idents, 1);
      case NodeType::Chain: {
        TemplateValue x = arg(dot, n->pipe);
        node = n;
        return fields(x, n, n->idents, 0);
      }
      // A parenthesized pipeline's declarations are dropped once its value is known.
      case NodeType::Pipe: {
        size_t mark = vars.size();
        TemplateValue v = pipeline(dot, n);
        vars.resize(mark);
        return v;
      }
      // A bare function name used as an argument is called with no arguments.
      case NodeType::Identifier: return call(dot, n, nullptr, nullptr);
      default:
        node = n;
        errorf("can't handle " + node_string(n));
    }
  }

  // Resolves idents from `from` on; variables pass 1 to skip the name itself. Each step needs a
  // Record whose rtype->field knows the name. A nil or missing value gives Go's nil pointer
  // message, and any other kind cannot have fields.
  TemplateValue fields(TemplateValue v, const TemplateNode* n,
                       const std::vector<std::string_view>& idents, size_t from) {
    for (size_t i = from; i < idents.size(); ++i) {
      std::string_view name = idents[i];
      if (v.kind == TemplateValue::Kind::Record) {
        TemplateValue f;
        if (!v.rtype->field(v.obj, name, &f)) {
          node = n;
          errorf("can't evaluate field " + std::string(name) + " in type " + v.rtype->name);
        }
        v = f;
        continue;
      }
      node = n;
      if (v.kind == TemplateValue::Kind::Nil || v.kind == TemplateValue::Kind::Missing)
        errorf("nil pointer evaluating interface {}." + std::string(name));
      errorf("can't evaluate field " + std::string(name) + " in type " + type_name(v));
    }
    return v;
  }

  // Arguments are evaluated left to right before dispatch, with the piped value last. So "and" and
  // "or" skip no evaluation; they only pick their result.
  TemplateValue call(const TemplateValue& dot, const TemplateNode* fn, const TemplateNode* cmd,
                     const TemplateValue* final) {
    std::vector<TemplateValue> args;
    if (cmd)
      for (size_t i = 1; i < cmd->nodes.size(); ++i) args.push_back(arg(dot, cmd->nodes[i]));
    if (final) args.push_back(*final);
    std::string_view name = fn->text;
    node = fn;
    auto want = [&](size_t n) {
      if (args.size() != n)
        errorf("wrong number of args for " + std::string(name) + ": want " + std::to_string(n) +
               " got " + std::to_string(args.size()));
    };
    if (name == "len") {
      want(1);
      const TemplateValue& a = args[0];
      if (a.kind == TemplateValue::Kind::String) return TemplateValue::integer(static_cast<int64_t>(a.s.size()));
      if (a.kind == TemplateValue::Kind::List)
        return TemplateValue::integer(static_cast<int64_t>(a.ltype->len(a.obj)));
      if (a.kind == TemplateValue::Kind::Nil || a.kind == TemplateValue::Kind::Missing)
        errorf("error calling len: len of nil pointer");
      errorf("error calling len: len of type " + type_name(a));
    }
    if (name == "not") {
      want(1);
      return TemplateValue::boolean(!truth(args[0]));
    }
    // Returns the deciding argument itself, not a bool: "and 1 0 2" gives 0, and "or 0 \"\"" gives
    // "" since no argument was true.
    if (name == "and" || name == "or") {
      if (args.empty())
        errorf("wrong number of args for " + std::string(name) + ": want at least 1 got 0");
      for (const TemplateValue& a : args) {
        if (name == "and" && !truth(a)) return a;
        if (name == "or" && truth(a)) return a;
      }
      return args.back();
    }
    // Comparisons.
    if (name == "eq" || name == "ne" || name == "lt" || name == "le" || name == "gt" || name == "ge") {
      // eq takes two or more arguments and is true when the first equals any of the others; the
      // rest take exactly two.
      if (name == "eq") {
        if (args.size() < 2)
          errorf("wrong number of args for eq: want at least 1 got " + std::to_string(args.size()));
      } else {
        want(2);
      }
      bool ordered = name != "eq" && name != "ne";
      int c = 0;
      bool equal = false;
      // For every name but eq there is one comparison, so c is its result.
      for (size_t k = 1; k < args.size(); ++k) {
        c = compare(args[0], args[k], ordered, name);
        if (c == 0) equal = true;
      }
      if (name == "eq") return TemplateValue::boolean(equal);
      if (name == "ne") return TemplateValue::boolean(c != 0);
      if (name == "lt") return TemplateValue::boolean(c < 0);
      if (name == "le") return TemplateValue::boolean(c <= 0);
      if (name == "gt") return TemplateValue::boolean(c > 0);
      return TemplateValue::boolean(c >= 0);
    }
    errorf("\"" + std::string(name) + "\" is not a defined function");
  }

  // -1, 0 or 1 as a is less than, equal to or greater than b; unordered
  // kinds give 0 or 1.
  int compare(const TemplateValue& a, const TemplateValue& b, bool ordered, std::string_view name) {
    using K = TemplateValue::Kind;
    // errorf throws, so a call to fail never returns.
    auto fail = [&](const char* why) {
      errorf("error calling " + std::string(name) + ": " + why);
    };
    // Lists and records are never compared: the ordered functions say "invalid type for
    // comparison", eq and ne "non-comparable type".
    if (a.kind == K::List || a.kind == K::Record || b.kind == K::List || b.kind == K::Record) {
      if (ordered) fail("invalid type for comparison");
      fail("non-comparable type");
    }
    // Kinds must match exactly, so eq 1 "1" is an error rather than false.
    if (a.kind != b.kind) fail("incompatible types for comparison");
    switch (a.kind) {
      case K::Bool:
        if (ordered) fail("invalid type for comparison");
        // Booleans allow only eq and ne.
        return a.b == b.b ? 0 : 1;
      case K::Int: return a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
      case K::String: {
        // Strings compare byte by byte.
        int r = a.s.compare(b.s);
        return r < 0 ? -1 : r > 0 ? 1 : 0;
      }
      // Nil or Missing on both sides compare equal for eq and ne; ordering them is an error.
      default:
        if (ordered) fail("invalid type for comparison");
        return 0;
    }
  }
};

// A template with no tree, never parsed or failed to parse, gets Go's "incomplete or empty
// template" message. Output is appended to out, so on an execution error out keeps what was
// written before it. "$" and dot both start as root.
bool Template::execute(const TemplateValue& root, std::string* out, std::string* err) const {
  if (!root_) {
    *err = "template: " + name_ + ": \"" + name_ + "\" is an incomplete or empty template";
    return false;
  }
  TemplateExec x;
  x.t = this;
  x.out = out;
  x.vars.push_back({"$", root});
  try {
    x.walk(root, root_);
  } catch (const TemplateExec::Fail&) {
    *err = x.err;
    return false;
  }
  return true;
}

}  // namespace gosyntax
