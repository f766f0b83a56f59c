/*
 * Checks format_source and expr_string against data and fixed cases. Each input under
 * testdata/printer must either print exactly as its golden file or fail with exactly the text of
 * its .err file, and every golden text must print unchanged. A fixed list of sources must each be
 * refused with a "cannot lay out" message. typeString parses a one-line "var _ T" file and feeds
 * the spec's type to expr_string to check the one-line form of each type.
 */
#include "gosyntax/printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gosyntax/arena.h"
#include "gosyntax/ast.h"
#include "gosyntax/errors.h"
#include "gosyntax/parser.h"
#include "helpers.h"

namespace gosyntax {
namespace {

namespace fs = std::filesystem;

using helpers::slurp;

// Each NAME.input under testdata/printer comes with the reference
// formatter's NAME.golden, or its error message in NAME.err.
std::vector<std::string> inputs() {
  std::vector<std::string> names;
  // Directory order is unspecified, so the names are sorted below to give every run the same order
  // of cases and traces.
  for (const auto& e : fs::directory_iterator(TESTDATA_DIR "/printer"))
    if (e.path().extension() == ".input") names.push_back(e.path().stem());
  std::sort(names.begin(), names.end());
  return names;
}

// The inputs are listed when the test runs, so a new one needs no rebuild.
TEST(Printer, MatchesReferenceFormatter) {
  std::vector<std::string> names = inputs();
  // Guards against a missing or empty test directory letting the loop pass with no cases at all.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const fs::path base = fs::path(TESTDATA_DIR "/printer") / name;
    std::string out, err;
    bool ok = format_source(slurp(base.string() + ".input").value(), &out, &err);
    // The presence of a golden file alone decides the expectation; without one, the exact error
    // text in NAME.err is the expected result.
    if (fs::exists(base.string() + ".golden")) {
      EXPECT_TRUE(ok) << err;
      EXPECT_EQ(out, slurp(base.string() + ".golden"));
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(err, slurp(base.string() + ".err"));
    }
  }
}

// Formatting canonical text changes nothing.
TEST(Printer, Idempotent) {
  for (const std::string& name : inputs()) {
    const fs::path golden = fs::path(TESTDATA_DIR "/printer") / (name + ".golden");
    // Inputs that only have an .err file have no canonical text to reformat.
    if (!fs::exists(golden)) continue;
    std::string want = slurp(golden).value(), out, err;
    // ASSERT ends the test at the first failure, since comparing output from a failed format would
    // only add noise.
    ASSERT_TRUE(format_source(want, &out, &err)) << name << ": " << err;
    EXPECT_EQ(out, want) << name;
  }
}

// Shapes outside the printer's range are refused, never printed wrongly.
TEST(Printer, RefusesWhatItCannotLayOut) {
  const char* cases[] = {
      "package x\n\nvar a = 1\n",
      "package x\n\nfunc f() {\n\tif a {\n\t}\n}\n",
      "package x\n\nfunc f() {\n\treturn a[1:]\n}\n",
      "package x\n\nfunc f( // c\n) {\n}\n",
      "package x\n\nfunc f() int {\n\treturn g(\n\t\ta)\n}\n",
      "package x\n\nimport \"fmt\" // trailing\n",
      "/* a\n b */\npackage x\n",                 // doc comments are rewritten
      "// Doc\n//\tcode\npackage x\n",
      "//go:build linux\n\npackage x\n",           // build lines are kept in step
      "func f() {}\n",                              // fragments
      "x := 1\n",
      "package x\n\nfunc f() {\n\treturn T{1}\n}\n",  // literals other than T{}
      "package x\n\nfunc f(struct{ a int\n}) {}\n",
      "package x\n\nfunc f[\n\tT any,\n]() {}\n",
      "package x\n\nfunc f(m Map[\n\tint,\n\tstring,\n]) {}\n",
      "package x\n\ntype L[T any] []T\n",
  };
  for (const char* src : cases) {
    std::string out, err;
    EXPECT_FALSE(format_source(src, &out, &err)) << src << out;
    // A plain syntax error does not count: each case must be turned away by the printer's own
    // refusal, whose message contains this phrase.
    EXPECT_NE(err.find("cannot lay out"), std::string::npos) << err;
  }
}

/// The type of "var _ T" in the canonical one-line form.
std::string typeString(const std::string& t) {
  FileSet fset;
  Arena arena;
  ErrorList errors;
  const std::string src = "package p\nvar _ " + t + "\n";  // the tree refers into it
  File* file = parse_file(fset, "x.go", src, 0, arena, errors);
  // Parse errors come back as the result, so a bad case shows the parser's message in the EXPECT
  // diff instead of crashing on the casts below.
  if (!errors.empty()) return errors.text();
  // The casts hold because src has exactly one declaration, a var GenDecl whose first spec is a
  // ValueSpec; the call below runs while src is still alive.
  auto* decl = static_cast<GenDecl*>(file->Decls.data[0]);
  return expr_string(static_cast<ValueSpec*>(decl->Specs.data[0])->Type);
}

TEST(ExprString, OneLineForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"io.Closer", "io.Closer"},
      {"*T", "*T"},
      {"[]int", "[]int"},
      {"[4]int", "[4]int"},
      {"[...]int", "[...]int"},
      {"[N+1]T", "[N + 1]T"},
      {"[len(x)]T", "[len(x)]T"},
      {"*[2*3]map[string]*x.Y", "*[2 * 3]map[string]*x.Y"},
      {"[-1]int", "[-1]int"},
      {"[\"a\"]int", "[\"a\"]int"},
      {"[f(a, b...)]int", "[f(a, b...)]int"},
      {"[x.(T)]int", "[x.(T)]int"},
      {"[a[1:2]]int", "[a[1:2]]int"},
      {"[a[1:2:3]]int", "[a[1:2:3]]int"},
      {"[a[:]]int", "[a[:]]int"},
      {"[T{1, 2}]int", "[(T literal)]int"},
      {"[func(){}]int", "[(func() literal)]int"},
      {"[^x]int", "[^x]int"},
      {"[x<<2|y]int", "[x << 2 | y]int"},
      {"map[K]V", "map[K]V"},
      {"chan<- int", "chan<- int"},
      {"<-chan int", "<-chan int"},
      {"chan (<-chan int)", "chan (<-chan int)"},
      {"chan<- chan int", "chan<- chan int"},
      {"func(a, b int) error", "func(a, b int) error"},
      {"func(int, ...string) (a int, b error)", "func(int, ...string) (a int, b error)"},
      {"func() (int)", "func() int"},
      {"func(a ...int) (error, int)", "func(a ...int) (error, int)"},
      {"func()", "func()"},
      {"struct{ a, b int `json:\"x\"`; io.Reader; *T }", "struct{a, b int; io.Reader; *T}"},
      {"struct{}", "struct{}"},
      {"interface{ M(x int) error; io.Reader; N() }", "interface{M(x int) error; io.Reader; N()}"},
      {"interface{}", "interface{}"},
      {"(io.Closer)", "(io.Closer)"},
      {"func() ((int))", "func() (int)"},
      {"L[int]", "L[int]"},
      {"p.M[int, []string]", "p.M[int, []string]"},
      {"interface{ ~int | ~string; M() }", "interface{~int | ~string; M()}"},
      {"interface{ int | func() ((int)) }", "interface{int | func() (int)}"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(typeString(in), want) << in;
}

}  // namespace
}  // namespace gosyntax
