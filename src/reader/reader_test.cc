/*
 * Tests for the interface reader and its module helpers. Each reader test goes through records,
 * which resets the shared globals (def, typ, ownQualifier, typeMet, types, byname), parses Go
 * text, runs walkTypes and then sortTypes, and prints the sorted records. After a records call the
 * globals keep its records, so a test that reads types or byname reads the most recent call. The
 * death tests run records in a child process and check that it exits with code 1 and a message.
 * modulePath, wellFormedModulePath and workingDirectory are checked directly against tables of
 * inputs.
 */
#include "reader/reader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>

#include "flags.h"
#include "gosyntax/arena.h"
#include "gosyntax/errors.h"
#include "gosyntax/parser.h"
#include "helpers.h"
#include "registry.h"

namespace {

using namespace gosyntax;

/// Walks a Go file with inter for the type name t, sorts, and describes the
/// records as "Name Internal (paramtypes) (Results)" lines.
std::string records(const std::string& src, const std::string& t = "Server",
                    const std::string& q = "protocol") {
  // The declaring file's directory: empty, so that no other file counts.
  static helpers::TempDir dir;
  // def is only a path under the shared temporary directory; the Go text comes from src, and x.go
  // itself is never written there.
  def = (dir.path() / "x.go").string();
  typ = t;
  ownQualifier = q;
  // These globals gather records across calls, so without this reset one test's methods would be
  // sorted and printed together with the next test's.
  typeMet = false;
  types.clear();
  byname.clear();
  FileSet fset;
  Arena arena;
  ErrorList errors;
  // Option flags are 0 here. A parse error fails the expectation, and a null tree returns ""
  // before the walk.
  File* file = parse_file(fset, "x.go", src, 0, arena, errors);
  EXPECT_TRUE(errors.empty()) << errors.text();
  if (file == nullptr) return "";
  walkTypes(file);
  // Sorting runs once, after the walk has gathered every record, so the stable order falls back to
  // the order of the walk.
  sortTypes();
  std::string out;
  for (const Function* f : types) {
    out += f->Name + " " + f->Internal + " (";
    // Each name in a parameter group adds one entry, without the name: "Names(a, b string) (n int,
    // err error)" prints as "(string,string) (int,error)".
    for (size_t i = 0; i < f->paramtypes.size(); ++i) out += (i ? "," : "") + f->paramtypes[i];
    out += ") (";
    for (size_t i = 0; i < f->Results.size(); ++i) out += (i ? "," : "") + f->Results[i];
    out += ")\n";
  }
  return out;
}

// Wraps method lines in "type Server interface" inside package p, the default type name of
// records.
std::string iface(const std::string& methods) {
  return "package p\n\ntype Server interface {\n" + methods + "\n}\n";
}

TEST(Lowered, FirstCharacterOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"Initialize", "initialize"}, {"DidOpen", "didOpen"}, {"didOpen", "didOpen"},
      {"_Private", "_Private"},     {"A", "a"},             {"ABC", "aBC"},
      {"Über", "über"},             {"Ⱥb", "ⱥb"},           {"İx", "ix"},
      {"ΣΣ", "σΣ"},                 {"über", "über"},       {"ǅx", "ǆx"},
  };
  // Only the first character changes. "ΣΣ" gives "σΣ", "ǅx" lowers the title-case letter to "ǆx",
  // "İx" gives plain "ix" under simple lower case, and "_Private" has no lower case so it stays as
  // it is.
  for (const auto& [in, want] : cases) EXPECT_EQ(lowered(in), want) << in;
}

// Unqualified exported names get "protocol.", including non-ASCII ones such as Ärger. Predeclared
// names (string, error, int) and already qualified ones (pkg.Item, context.Context) stay as
// written, and the lines come out sorted by name.
TEST(Inter, RendersParameterAndResultTypes) {
  EXPECT_EQ(records(iface("Exit()\n"
                          "Names(a, b string) (n int, err error)\n"
                          "Unnamed(context.Context, *Location) (a, b int)\n"
                          "Single(x int) *Location\n"
                          "Ifaces(v interface{ M() }, w interface{}) interface{}\n"
                          "Arrays(b [4]byte, c [][2]*Location, d []pkg.Item) []Range\n"
                          "Unicode(a Ärger, e Ωmega) error\n"
                          "Qualified(a *pkg.Sub, b **Location, c context.CancelFunc) (pkg.T, error)\n")),
            "Arrays arrays ([4]byte,[][2]*protocol.Location,[]pkg.Item) ([]protocol.Range)\n"
            "Exit exit () ()\n"
            "Ifaces ifaces (interface{ M() },interface{}) (interface{})\n"
            "Names names (string,string) (int,error)\n"
            "Qualified qualified (*pkg.Sub,**protocol.Location,context.CancelFunc) (pkg.T,error)\n"
            "Single single (int) (*protocol.Location)\n"
            "Unicode unicode (protocol.Ärger,protocol.Ωmega) (error)\n"
            "Unnamed unnamed (context.Context,*protocol.Location) (int,int)\n");
}

