/*
 * Parses and runs a small template language of {{...}} actions: plain text, printing one operand,
 * if/else on a ne or lt comparison, and range with a key and a value variable. Parser turns the
 * text into a tree of TemplateNode, using Lexer for the words inside each action, and gives each
 * variable a numbered slot, with slot 0 for $. Template::parse keeps the tree and the slot count.
 * Template::execute then runs Exec over the tree with a slot array of that size, reading record
 * fields and list elements through the rtype and ltype hooks of TemplateValue. Both stages stop at
 * the first error and report it as text beginning "template: name".
 */
#include "emitter/template.h"

#include <cctype>
#include <string>

#include "gosyntax/quote.h"

// An operand of an action: a field of "." or of a variable, a constant, or
// a call in parentheses.
struct TemplateArg {
  enum Kind : uint8_t { Field, Var, String, Int, Call } kind = Field;
  int var = 0;                    // Var, and Field of a variable: its slot (0 is $)
  bool of_var = false;            // Field: of a variable rather than of "."
  std::string name;               // Field: the field; Call: the function
  std::string text;               // String: the value
  int64_t num = 0;                // Int
  std::vector<TemplateArg> args;  // Call
};

// One parsed piece of a template; If and Range own their nested lists, so a whole template is a
// tree.
struct TemplateNode {
  enum Kind : uint8_t { Text, Print, If, Range } kind = Text;
  // A view into Template::text_, so nodes stay valid only while that string is unchanged.
  std::string_view text;                // Text
  TemplateArg arg;                      // Print: the value; If: the condition; Range: the list
  int key = 0, value = 0;               // Range: the variables' slots
  std::vector<TemplateNode> body, alt;  // If: then and else; Range: the body
};

namespace {

// Names of the value kinds, indexed by the numeric TemplateValue kind, used in error messages.
const char* const kTypeName[] = {"missing value", "bool", "int", "string", "list", "record"};

// The words of one action.
struct Lexer {
  // The action's text between {{ and }}, and the read position i, which every method moves past
  // what it consumes.
  std::string_view s;
  size_t i = 0;
  void blanks() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) i++;
  }
  bool at_end() {
    blanks();
    return i == s.size();
  }
  static bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
  // Skips blanks and returns the run of letters, digits and underscores at the position without
  // consuming it; empty when any other character comes next.
  std::string_view peek_word() {
    blanks();
    size_t j = i;
    while (j < s.size() && name_char(s[j])) j++;
    return s.substr(i, j - i);
  }
  std::string_view word() {
    std::string_view w = peek_word();
    i += w.size();
    return w;
  }
  // Consumes p only when it follows the blanks exactly; otherwise the position stays just after
  // the blanks.
  bool punct(std::string_view p) {
    blanks();
    if (s.substr(i, p.size()) != p) return false;
    i += p.size();
    return true;
  }
  // "$" or "$name"; empty when there is none.
  std::string var() {
    blanks();
    if (i >= s.size() || s[i] != '$') return "";
    size_t j = i + 1;
    while (j < s.size() && name_char(s[j])) j++;
    std::string v(s.substr(i, j - i));
    i = j;
    return v;
  }
  // ".Name" after a variable or at the start of an operand.
  std::string field() {
    // Unlike var, this skips no blanks: the dot must follow the variable directly, so in "$x .A"
    // the ".A" is not read as its field.
    if (i >= s.size() || s[i] != '.') return "";
    size_t j = i + 1;
    while (j < s.size() && name_char(s[j])) j++;
    std::string f(s.substr(i + 1, j - i - 1));
    i = j;
    return f;
  }
};

// Parses one template text into nodes.
struct Parser {
  std::string_view src;
  size_t pos = 0;
  std::string_view name;
  // Variables in scope form a stack: each range pushes its two names and list pops them after the
  // body. Lookup searches from the back, so an inner name shadows an outer one.
  std::vector<std::pair<std::string, int>> vars{{"$", 0}};  // in scope: name and slot
  // Each range takes two new slots even when its names repeat, so the count is one for $ plus two
  // per range.
  int slots = 1;                                            // slots handed out
  std::string err;

  int line_at(size_t at) const {
    int line = 1;
    for (size_t i = 0; i < at && i < src.size(); i++) line += src[i] == '\n';
    return line;
  }
  // Keeps only the first message, so a generic message from an outer caller cannot hide the
  // specific one set deeper. It always returns false so callers can return it directly.
  bool fail(size_t at, const std::string& msg) {
    if (err.empty()) err = "template: " + std::string(name) + ":" + std::to_string(line_at(at)) + ": " + msg;
    return false;
  }

