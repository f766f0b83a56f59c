/*
 * Parses the go command's module files line by line. For go.mod and go.work, splitLine cuts each
 * line into fields and unquotes them, and parseModFile tracks an open `verb (` block so that each
 * line inside it goes to directive under the block's verb; directive fills the ModFile.
 * modules.txt and go.sum have their own loops that split lines on white space with
 * gosyntax::fields. goAtLeast, compareVersions (through splitVersion) and escapeModulePath are
 * standalone string helpers. parseModFile and parseGoSum reset their output first, so one object
 * can be reused.
 */
#include "gobuild/modfile.h"

#include <cctype>

#include "gosyntax/unicode.h"

namespace gobuild {
namespace {

/// One field of a line; quoted fields are never taken for "(", ")" or "=>".
struct Field {
  std::string text;
  bool quoted = false;
  // Only unquoted fields match, so a quoted "(" or "=>" stays an ordinary argument and never opens
  // a block or marks a replace arrow.
  bool is(std::string_view s) const { return !quoted && text == s; }
};

// '\r' counts as space so CRLF files parse; '\n' never reaches here because callers split on
// newlines first.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

/// The text of a "..." field (its quotes included): its escapes undone.
bool unquote(std::string_view q, std::string* out) {
  out->clear();
  // Starts at 1 and stops before the last byte, so both quotes are skipped: "a\nb" in quotes
  // yields 'a', a newline and 'b'.
  for (size_t i = 1; i + 1 < q.size(); ++i) {
    char c = q[i];
    if (c == '\\') {
      // A backslash just before the closing quote has nothing left to escape inside the field.
      if (i + 2 >= q.size()) return false;
      c = q[++i];
      switch (c) {
        case 'n': c = '\n'; break;
        case 't': c = '\t'; break;
        case 'r': c = '\r'; break;
        case '\\': case '"': case '\'': break;
        default: return false;
      }
    }
    out->push_back(c);
  }
  return true;
}

/// Splits a line into fields, up to a "//" comment.
bool splitLine(std::string_view line, std::vector<Field>* out, std::string* err) {
  out->clear();
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (isSpace(c)) { ++i; continue; }
    // "//" starts a comment only outside quotes, since a quoted field is consumed whole below.
    if (line.compare(i, 2, "//") == 0) break;
    if (c == '(' || c == ')') { out->push_back({std::string(1, c)}); ++i; continue; }
    // This is checked before bare words, so "v1.2.0=>d.com/d" splits into three fields.
    if (line.compare(i, 2, "=>") == 0) { out->push_back({"=>"}); i += 2; continue; }
    if (c == '"' || c == '`') {
      size_t end = i + 1;
      while (end < line.size() && line[end] != c) end += (c == '"' && line[end] == '\\') ? 2 : 1;
      if (end >= line.size()) { *err = "unterminated quoted string"; return false; }
      Field f{"", true};
      if (c == '`') f.text = std::string(line.substr(i + 1, end - i - 1));
      else if (!unquote(line.substr(i, end - i + 1), &f.text)) { *err = "invalid quoted string"; return false; }
      out->push_back(std::move(f));
      i = end + 1;
      continue;
    }
    size_t end = i;
    // A bare word stops at any byte that begins another token, so "a(b" or "x//c" split without
    // white space.
    while (end < line.size() && !isSpace(line[end]) && line[end] != '(' && line[end] != ')' &&
           line[end] != '"' && line[end] != '`' && line.compare(end, 2, "//") != 0 &&
           line.compare(end, 2, "=>") != 0) {
      ++end;
    }
    out->push_back({std::string(line.substr(i, end - i))});
    i = end;
  }
  return true;
}

/// Applies one directive: verb and its arguments.
bool directive(const std::string& verb, const std::vector<Field>& args, ModFile* out, std::string* err) {
  // Only the number of arguments is checked; the usage message names just the verb.
  auto count = [&](size_t n) {
    if (args.size() == n) return true;
    *err = "usage: " + verb;
    return false;
  };
  if (verb == "module") {
    if (!count(1)) return false;
    // A repeated module or go directive overwrites the earlier value.
    out->module = args[0].text;
  } else if (verb == "go") {
    if (!count(1)) return false;
    out->go = args[0].text;
  } else if (verb == "require" || verb == "exclude") {
    // require and exclude take exactly a path and a version; the next line picks the vector by
    // verb.
    if (!count(2)) return false;
    (verb == "require" ? out->require : out->exclude).push_back({args[0].text, args[1].text});
  } else if (verb == "use") {
    if (!count(1)) return false;
    out->use.push_back(args[0].text);
  } else if (verb == "replace") {
    // arrow becomes the index of the first unquoted "=>", or args.size() when there is none.
    size_t arrow = 0;
    while (arrow < args.size() && !args[arrow].is("=>")) ++arrow;
    // right counts the fields after the arrow; when there is no arrow the unsigned subtraction
    // wraps, and the arrow == args.size() test rejects that case first.
    size_t right = args.size() - arrow - 1;
    // Each side has one or two fields: "a => ../a" gives arrow 1 and right 1, "b v1 => d v2" gives
    // arrow 2 and right 2.
    if (arrow == args.size() || arrow < 1 || arrow > 2 || right < 1 || right > 2) {
      *err = "usage: replace module/path [v1.2.3] => other/module v1.4";
      return false;
    }
    Replace r;
    r.old_module = {args[0].text, arrow == 2 ? args[1].text : ""};
    r.new_module = {args[arrow + 1].text, right == 2 ? args[arrow + 2].text : ""};
    // A target has a version exactly when it is not a directory, so both "a => b.com/b" and "a =>
    // ../b v1.0.0" fail.
    if (isLocalReplacement(r.new_module) != (right == 1)) {
      *err = "replacement module without version must be directory path (rooted or starting with ./ or ../)";
      return false;
    }
    out->replace.push_back(std::move(r));
  } else if (verb != "retract" && verb != "toolchain" && verb != "godebug") {
    *err = "unknown directive: " + verb;
    return false;
  }
  return true;
}

}  // namespace