// Every form as written, exported names qualified at any depth.
TEST(Inter, RendersEveryTypeForm) {
  // Each type is rendered again in a normalized form: "2*N" gets spaces as "2 * protocol.N", while
  // len, x.Y, true, any and ~int are left alone.
  const std::pair<const char*, const char*> cases[] = {
      {"[N + 1]T", "[protocol.N + 1]protocol.T"},
      {"[2*N]int", "[2 * protocol.N]int"},
      {"[-(N)]int", "[-(protocol.N)]int"},
      {"[- -N]int", "[- -protocol.N]int"},  // "--" would be another token
      {"[len(x.Y) << 2]int", "[len(x.Y) << 2]int"},
      {"map[K][]V", "map[protocol.K][]protocol.V"},
      {"chan T", "chan protocol.T"},
      {"chan<- T", "chan<- protocol.T"},
      {"<-chan <-chan T", "<-chan <-chan protocol.T"},
      {"func()", "func()"},
      {"func(a, b T) error", "func(a, b protocol.T) error"},
      {"func(int, ...T) (r T, err error)", "func(int, ...protocol.T) (r protocol.T, err error)"},
      {"struct{}", "struct{}"},
      {"struct{ A, B T `json:\"a\"`; *P; pkg.E }",
       "struct{ A, B protocol.T `json:\"a\"`; *protocol.P; pkg.E }"},
      {"interface{ M(x T) (T, error); Base; ~int | ~string }",
       "interface{ M(x protocol.T) (protocol.T, error); protocol.Base; ~int | ~string }"},
      {"(T)", "(protocol.T)"},
      {"G[T, []int]", "protocol.G[protocol.T, []int]"},
      {"pkg.G[T]", "pkg.G[protocol.T]"},
      {"[true]any", "[true]any"},
  };
  for (const auto& [type, want] : cases) {
    // Each case is the only parameter of one method A, so the expected line is "A a (" plus the
    // rendering plus ") ()".
    EXPECT_EQ(records(iface(std::string("A(x ") + type + ")")), std::string("A a (") + want + ") ()\n") << type;
  }
}

// The zero value each result before a last error gets, and the qualifiers
// the texts use. Names are followed through the declaring package and the
// packages it names (here a standard library of one package).
TEST(Inter, ZeroValuesFollowTheDeclaringPackage) {
  // A fake GOROOT holding one package, time, lets names like time.Duration and time.Month be
  // followed to their underlying types.
  helpers::TempDir goroot;
  std::filesystem::create_directories(goroot.path() / "src/time");
  helpers::spit(goroot.path() / "src/time/time.go",
                "package time\ntype Duration int64\ntype Time struct{ wall uint64 }\ntype Month = month\n"
                "type month int\n");
  // Set only for this records call and unset afterwards, so later tests never see it.
  setenv("GOROOT", goroot.path().c_str(), 1);
  records("package p\n\nimport \"time\"\n\n"
          "type Server interface{ R() (a, b string, c bool, d rune, e complex128, f error, "
          "g any, h *int, i []T, j map[T]T, k chan int, l func(), m interface{ M() }, "
          "n [2]int, o struct{}, p S, q G[int], r Al, s Ar, t K, u Cyc, v time.Duration, "
          "w P, x (int), y Ext, z (([2]int)), z1 (G[int]), z2 (S), z3 time.Time, z4 time.Month, "
          "z5 yaml.Node, z6 T, last error) }\n"
          "type S struct{ a int }\ntype G[T any] struct{ v T }\ntype Al = [3]G[int]\n"
          "type Ar Al\ntype K kind\ntype kind uint16\ntype Cyc Cyc2\ntype Cyc2 Cyc\n"
          "type P *S\ntype Ext time.Duration\ntype T = time.Time\n");
  unsetenv("GOROOT");
  ASSERT_EQ(types.size(), 1u);
  // Thirty-two zeros, one per result before the final error. Traced examples: K becomes kind and
  // then uint16, giving "0". time.Month is an alias of unexported month int, giving "0". Cyc
  // cycles through Cyc2 and gets "nil", as does the unresolved yaml.Node. Al, an alias of an
  // array, keeps its name as "protocol.Al{}".
  EXPECT_EQ(types[0]->zeros,
            (std::vector<std::string>{"\"\"", "\"\"", "false", "0", "0", "nil", "nil", "nil", "nil", "nil",
                                      "nil", "nil", "nil", "[2]int{}", "struct{}{}", "protocol.S{}",
                                      "protocol.G[int]{}", "protocol.Al{}", "protocol.Ar{}", "0", "nil",
                                      "0", "nil", "0", "0", "[2]int{}", "protocol.G[int]{}",
                                      "protocol.S{}", "time.Time{}", "0", "nil", "protocol.T{}"}));
  // Own-package use is recorded as a flag, so "protocol" never shows up in qualifiers.
  EXPECT_TRUE(types[0]->ownPackage);
  EXPECT_EQ(types[0]->qualifiers, (std::set<std::string>{"time", "yaml"}));
  // A stub that panics returns nothing: no zero values are needed.
  records("package p\ntype Server interface{ R() (int, string) }\n");
  // (int, string) does not end in error, so no zero values are collected.
  EXPECT_EQ(types[0]->zeros, std::vector<std::string>{});
}