  // Parses nodes until {{else}}, {{end}} or the end of the text; *stop gets
  // the keyword that ended the list ("" at the end of the text).
  bool list(std::vector<TemplateNode>* out, std::string* stop, int depth) {
    stop->clear();
    // Depth grows by one for each nested if or range, which bounds the recursion.
    if (depth > 50) return fail(pos, "blocks nested too deeply");
    while (pos < src.size()) {
      // Text up to the next {{ becomes one Text node; e.g. "a{{.X}}b" gives Text "a", Print .X,
      // Text "b".
      size_t open = src.find("{{", pos);
      if (open != pos) {
        size_t end = open == std::string_view::npos ? src.size() : open;
        TemplateNode t;
        t.text = src.substr(pos, end - pos);
        out->push_back(std::move(t));
        pos = end;
        continue;
      }
      size_t start = pos;
      pos += 2;
      TemplateNode n;
      if (!action(start, &n, stop)) return false;
      // An {{else}} or {{end}} ends this list and returns to the block that opened it, or to
      // parse, which rejects it at top level.
      if (!stop->empty()) return true;
      if (n.kind == TemplateNode::If || n.kind == TemplateNode::Range) {
        std::string kw;
        if (!list(&n.body, &kw, depth + 1)) return false;
        if (kw == "else" && n.kind == TemplateNode::If) {
          if (!list(&n.alt, &kw, depth + 1)) return false;
        }
        // The range names leave scope after the body whether or not it closed properly. An
        // {{else}} inside a range ends the body and is reported below as unexpected.
        if (n.kind == TemplateNode::Range) vars.resize(vars.size() - 2);
        if (kw != "end") return fail(start, kw.empty() ? "unexpected EOF" : "unexpected {{" + kw + "}}");
      }
      out->push_back(std::move(n));
    }
    stop->clear();
    return true;
  }

  // One action, after its "{{". Sets *stop for {{else}} and {{end}}.
  bool action(size_t start, TemplateNode* n, std::string* stop) {
    // The action runs to the first }} after its opening {{.
    size_t close = src.find("}}", pos);
    if (close == std::string_view::npos) return fail(start, "unclosed action");
    std::string_view body = src.substr(pos, close - pos);
    pos = close + 2;
    // Any body that begins or ends with '-' is refused.
    if (!body.empty() && (body.front() == '-' || body.back() == '-')) {
      return fail(start, "trim markers are not supported");
    }
    Lexer lx{body};
    std::string_view word = lx.peek_word();
    if (word == "else" || word == "end") {
      lx.word();
      if (!lx.at_end()) return fail(start, "unexpected text after {{" + std::string(word) + "}}");
      *stop = std::string(word);
      return true;
    }
    if (word == "if") {
      lx.word();
      n->kind = TemplateNode::If;
      // if takes a bare call without parentheses, e.g. {{if ne .Kind "x"}}. len is accepted here
      // too, but it fails at run time because it yields no bool.
      if (!call(lx, start, &n->arg) || !lx.at_end()) return fail(start, "if needs one call of ne or lt");
      return true;
    }
    if (word == "range") {
      lx.word();
      std::string k = lx.var(), v;
      if (k.empty() || !lx.punct(",") || (v = lx.var()).empty() || !lx.punct(":=")) {
        return fail(start, "range must read {{range $key, $value := list}}");
      }
      n->kind = TemplateNode::Range;
      // The list is parsed before the new variables enter scope, so it cannot refer to this
      // range's own key or value.
      if (!arg(lx, start, &n->arg) || !lx.at_end()) return fail(start, "bad list in range");
      n->key = slots++;
      n->value = slots++;
      vars.emplace_back(k, n->key);
      vars.emplace_back(v, n->value);
      return true;
    }
    n->kind = TemplateNode::Print;
    if (!arg(lx, start, &n->arg) || !lx.at_end()) return fail(start, "unsupported action {{" + std::string(body) + "}}");
    return true;
  }

