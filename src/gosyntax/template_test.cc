/*
 * Tests Template by parsing and executing templates against a small hand-made data model. Each
 * record or list type is a descriptor holding a printed type name and callbacks the engine calls
 * to look up a field by name, or to get a list's length and elements. expand parses, then executes
 * with a Root as the dot and returns what was written. Each table row then checks one template's
 * output or its error text, which carries the template name, the line and, for execution errors, a
 * column.
 */
#include "gosyntax/template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gosyntax {
namespace {

struct Rec {
  std::string Name, Found;
  std::vector<std::string> Results;
};

// Field lookup for Rec: it fills out and returns true for a known name. Returning false marks the
// field as absent, which shows up as the "can't evaluate field" errors below. r must point at a
// Rec.
bool rec_field(const void* r, std::string_view name, TemplateValue* out) {
  const Rec* rec = static_cast<const Rec*>(r);
  if (name == "Name") *out = TemplateValue::text(rec->Name);
  else if (name == "Found") *out = TemplateValue::text(rec->Found);
  else if (name == "Results") *out = TemplateValue::list(&rec->Results, &kStringVectorList);
  else return false;
  return true;
}
// The type name is the one execution errors print, as in "can't evaluate field Type in type
// *main.Rec".
const RecordType kRec = {"*main.Rec", rec_field};

size_t recs_len(const void* l) { return static_cast<const std::vector<Rec>*>(l)->size(); }
// Returns a record view of the element in place, so the vector must outlive the execution, and i
// must be below recs_len's result.
TemplateValue recs_at(const void* l, size_t i) {
  return TemplateValue::record(&(*static_cast<const std::vector<Rec>*>(l))[i], &kRec);
}
const ListType kRecs = {"[]*main.Rec", recs_len, recs_at};

struct Root {
  std::string Type;
  std::vector<Rec> Stuff;
};
bool root_field(const void* r, std::string_view name, TemplateValue* out) {
  const Root* root = static_cast<const Root*>(r);
  if (name == "Type") *out = TemplateValue::text(root->Type);
  else if (name == "Stuff") *out = TemplateValue::list(&root->Stuff, &kRecs);
  else return false;
  return true;
}
// "main.par" is the type name printed when a field is missing on the root, as in the first
// execution error case.
const RecordType kRoot = {"main.par", root_field};

Root sample() {
  // Found is non-empty only for A, and Results holds 0, 2 and 1 entries. So "lt 1 (len .Results)"
  // holds only for B, giving "0;nil, 2;1;", and break on A's Found stops the range before any name
  // is printed, giving "".
  return {"Server", {{"A", "a.go", {}}, {"B", "", {"x", "y"}}, {"C\\", "", {"z"}}}};
}

std::string expand(std::string_view text, const Root& root, std::string* err) {
  Template t;
  std::string out;
  // On a parse failure err holds the message and the result is empty.
  if (!t.parse("foo", text, err)) return "";
  // After a successful parse err is cleared, so any text left in it afterwards comes from execute.
  err->clear();
  // On an execution failure the output written so far is returned with err set; ExecutionErrors
  // reads only err.
  if (!t.execute(TemplateValue::record(&root, &kRoot), &out, err)) return out;
  return out;
}

TEST(Template, Expansions) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"plain\n  text\t\\\n", "plain\n  text\t\\\n"},
      {"{{.Type}}", "Server"},
      {"{{range $key, $v := .Stuff}}[{{$.Type}} {{$v.Name}} {{.Name}} {{$key}}]{{end}}",
       "[Server A A 0][Server B B 1][Server C\\ C\\ 2]"},
      {"{{range .Stuff}}{{if ne .Found \"\"}}F{{else}}N{{end}}{{end}}", "FNN"},
      {"{{range .Stuff}}{{if lt 1 (len .Results)}}nil, {{end}}{{len .Results}};{{end}}",
       "0;nil, 2;1;"},
      {"{{range $v := .Stuff}}{{$v.Name}}{{end}}", "ABC\\"},
      {"{{range .Stuff}}{{.Results}}{{end}}", "[][x y][z]"},
      {"{{if eq .Type \"Server\" \"x\"}}yes{{end}}", "yes"},
      {"{{if not .Type}}a{{else if .Type}}b{{else}}c{{end}}", "b"},
      {"{{with .Type}}<{{.}}>{{end}}", "<Server>"},
      {"{{with \"\"}}a{{else with .Type}}{{.}}{{end}}", "Server"},
      {"{{if false}}a{{else if false}}b{{else if true}}c{{else}}d{{end}}", "c"},
      {"{{$x := .Type}}{{$x}}{{$x = \"q\\n\"}}{{$x}}", "Serverq\n"},
      {"a  {{- .Type -}}  \n b", "aServerb"},
      {"a{{/* note */}}b", "ab"},
      {"a {{- /* note */ -}} b", "ab"},
      {"{{.Type | len}} {{3}} {{true}} {{-2}}", "6 3 true -2"},
      {"{{range .Stuff}}{{if .Found}}{{break}}{{end}}{{.Name}}{{end}}", ""},
      {"{{range .Stuff}}{{if .Found}}{{continue}}{{end}}{{.Name}}{{end}}", "BC\\"},
  };
  // Each case gets a fresh sample and its own err, and a passing case must leave err empty.
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(expand(c.text, sample(), &err), c.want) << c.text;
    EXPECT_EQ(err, "") << c.text;
  }
}