// Each record holds the qualifiers its own types use, at any depth.
TEST(Inter, EachRecordHoldsWhatItsTypesUse) {
  records("package p\n\ntype Server interface{\n"
          "\tA(ctx context.Context) error\n"
          "\tB() map[json.Key][]*T\n"
          "\tC(int, ...string)\n"
          "\tD(func(x io.Reader) (q.X, Y))\n}\n");
  // The four records come out sorted as A, B, C, D, so the index lines up with want.
  ASSERT_EQ(types.size(), 4u);
  const std::pair<std::set<std::string>, bool> want[] = {
      {{"context"}, false}, {{"json"}, true}, {{}, false}, {{"io", "q"}, true}};
  for (size_t i = 0; i < types.size(); ++i) {
    // B counts as own-package because of *T, and D because of Y, which sits inside a
    // function-typed parameter. C uses only predeclared types.
    EXPECT_EQ(types[i]->qualifiers, want[i].first) << types[i]->Name;
    EXPECT_EQ(types[i]->ownPackage, want[i].second) << types[i]->Name;
  }
}

// Embedded interfaces of the declaring file contribute their methods in
// place; a method that comes through embedding yields to one already there.
TEST(Inter, EmbeddedInterfacesContributeTheirMethods) {
  // B() int, declared first by Server, beats Base's B() bool and the later B() string. Error() int
  // comes through Base before the embedded error is reached, and any adds no methods.
  EXPECT_EQ(records("package p\n"
                    "type Server interface{ B() int; Base; error; any; B() string }\n"
                    "type Base interface{ A(); B() bool; Inner }\n"
                    "type Inner interface{ C(x T); A(int); Error() int }\n"),
            "A a () ()\nB b () (int)\nC c (protocol.T) ()\nError error () (int)\n");
  // Embedding error on its own supplies the predeclared Error() string.
  EXPECT_EQ(records("package p\ntype Server interface{ error }\n"), "Error error () (string)\n");
  // A method an interface declares itself is the one kept, before or after
  // the embedding, at any depth: two stubs of one name would not compile.
  EXPECT_EQ(records("package p\ntype Server interface{ Base; A() error; error; Error() string }\n"
                    "type Base interface{ A() error; B() }\n"),
            "A a () (error)\nB b () ()\nError error () (string)\n");
  // A's own X(int) beats the X() it embeds from B. Embedding B a second time adds nothing new.
  EXPECT_EQ(records("package p\ntype Server interface{ A; B }\n"
                    "type A interface{ B; X(int) }\ntype B interface{ X(); Y() }\n"),
            "X x (int) ()\nY y () ()\n");
}

TEST(Inter, QualifiesExportedNamesWithThePackageName) {
  // The third argument replaces the qualifier, so exported names are written with "lsp." instead.
  EXPECT_EQ(records(iface("Hover(context.Context, *Params, []Range) (Ärger, error)\n"), "Server", "lsp"),
            "Hover hover (context.Context,*lsp.Params,[]lsp.Range) (lsp.Ärger,error)\n");
}