  // Reads one operand at the lexer position. When no operand starts there it returns false without
  // a message, so the caller's message is the one reported.
  bool arg(Lexer& lx, size_t start, TemplateArg* a) {
    lx.blanks();
    if (lx.i >= lx.s.size()) return false;
    char c = lx.s[lx.i];
    if (c == '.') {
      a->kind = TemplateArg::Field;
      a->name = lx.field();
      // A lone "." has no name and is refused. Only one field level is read, so ".A.B" leaves ".B"
      // behind and the action fails.
      return !a->name.empty();
    }
    if (c == '$') {
      std::string v = lx.var();
      int slot = -1;
      for (auto it = vars.rbegin(); it != vars.rend() && slot < 0; ++it) {
        if (it->first == v) slot = it->second;
      }
      if (slot < 0) return fail(start, "undefined variable \"" + v + "\"");
      a->var = slot;
      a->name = lx.field();
      a->kind = a->name.empty() ? TemplateArg::Var : TemplateArg::Field;
      a->of_var = true;
      return true;
    }
    if (c == '"') {
      size_t j = lx.i + 1;
      while (j < lx.s.size() && lx.s[j] != '"') j += lx.s[j] == '\\' ? 2 : 1;
      if (j >= lx.s.size()) return fail(start, "unterminated quoted string");
      a->kind = TemplateArg::String;
      if (!gosyntax::unquote(lx.s.substr(lx.i, j + 1 - lx.i), &a->text)) return fail(start, "bad quoted string");
      lx.i = j + 1;
      return true;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      a->kind = TemplateArg::Int;
      // word also takes letters and underscores, so "12a" is rejected as a bad number.
      std::string_view digits = lx.word();
      for (char d : digits) {
        // The bound is checked before each digit is added, so the largest value is 10,000,000,009
        // (1,000,000,000 followed by 9), far inside int64.
        if (!std::isdigit(static_cast<unsigned char>(d)) || a->num > 1'000'000'000) return fail(start, "bad number");
        a->num = a->num * 10 + (d - '0');
      }
      return true;
    }
    if (c == '(') {
      lx.i++;
      if (!call(lx, start, a) || !lx.punct(")")) return fail(start, "bad call in parentheses");
      return true;
    }
    return false;
  }

  bool call(Lexer& lx, size_t start, TemplateArg* a) {
    std::string_view fn = lx.word();
    if (fn.empty()) return false;
    // ne and lt take two operands and len takes one; arguments are separated by blanks, as in ne
    // $i 0.
    size_t want = fn == "ne" || fn == "lt" ? 2 : fn == "len" ? 1 : 0;
    if (want == 0) return fail(start, "unknown function \"" + std::string(fn) + "\"");
    a->kind = TemplateArg::Call;
    a->name = std::string(fn);
    a->args.resize(want);
    for (TemplateArg& x : a->args) {
      if (!arg(lx, start, &x)) return fail(start, a->name + " needs " + std::to_string(want) + " arguments");
    }
    return true;
  }
};

// Expands parsed nodes.
struct Exec {
  std::string_view name;
  std::string* out = nullptr;
  std::vector<TemplateValue> slots;
  std::string err;

  // This overwrites err, but run stops at the first failure, so only one message is kept.
  bool fail(const std::string& msg) {
    err = "template: " + std::string(name) + ": " + msg;
    return false;
  }

  bool eval(const TemplateArg& a, const TemplateValue& dot, TemplateValue* v) {
    switch (a.kind) {
    case TemplateArg::String: *v = TemplateValue::text(a.text); return true;
    case TemplateArg::Int: *v = TemplateValue::integer(a.num); return true;
    case TemplateArg::Var: *v = slots[static_cast<size_t>(a.var)]; return true;
    case TemplateArg::Field: {
      const TemplateValue& base = a.of_var ? slots[static_cast<size_t>(a.var)] : dot;
      // A field exists only on a record whose rtype->field hook finds the name and fills v.
      if (base.kind != TemplateValue::Kind::Record || !base.rtype->field(base.obj, a.name, v)) {
        return fail("no field " + a.name + " in " + (base.kind == TemplateValue::Kind::Record ? base.rtype->name : kTypeName[static_cast<int>(base.kind)]));
      }
      return true;
    }
    case TemplateArg::Call: {
      TemplateValue x, y;
      if (!eval(a.args[0], dot, &x)) return false;
      if (a.name == "len") {
        // len counts a list's elements through its hook, and a string's length in bytes.
        if (x.kind == TemplateValue::Kind::List) *v = TemplateValue::integer(static_cast<int64_t>(x.ltype->len(x.obj)));
        else if (x.kind == TemplateValue::Kind::String) *v = TemplateValue::integer(static_cast<int64_t>(x.s.size()));
        else return fail("len of " + std::string(kTypeName[static_cast<int>(x.kind)]));
        return true;
      }
      // The second operand is evaluated only for ne and lt. Both are evaluated before their kinds
      // are checked, so an error in either one is reported ahead of a kind mismatch.
      if (!eval(a.args[1], dot, &y)) return false;
      // ne compares two strings or two ints, and lt only two ints; e.g. ne 1 "1" fails rather than
      // yielding true.
      if (a.name == "ne" && x.kind == TemplateValue::Kind::String && y.kind == x.kind) {
        *v = TemplateValue::boolean(x.s != y.s);
      } else if (a.name == "ne" && x.kind == TemplateValue::Kind::Int && y.kind == x.kind) {
        *v = TemplateValue::boolean(x.i != y.i);
      } else if (a.name == "lt" && x.kind == TemplateValue::Kind::Int && y.kind == x.kind) {
        *v = TemplateValue::boolean(x.i < y.i);
      } else {
        return fail(a.name + " cannot compare " + kTypeName[static_cast<int>(x.kind)] + " and " + kTypeName[static_cast<int>(y.kind)]);
      }
      return true;
    }
    }
    return false;
  }