bool isLocalReplacement(const ModuleVersion& m) {
  std::string_view p = m.path;
  // Bare "." and ".." count as directories too; a name such as ".x" does not.
  return p.starts_with("/") || p.starts_with("./") || p.starts_with("../") || p == "." || p == "..";
}

bool parseModFile(std::string_view text, ModFile* out, std::string* err) {
  *out = ModFile();
  // Empty at top level; otherwise the verb that each following line is applied under.
  std::string block;  // the verb of the open block
  std::vector<Field> fields;
  size_t lineno = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // A last line without a newline is still read, and a trailing "\n" adds no extra line.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineno;
    std::string why;
    if (!splitLine(line, &fields, &why)) {
      *err = std::to_string(lineno) + ": " + why;
      return false;
    }
    // Blank and comment-only lines are skipped but still counted in lineno.
    if (fields.empty()) continue;
    if (!block.empty()) {
      // Only a line holding just ")" closes the block; any other line goes to directive as
      // arguments of the block's verb.
      if (fields.size() == 1 && fields[0].is(")")) {
        block.clear();
        continue;
      }
      if (!directive(block, fields, out, &why)) {
        *err = std::to_string(lineno) + ": " + why;
        return false;
      }
      continue;
    }
    // A quoted first field gives an empty verb, which directive refuses as unknown.
    std::string verb = fields[0].quoted ? "" : fields[0].text;
    std::vector<Field> args(fields.begin() + 1, fields.end());
    if (args.size() == 1 && args[0].is("(")) {
      block = verb;
      continue;
    }
    // "require ()" is an empty block on one line and is skipped without calling directive.
    if (args.size() == 2 && args[0].is("(") && args[1].is(")")) continue;
    if (!directive(verb, args, out, &why)) {
      *err = std::to_string(lineno) + ": " + why;
      return false;
    }
  }
  // Text ending inside a block fails, with no line number in the message.
  if (!block.empty()) {
    *err = "unclosed " + block + " block";
    return false;
  }
  return true;
}

// At most two dotted numbers are read; anything after them, such as "rc1" or a patch number, is
// ignored.
bool goAtLeast(std::string_view version, int major, int minor) {
  if (version.empty()) version = "1.11";
  int parts[2] = {0, 0};
  size_t i = 0;
  for (int k = 0; k < 2; ++k) {
    if (i >= version.size() || !std::isdigit(static_cast<unsigned char>(version[i]))) break;
    while (i < version.size() && std::isdigit(static_cast<unsigned char>(version[i]))) {
      parts[k] = parts[k] * 10 + (version[i++] - '0');
      // A part above 100000 returns true at once, which also keeps the int from overflowing.
      if (parts[k] > 100000) return true;
    }
    if (i < version.size() && version[i] == '.') ++i;
    else break;
  }
  // For "1.21.0" against 1.17, parts are {1, 21}: the majors are equal and 21 >= 17, so true. A
  // missing minor counts as 0.
  return parts[0] != major ? parts[0] > major : parts[1] >= minor;
}