TEST(Inter, SortsStablyByUnsignedBytes) {
  // Comparison is by unsigned bytes: 'B' (0x42) sorts before 'b', so FooBar comes before Foobar. Ä
  // and Ü start with byte 0xC3, so they follow Zeta. The second Foo is dropped.
  EXPECT_EQ(records(iface("Foobar()\nFooBar()\nFoo()\nFoo(y string)\nÜber()\nZeta()\nÄ()\n")),
            "Foo foo () ()\n"
            "FooBar fooBar () ()\n"
            "Foobar foobar () ()\n"
            "Zeta zeta () ()\n"
            "Ä ä () ()\n"
            "Über über () ()\n");
  // A name declared twice keeps its first declaration.
  EXPECT_EQ(byname.at("foo")->paramtypes, std::vector<std::string>{});
  // byname is keyed by the lowered name and points at the record that was kept.
  EXPECT_EQ(byname.at("foobar")->Name, "Foobar");
}

TEST(Inter, MatchesOnlyTheExactNameAtAnyDepth) {
  // Matching is exact and case-sensitive, so server and ServerX are skipped and typeMet stays
  // false.
  EXPECT_EQ(records("package p\ntype server interface{ A() }\ntype ServerX interface{ B() }\n"), "");
  EXPECT_FALSE(typeMet);
  // An empty interface still counts as met, even though it adds no records.
  EXPECT_EQ(records("package p\ntype Server interface{}\n"), "");
  EXPECT_TRUE(typeMet);
  // Types declared inside a function body and inside a function literal are found as well. The two
  // A records keep the file's order because the sort is stable.
  EXPECT_EQ(records("package p\ntype Server interface{ Z() }\n"
                    "func f() {\n\ttype Server interface{ A(int) }\n}\n"
                    "var _ = func() { type Server interface{ A(string) } }\n"),
            "A a (int) ()\nA a (string) ()\nZ z () ()\n");
  // Without function literals only declarations and function bodies are
  // looked at: a local type is still met, in the order of the declarations.
  EXPECT_EQ(records("package p\nfunc (r R) f(x [2]int) {\n\tif true {\n\t\ttype Server interface{ B(int) }\n\t}\n}\n"
                    "type Server interface{ B() }\nvar v = struct{ f func() }{}\n"),
            "B b (int) ()\nB b () ()\n");
  // The second argument selects a different type name.
  EXPECT_EQ(records("package p\ntype Api interface{ A() }\n", "Api"), "A a () ()\n");
  // An alias whose right side is an interface literal is read just like a type definition.
  EXPECT_EQ(records("package p\ntype Server = interface{ A() error }\n"), "A a () (error)\n");
}

using InterDeath = testing::Test;

// Each case is one line of methods placed in Server. Every one must stop the run with the given
// message at the end of its output.
TEST(InterDeath, WhatCannotBeStubbedStops) {
  const std::pair<const char*, const char*> cases[] = {
      {"A(x hidden)", "A uses hidden, which is not exported"},
      {"A(x int) (m map[string][]*_T)", "A uses _T, which is not exported"},
      {"A(x [n]int)", "A uses n, which is not exported"},
      {"A(x [min(1, 2)]int)", "A uses min, which is not exported"},
      {"A(ǅ)", "A uses ǅ, which is not exported"},
      {"A(f func(a ärger))", "A uses ärger, which is not exported"},
      {"A(x [unsafe.Sizeof(T{})]int)", "Fatal \\*ast\\.CompositeLit"},
      {"A(x int)\nb()", "Server has the unexported method b"},
      {"b(x hidden)", "Server has the unexported method b"},
      // Embedding is looked at before any method.
      {"A(x hidden)\nStruct", "Server embeds Struct: embedded interfaces are not supported"},
      {"a()\nCloser", "Server embeds Closer: embedded interfaces are not supported"},
      {"(io.Closer)", "Server embeds \\(io\\.Closer\\): embedded interfaces are not supported"},
      {"*T", "Server embeds \\*T: embedded interfaces are not supported"},
      {"[]int", "Server embeds \\[\\]int: embedded interfaces are not supported"},
      {"comparable", "Server embeds comparable: embedded interfaces are not supported"},
      {"interface{ M(); N(x int) error }",
       "Server embeds interface\\{M\\(\\); N\\(x int\\) error\\}: embedded interfaces are not supported"},
      {"Alias", "Server embeds Alias: embedded interfaces are not supported"},
      {"Gen", "Server embeds Gen: embedded interfaces are not supported"},
      {"Loop", "Server embeds Loop: embedded interfaces are not supported"},
      {"Base", "Server has the unexported method b"},
  };
  // Declarations referenced by the embedding cases, appended after Server in the same file.
  const std::string decls =
      "type Alias = interface{ A() }\ntype Gen[T any] interface{ A() }\n"
      "type Loop interface{ X(); Loop2 }\ntype Loop2 interface{ Loop }\n"
      "type Base interface{ A(); b() }\ntype Struct struct{}\n";
  for (const auto& [methods, msg] : cases) {
    // The pattern starts with ": " and ends with "$", so the message has to be the whole tail of
    // the last line.
    EXPECT_EXIT(records(iface(methods) + decls), testing::ExitedWithCode(1),
                std::string(": ") + msg + "\n$")
        << methods;
  }
  // Type parameters on the matched interface are rejected even when its methods could be stubbed.
  EXPECT_EXIT(records("package p\ntype Server[T any] interface{ A() }\n"), testing::ExitedWithCode(1),
              ": Server has type parameters: generic interfaces are not supported\n$");
}