  bool run(const std::vector<TemplateNode>& nodes, const TemplateValue& dot) {
    for (const TemplateNode& n : nodes) {
      TemplateValue v;
      switch (n.kind) {
      case TemplateNode::Text:
        out->append(n.text);
        break;
      case TemplateNode::Print:
        if (!eval(n.arg, dot, &v)) return false;
        if (v.kind == TemplateValue::Kind::String) out->append(v.s);
        else if (v.kind == TemplateValue::Kind::Int) out->append(std::to_string(v.i));
        else if (v.kind == TemplateValue::Kind::Bool) out->append(v.b ? "true" : "false");
        else return fail(std::string("cannot print a ") + kTypeName[static_cast<int>(v.kind)]);
        break;
      case TemplateNode::If:
        if (!eval(n.arg, dot, &v)) return false;
        // Without {{else}}, alt is empty, so a false condition prints nothing.
        if (v.kind != TemplateValue::Kind::Bool) return fail("if needs a comparison");
        if (!run(v.b ? n.body : n.alt, dot)) return false;
        break;
      case TemplateNode::Range:
        if (!eval(n.arg, dot, &v)) return false;
        if (v.kind != TemplateValue::Kind::List) return fail(std::string("range over a ") + kTypeName[static_cast<int>(v.kind)]);
        // Each element goes into the value slot and becomes dot for the body, with its index in
        // the key slot. The length is read once, before the loop.
        for (size_t i = 0, len = v.ltype->len(v.obj); i < len; i++) {
          TemplateValue elem = v.ltype->at(v.obj, i);
          slots[static_cast<size_t>(n.key)] = TemplateValue::integer(static_cast<int64_t>(i));
          slots[static_cast<size_t>(n.value)] = elem;
          if (!run(n.body, elem)) return false;
        }
        break;
      }
    }
    return true;
  }
};

// Adapter hooks that let a std::vector<std::string> be ranged over and measured with len.
size_t strings_len(const void* l) { return static_cast<const std::vector<std::string>*>(l)->size(); }
TemplateValue strings_at(const void* l, size_t i) {
  return TemplateValue::text((*static_cast<const std::vector<std::string>*>(l))[i]);
}

}  // namespace

const ListType kStringVectorList = {"[]string", strings_len, strings_at};

Template::Template() = default;
Template::~Template() = default;

bool Template::parse(std::string_view name, std::string_view text, std::string* err) {
  name_ = std::string(name);
  // The text is kept in text_ because Text nodes are views into it.
  text_ = std::string(text);
  Parser p;
  p.src = text_;
  p.name = name_;
  auto body = std::make_unique<std::vector<TemplateNode>>();
  std::string stop;
  bool ok = p.list(body.get(), &stop, 0);
  // An {{else}} or {{end}} left at top level has no block to close.
  if (ok && !stop.empty()) ok = p.fail(p.pos, "unexpected {{" + stop + "}}");
  // On failure, slots_ and body_ keep their earlier values.
  if (!ok) {
    *err = p.err;
    return false;
  }
  slots_ = p.slots;
  body_ = std::move(body);
  return true;
}

bool Template::execute(const TemplateValue& root, std::string* out, std::string* err) const {
  // body_ is set only by a successful parse.
  if (!body_) {
    *err = "template: " + name_ + ": not parsed";
    return false;
  }
  Exec e;
  e.name = name_;
  e.out = out;
  // One slot for each variable the parse handed out. Slot 0 holds root as $, and root is also the
  // first dot.
  e.slots.resize(static_cast<size_t>(slots_));
  e.slots[0] = root;
  // Output is appended to out, and on failure whatever was written before the error stays there.
  if (e.run(*body_, root)) return true;
  *err = e.err;
  return false;
}
