/*
 * Tests the template engine against a small data model: a Root record holding a list of Rec
 * records, each with two texts and a list of strings, shown to the engine through RecordType and
 * ListType function tables. The expand helper parses a text under the name "foo" and executes it
 * over a Root. It folds a parse error, or the partial output and an expansion error, into one
 * string, so each case compares with one expected value. The cases cover what expands, what the
 * parser refuses and on which line, deep nesting, and failures during expansion.
 */
#include "emitter/template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Rec {
  std::string Name, Found;
  std::vector<std::string> Results;
};

// Names must match exactly. An unknown one returns false, which the engine reports as "no field
// NAME in Rec". Results is handed out with kStringVectorList so a range can walk it. The texts
// borrow the Rec's strings, so the Rec must outlive the expansion.
bool rec_field(const void* r, std::string_view name, TemplateValue* out) {
  const Rec* rec = static_cast<const Rec*>(r);
  if (name == "Name") *out = TemplateValue::text(rec->Name);
  else if (name == "Found") *out = TemplateValue::text(rec->Found);
  else if (name == "Results") *out = TemplateValue::list(&rec->Results, &kStringVectorList);
  else return false;
  return true;
}
const RecordType kRec = {"Rec", rec_field};

size_t recs_len(const void* l) { return static_cast<const std::vector<Rec>*>(l)->size(); }
TemplateValue recs_at(const void* l, size_t i) {
  // Each element is wrapped as a Rec record, so inside a range over Stuff both "." and $v resolve
  // their fields through rec_field.
  return TemplateValue::record(&(*static_cast<const std::vector<Rec>*>(l))[i], &kRec);
}
const ListType kRecs = {"[]Rec", recs_len, recs_at};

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
const RecordType kRoot = {"Root", root_field};

Root sample() {
  // A has a Found file and no Results, B and C have an empty Found and two and one Results, and
  // C's name ends in a backslash to show that texts print unescaped.
  return {"Server", {{"A", "a.go", {}}, {"B", "", {"x", "y"}}, {"C\\", "", {"z"}}}};
}

// The expansion of text over root, or the error of its parse or expansion.
std::string expand(std::string_view text, const Root& root) {
  Template t;
  std::string out, err;
  if (!t.parse("foo", text, &err)) return err;
  // The partial output comes before "|" and the message, so "ab{{.Nope}}cd" gives "ab|template:
  // foo: no field Nope in Root".
  if (!t.execute(TemplateValue::record(&root, &kRoot), &out, &err)) return out + "|" + err;
  return out;
}

TEST(Template, ExpandsTheRulesItHas) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"plain\n  text\t\\\n{ } }}", "plain\n  text\t\\\n{ } }}"},
      {"a {{.Type}} b", "a Server b"},
      {"{{range $key, $v := .Stuff}}[{{$.Type}} {{$v.Name}} {{.Name}} {{$key}}]{{end}}",
       "[Server A A 0][Server B B 1][Server C\\ C\\ 2]"},
      {"{{range $k, $v := .Stuff}}{{if ne .Found \"\"}}F{{else}}N{{end}}{{end}}", "FNN"},
      {"{{range $k, $v := .Stuff}}{{if lt 1 (len .Results)}}nil, {{end}}{{(len .Results)}};{{end}}",
       "0;nil, 2;1;"},
      {"{{range $k, $v := .Stuff}}{{range $i, $r := .Results}}{{$v.Name}}{{$r}}{{end}}{{end}}",
       "BxByC\\z"},
      {"{{\"q\\n\\x41\"}}{{42}}{{$.Type}}", "q\nA42Server"},
      {"{{if ne 1 2}}yes{{end}}{{if lt 2 1}}no{{end}}", "yes"},
  };
  // Trace of the len case: A has 0 results, so lt 1 0 is false and it prints "0;". B has 2, so lt
  // 1 2 holds and it prints "nil, 2;". C has 1 and prints "1;".
  for (const Case& c : cases) EXPECT_EQ(expand(c.text, sample()), c.want) << c.text;
}

TEST(Template, EmptyListProducesNothing) {
  // The line feed after the range action belongs to the loop body, so an empty list leaves only
  // the "a\n" before the loop and the "\n" after it.
  EXPECT_EQ(expand("a\n{{range $key, $v := .Stuff}}\nx{{end}}\n", Root{"Server", {}}), "a\n\n");
}

// Every construct the engine does not have is refused when the text is
// parsed, with the line of the action.
TEST(Template, RefusesWhatItDoesNotHave) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"a\n{{if ne .Type \"\"}}\n", "template: foo:2: unexpected EOF"},
      {"{{end}}", "template: foo:1: unexpected {{end}}"},
      {"{{range $k, $v := .Stuff}}{{else}}{{end}}", "template: foo:1: unexpected {{else}}"},
      {"x\n{{.Type", "template: foo:2: unclosed action"},
      {"{{- .Type}}", "template: foo:1: trim markers are not supported"},
      {"{{with .Type}}{{end}}", "template: foo:1: unsupported action {{with .Type}}"},
      {"{{/* note */}}", "template: foo:1: unsupported action {{/* note */}}"},
      {"{{eq .Type \"x\"}}", "template: foo:1: unsupported action {{eq .Type \"x\"}}"},
      {"{{if .Type}}{{end}}", "template: foo:1: if needs one call of ne or lt"},
      {"{{if and 1 2}}{{end}}", "template: foo:1: unknown function \"and\""},
      {"{{range $v := .Stuff}}{{end}}", "template: foo:1: range must read {{range $key, $value := list}}"},
      {"\n{{$x.Name}}", "template: foo:2: undefined variable \"$x\""},
      {"{{range $k, $v := .Stuff}}{{end}}{{$v}}", "template: foo:1: undefined variable \"$v\""},
      {"{{\"abc}}", "template: foo:1: unterminated quoted string"},
      {"{{.Type.Name}}", "template: foo:1: unsupported action {{.Type.Name}}"},
  };
  // Parse errors come back with no "|", because expand returns before execute runs.
  for (const Case& c : cases) EXPECT_EQ(expand(c.text, sample()), c.want) << c.text;
}

TEST(Template, DeepNestingIsRefused) {
  std::string ifs;
  // The 100000 ifs are never closed, yet the message is about depth, not "unexpected EOF", so the
  // depth limit is met before the end of the text.
  for (int i = 0; i < 100000; ++i) ifs += "{{if ne 1 2}}";
  EXPECT_EQ(expand(ifs, sample()), "template: foo:1: blocks nested too deeply");
}

// Expansion errors keep what was produced before them.
TEST(Template, ExpansionErrors) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"ab{{.Nope}}cd", "ab|template: foo: no field Nope in Root"},
      {"{{range $k, $v := .Stuff}}{{.Type}}{{end}}", "|template: foo: no field Type in Rec"},
      {"{{if ne .Type 1}}{{end}}", "|template: foo: ne cannot compare string and int"},
      {"{{(len 3)}}", "|template: foo: len of int"},
      {"{{range $k, $v := .Type}}{{end}}", "|template: foo: range over a string"},
      {"{{.Stuff}}", "|template: foo: cannot print a list"},
  };
  // A leading "|" means nothing was produced before the failure; only the first case keeps its
  // "ab".
  for (const Case& c : cases) EXPECT_EQ(expand(c.text, sample()), c.want) << c.text;
}

}  // namespace