TEST(Template, EmptyListProducesNothing) {
  std::string err;
  Root root{"Server", {}};
  // Over an empty list the range body, the newline and "x", is skipped, leaving "a\n" plus the
  // final "\n".
  EXPECT_EQ(expand("a\n{{range $key, $v := .Stuff}}\nx{{end}}\n", root, &err), "a\n\n");
}

TEST(Template, ParseErrors) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"a\n{{if .Type}}\n", "template: foo:3: unexpected EOF"},
      {"{{end}}", "template: foo:1: unexpected {{end}}"},
      {"x\n{{else}}", "template: foo:2: unexpected {{else}}"},
      {"{{.Type", "template: foo:1: unclosed action"},
      {"{{foo .Type}}", "template: foo:1: function \"foo\" not defined"},
      {"\n{{$x.Name}}", "template: foo:2: undefined variable \"$x\""},
      {"{{if}}{{end}}", "template: foo:1: missing value for if"},
      {"{{.Type }}}", ""},  // the stray brace is text
      {"{{\"abc}}", "template: foo:1: unterminated quoted string"},
      {"{{(len .Type}}", "template: foo:1: unclosed left paren"},
      {"{{len .Type)}}", "template: foo:1: unexpected right paren"},
      {"{{#}}", "template: foo:1: unrecognized character in action: U+0023 '#'"},
      {"{{range .Stuff}}{{else}}{{else}}{{end}}", "template: foo:1: expected end; found {{else}}"},
      {"{{break}}", "template: foo:1: {{break}} outside {{range}}"},
      {"{{range .Stuff}}{{else if 1}}{{end}}", "template: foo:1: unexpected <if> in input"},
      {"{{if 1}}{{else with 1}}{{end}}", "template: foo:1: unexpected <with> in input"},
      {"{{/* x", "template: foo:1: unclosed comment"},
  };
  for (const Case& c : cases) {
    Template t;
    std::string err;
    bool ok = t.parse("foo", c.text, &err);
    // A case expects success exactly when its wanted message is the empty string, as for the stray
    // closing brace, which parses as text.
    EXPECT_EQ(ok, *c.want == 0) << c.text;
    EXPECT_EQ(err, c.want) << c.text;
  }
}

TEST(Template, DeepNestingIsAnErrorNotACrash) {
  Template t;
  std::string err;
  // 200000 unclosed parentheses here and 100000 unclosed ifs below must both fail with the same
  // depth error. The same Template is parsed again after the first failure.
  EXPECT_FALSE(t.parse("foo", "{{" + std::string(200000, '(') + "1", &err));
  EXPECT_EQ(err, "template: foo:1: max expression depth exceeded");
  std::string ifs;
  for (int i = 0; i < 100000; ++i) ifs += "{{if 1}}";
  EXPECT_FALSE(t.parse("foo", ifs, &err));
  EXPECT_EQ(err, "template: foo:1: max expression depth exceeded");
}

// The column counts bytes from 0 within the line. In "  {{.Nope}}" the field starts after four
// bytes, giving 2:4, and in the range case "{{range .Stuff}}{{" is 18 bytes, giving 1:18.
TEST(Template, ExecutionErrors) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"ab\n  {{.Nope}}", "template: foo:2:4: executing \"foo\" at <.Nope>: can't evaluate field Nope in type main.par"},
      {"{{range .Stuff}}{{.Type}}{{end}}",
       "template: foo:1:18: executing \"foo\" at <.Type>: can't evaluate field Type in type *main.Rec"},
      {"{{ne .Type 1}}", "template: foo:1:2: executing \"foo\" at <ne>: error calling ne: incompatible types for comparison"},
      {"{{lt .Stuff 1}}", "template: foo:1:2: executing \"foo\" at <lt>: error calling lt: invalid type for comparison"},
      {"{{len 3}}", "template: foo:1:2: executing \"foo\" at <len>: error calling len: len of type int"},
      {"{{ne 1}}", "template: foo:1:2: executing \"foo\" at <ne>: wrong number of args for ne: want 2 got 1"},
      {"{{range .Type}}{{end}}", "template: foo:1:8: executing \"foo\" at <.Type>: range can't iterate over Server"},
      {"{{.Type.Name}}", "template: foo:1:2: executing \"foo\" at <.Type.Name>: can't evaluate field Name in type string"},
  };
  for (const Case& c : cases) {
    std::string err;
    expand(c.text, sample(), &err);
    EXPECT_EQ(err, c.want) << c.text;
  }
}

TEST(Template, PartialOutputStaysOnError) {
  Template t;
  std::string err, out;
  Root root = sample();
  ASSERT_TRUE(t.parse("foo", "ab{{.Nope}}cd", &err));
  EXPECT_FALSE(t.execute(TemplateValue::record(&root, &kRoot), &out, &err));
  // Output written before the failing action stays in out: "ab" is kept and "cd" is never reached.
  EXPECT_EQ(out, "ab");
}

}  // namespace
}  // namespace gosyntax