std::vector<VendoredModule> parseModulesTxt(std::string_view text) {
  std::vector<VendoredModule> out;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    // A "## " line annotates the latest entry; one that comes before any entry is dropped.
    if (line.starts_with("## ")) {
      if (out.empty()) continue;
      for (std::string_view f : gosyntax::fields(line.substr(3))) {
        // "explicit;" matches the form "## explicit; go 1.17".
        if (f == "explicit" || f == "explicit;") out.back().explicit_ = true;
      }
      continue;
    }
    // Package lines and any other lines make no entry.
    if (!line.starts_with("# ")) continue;
    std::vector<std::string_view> f = gosyntax::fields(line.substr(2));
    if (f.empty()) continue;
    VendoredModule m;
    m.module.path = f[0];
    size_t i = 1;
    // The version is optional: "# c.com/c => d.com/d v1.0.0" leaves it empty.
    if (i < f.size() && f[i] != "=>") m.module.version = f[i++];
    if (i < f.size() && f[i] == "=>") {
      // Fields after the arrow are joined by single spaces, so the replacement becomes "d.com/d
      // v1.0.0".
      for (++i; i < f.size(); ++i) {
        if (!m.replacement.empty()) m.replacement += ' ';
        m.replacement += f[i];
      }
    }
    out.push_back(std::move(m));
  }
  return out;
}

bool parseGoSum(std::string_view text, std::set<std::string>* lines) {
  lines->clear();
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    std::vector<std::string_view> f = gosyntax::fields(line);
    if (f.empty()) continue;
    // One bad line empties the set, so a failed call leaves nothing half-filled.
    if (f.size() != 3) {
      lines->clear();
      return false;
    }
    // Rejoining with single spaces collapses runs of spaces and tabs into a single canonical key.
    lines->insert(std::string(f[0]) + " " + std::string(f[1]) + " " + std::string(f[2]));
  }
  return true;
}

namespace {

/// A version's numbers and its pre-release text; false when it is not
/// vMAJOR[.MINOR[.PATCH]][-pre][+build].
bool splitVersion(std::string_view v, long nums[3], std::string_view* pre) {
  // Each number that is present needs at least one digit; absent minor or patch stay 0, so "v1"
  // reads as 1.0.0.
  if (v.empty() || v[0] != 'v') return false;
  size_t i = 1;
  for (int k = 0; k < 3; ++k) nums[k] = 0;
  for (int k = 0; k < 3; ++k) {
    size_t start = i;
    while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) nums[k] = nums[k] * 10 + (v[i++] - '0');
    if (i == start) return false;
    if (i < v.size() && v[i] == '.' && k < 2) ++i;
    else break;
  }
  // Build metadata after '+' is cut off and never compared: "v1.2.0+meta" equals "v1.2.0".
  size_t plus = v.find('+', i);
  std::string_view rest = v.substr(i, plus == std::string_view::npos ? std::string_view::npos : plus - i);
  // What follows the numbers must be empty or begin with '-'; pre keeps the '-'.
  if (!rest.empty() && rest[0] != '-') return false;
  *pre = rest;
  return true;
}

}  // namespace

int compareVersions(std::string_view a, std::string_view b) {
  long na[3], nb[3];
  std::string_view pa, pb;
  bool va = splitVersion(a, na, &pa), vb = splitVersion(b, nb, &pb);
  // Both invalid gives 0, only a invalid gives -1, only b invalid gives 1.
  if (!va || !vb) return static_cast<int>(va) - static_cast<int>(vb);
  for (int k = 0; k < 3; ++k) {
    // Numbers compare as numbers: v1.2.0 against v1.10.0 gives 2 < 10, so -1.
    if (na[k] != nb[k]) return na[k] < nb[k] ? -1 : 1;
  }
  if (pa == pb) return 0;
  if (pa.empty()) return 1;  // a release sorts after its pre-releases
  if (pb.empty()) return -1;
  // Pre-releases compare byte by byte, so "-rc.10" sorts before "-rc.2".
  return pa < pb ? -1 : 1;
}

std::string escapeModulePath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    // Only ASCII A to Z change, and other bytes pass through: "BurntSushi" becomes "!burnt!sushi".
    if (c >= 'A' && c <= 'Z') {
      out += '!';
      out += static_cast<char>(c - 'A' + 'a');
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace gobuild