TEST(InterDeath, MatchedTypeMustBeAnInterfaceLiteral) {
  // A struct, a defined type, a parenthesized interface and a pointer to an interface are all
  // refused. Only a bare interface literal is accepted.
  for (const char* decl : {"type Api struct{}", "type Api Other", "type Api (interface{})",
                           "type Api *interface{}"}) {
    EXPECT_EXIT(records(std::string("package p\n") + decl + "\n", "Api"), testing::ExitedWithCode(1),
                ": Api is not an interface type\n$")
        << decl;
  }
}

TEST(ModulePath, FirstModuleLineDecides) {
  const std::pair<const char*, const char*> cases[] = {
      {"module example.com/m\n\ngo 1.21\n", "example.com/m"},
      {"module \"example.com/m\" // the module\n", "example.com/m"},
      {"module a//comment\n", "a"},
      {"\t module\ta \r\n", "a"},
      {"module\u00a0a\u3000\n", "a"},           // Unicode white space separates
      {"module\u200ba\n", ""},                  // a zero-width space does not
      {"// module a\nmodule b\n", "b"},
      {"module a\nmodule b\n", "a"},
      {"module\nmodule a b\nmodule c", "c"},    // only "module X" lines count
      {"module \"\"\nmodule b\n", ""},            // the first one decides, empty or not
      {"module \"a\\x41\"\n", "a\\x41"},           // quotes dropped, escapes kept
      {"module \"a\"x\n", "\"a\"x"},
      {"module \"\n", "\""},
      {"module `a`\n", "`a`"},
      {"module ( a )\n", ""},
      {"modulex a\ngo 1.21\n", ""},
      {"", ""},
  };
  // Each text is checked separately, and the first "module X" line decides: a later module line
  // cannot override an empty or odd first one.
  for (const auto& [text, want] : cases) EXPECT_EQ(modulePath(text), want) << text;
}

// What a module path may hold to be written in an import.
TEST(ModulePath, WellFormed) {
  // An element may begin with a dot, as in ".b", or contain "..", as in "c..d". Only an element
  // that is exactly "." or ".." is refused.
  for (const char* good : {"a", "example.com/x/v2", "~+-._/x", "a/.b", "a.b/c..d", "A9"}) {
    EXPECT_TRUE(wellFormedModulePath(good)) << good;
  }
  for (const char* bad : {"", "/", "/a", "a/", "a//b", ".", "..", "./x", "x/.", "a/../b", "ex\"a\\\".org/x",
                          "a b", "a@v1", "a\\b", "`a`", "'a'", "\xc3\x84", "a\x1b", "a\x7f"}) {
    EXPECT_FALSE(wellFormedModulePath(bad)) << bad;
  }
}

// $PWD names the working directory only when it is an absolute name of it.
TEST(WorkingDirectory, PwdWhenItNamesTheSameDirectory) {
  // The test makes a private directory holding real and a relative link to it, and works from
  // inside the link.
  char tmpl[] = "/tmp/workdir-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = tmpl, real = dir / "real", link = dir / "link";
  std::filesystem::create_directory(real);
  std::filesystem::create_directory_symlink("real", link);
  // The working directory and $PWD are saved here and restored at the end, because both are
  // process-wide and other tests depend on them.
  const std::filesystem::path before = std::filesystem::current_path();
  const char* saved = getenv("PWD");
  std::string savedPwd = saved ? saved : "";
  std::filesystem::current_path(link);
  // $PWD is kept only when it is absolute and names the current directory; a trailing slash is
  // kept as given. The parent directory, the relative "link" and an empty value all fall back to
  // the kernel's name, real.
  const std::pair<std::string, std::string> cases[] = {
      {link.string(), link.string()},
      {link.string() + "/", link.string() + "/"},
      {dir.string(), real.string()},
      {"link", real.string()},
      {"", real.string()},
  };
  for (const auto& [pwd, want] : cases) {
    setenv("PWD", pwd.c_str(), 1);
    EXPECT_EQ(workingDirectory(), want) << pwd;
  }
  std::filesystem::current_path(before);
  setenv("PWD", savedPwd.c_str(), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
