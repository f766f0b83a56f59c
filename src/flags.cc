/*
 * Holds the four settings as globals, plus a table that ties each flag name to its string, default
 * and usage. init fills the table, resets the settings to their defaults and reads the build
 * target from the environment. readFlags then writes values through the table's pointers, and
 * flagSummary prints the table sorted by name. readCommandLine joins the two and exits with status
 * 2 on an error or a help request. init must run first: with an empty table every flag reads as
 * not defined.
 */
#include "flags.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "diag.h"
#include "gosyntax/quote.h"

std::string typ, def, use, out;
// The machine's own platform until init reads the environment.
gobuild::BuildContext target = gobuild::build_context(nullptr, nullptr, nullptr, nullptr);

namespace {

struct Setting {
  std::string name;
  std::string* value;
  std::string defaultValue;
  std::string usage;
};

// In declaration order; the summary sorts its own copy by name.
std::vector<Setting> settings;

// The default is assigned at once, so a second init also resets values left by an earlier read.
void declare(std::string name, std::string* value, std::string defaultValue, std::string usage) {
  *value = defaultValue;
  settings.push_back({std::move(name), value, std::move(defaultValue), std::move(usage)});
}

// A linear, case-sensitive match, so -T does not find t.
Setting* lookup(std::string_view name) {
  for (Setting& s : settings)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace

void init() {
  // Cleared so that a repeated init does not add duplicate entries.
  settings.clear();
  declare("t", &typ, "Server", "generate code for this type");
  declare("d", &def, "", "the file the type is defined in");
  declare("u", &use, "", "look for uses in this package");
  declare("o", &out, "", "where to write the generated file");
  // An unset or empty GOOS or GOARCH falls back to the host's, and cgo is off only for a
  // CGO_ENABLED of exactly "0".
  target = gobuild::build_context(getenv("GOOS"), getenv("GOARCH"), getenv("CGO_ENABLED"), getenv("GOFLAGS"));
}

FlagsRead readFlags(int argc, const char* const* argv, std::string* msg) {
  int i = 1;
  while (i < argc) {
    std::string_view arg = argv[i];
    // A lone "-", an empty argument or one without a leading dash ends the reading without being
    // consumed.
    if (arg.size() < 2 || arg[0] != '-') break;
    if (arg == "--") break;  // consumed; everything after it stays unread
    // "-d" and "--d" name the same flag. A third dash stays in name and is refused just below.
    size_t dashes = arg[1] == '-' ? 2 : 1;
    std::string_view name = arg.substr(dashes);
    if (name.empty() || name[0] == '-' || name[0] == '=') {
      *msg = "bad flag syntax: " + std::string(arg);
      return FlagsRead::error;
    }
    ++i;
    std::string_view value;
    bool hasValue = false;
    // The search starts at 1 because name[0] cannot be '='. The first '=' splits, so "-t=a=b" sets
    // t to "a=b" and "-d=" sets an empty value.
    if (size_t eq = name.find('=', 1); eq != std::string_view::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    Setting* s = lookup(name);
    if (s == nullptr) {
      // Help is checked only when no setting has the name, and before any value is read, so "-h=1"
      // also asks for help.
      if (name == "h" || name == "help") return FlagsRead::help;
      *msg = "flag provided but not defined: -" + std::string(name);
      return FlagsRead::error;
    }
    if (!hasValue) {
      if (i >= argc) {
        *msg = "flag needs an argument: -" + std::string(name);
        return FlagsRead::error;
      }
      // The next argument is taken whatever it holds, so "-t -d=x" sets t to "-d=x".
      value = argv[i++];
    }
    s->value->assign(value);
  }
  return FlagsRead::ok;
}

std::string flagSummary() {
  std::vector<const Setting*> byName;
  // Pointers are sorted, so the table keeps its declaration order.
  for (const Setting& s : settings) byName.push_back(&s);
  std::sort(byName.begin(), byName.end(),
            [](const Setting* a, const Setting* b) { return a->name < b->name; });
  std::string text;
  for (const Setting* s : byName) {
    text.append("  -").append(s->name).append(" string\n    \t").append(s->usage);
    // Only t has a non-empty default, so only its entry carries a quoted default.
    if (!s->defaultValue.empty()) {
      text.append(" (default ");
      gosyntax::append_quoted(text, s->defaultValue);
      text.push_back(')');
    }
    text.push_back('\n');
  }
  return text;
}

void readCommandLine(int argc, const char* const* argv) {
  std::string msg;
  FlagsRead result = readFlags(argc, argv, &msg);
  if (result == FlagsRead::ok) return;
  std::string text;
  if (result == FlagsRead::error) text.append(msg).push_back('\n');
  // With argv[0] missing or null the header reads "Usage of :".
  text.append("Usage of ").append(argc > 0 && argv[0] ? argv[0] : "").append(":\n");
  text.append(flagSummary());
  // Written before ::_exit(2), which runs no exit handlers and flushes no stdio buffers.
  writeStderr(text);
  ::_exit(2);
}
