#include "emitter/signature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emitter/record_test.h"
#include "registry.h"

namespace {

using emitter_test::record;
using emitter_test::Texts;

TEST(Assemble, Table) {
  struct Case {
    Texts paramtypes, paramnames, results;
    const char *param, *invoke, *result;
  } cases[] = {
      // No parameters, with or without an implementation.
      {{}, {}, {}, "", "", ""},
      // No implementation: every position gets an empty name.
      {{"context.Context"}, {}, {"error"}, " context.Context", "", "error"},
      {{"A", "B", "C"}, {}, {"A", "B", "C"}, " A,  B,  C", ", , ", "(A, B, C)"},
      // Names pair with the interface's types; surplus names are ignored.
      {{"context.Context", "*protocol.HoverParams"}, {"ctx", "params"},
       {"[]protocol.Location", "error"}, "ctx context.Context, params *protocol.HoverParams",
       "ctx, params", "([]protocol.Location, error)"},
      {{"int"}, {"a", "b", "c"}, {}, "a int", "a", ""},
      // Unnamed, blank and "s" parameters are forwarded as argN.
      {{"context.Context", "*protocol.HoverParams"}, {"", ""}, {},
       "arg0 context.Context, arg1 *protocol.HoverParams", "arg0, arg1", ""},
      {{"T"}, {""}, {"interface{}"}, "arg0 T", "arg0", "interface{}"},
      {{"A", "B", "C"}, {"_", "b", "s"}, {}, "arg0 A, b B, arg2 C", "arg0, b, arg2", ""},
      // ... with "_" appended while a declared name (surplus ones included)
      // holds it; another position's argN is never in the way.
      {{"A", "B", "C", "D"}, {"_", "arg0", "", "arg3"}, {},
       "arg0_ A, arg0 B, arg2 C, arg3 D", "arg0_, arg0, arg2, arg3", ""},
      {{"A", "B", "C"}, {"arg1", "_", "arg1_"}, {},
       "arg1 A, arg1__ B, arg1_ C", "arg1, arg1__, arg1_", ""},
      {{"A"}, {"s", "arg0", "arg0_"}, {}, "arg0__ A", "arg0__", ""},
      {{"A", "B"}, {"arg1", ""}, {}, "arg1 A, arg1_ B", "arg1, arg1_", ""},
      // Texts are copied as they are.
      {{"[]*protocol.Ä"}, {"ü"}, {"x\\", "y"}, "ü []*protocol.Ä", "ü", "(x\\, y)"},
  };
  types.clear();
  std::vector<Function*> made;
  for (const Case& c : cases) made.push_back(record("M", c.paramtypes, c.paramnames, c.results, "f.go"));
  assemble();
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(made[i]->Param, cases[i].param);
    EXPECT_EQ(made[i]->Invoke, cases[i].invoke);
    EXPECT_EQ(made[i]->Result, cases[i].result);
    EXPECT_GE(made[i]->paramnames.size(), made[i]->paramtypes.size());
  }
}

// An implementation with no parameters is called without arguments; with
// two positions and more that call is refused later by the formatter.
TEST(Assemble, ImplementationWithoutParametersGetsEmptyNames) {
  types.clear();
  Function* f = record("Exit", {"context.Context", "int"}, {}, {}, "impl/exit.go");
  assemble();
  EXPECT_EQ(f->paramnames, (Texts{"", ""}));
  EXPECT_EQ(f->Param, " context.Context,  int");
  EXPECT_EQ(f->Invoke, ", ");
}

// Too few names stops the run before any record is touched, naming the
// first such record in list order.
TEST(Assemble, TooFewNamesStopsBeforeBuilding) {
  EXPECT_EXIT(
      {
        types.clear();
        record("Alpha", {"int"}, {"a"}, {"error"}, "impl/a.go");
        record("Beta", {"int", "int", "string"}, {"x", "y"}, {}, "impl/b.go");
        record("Gamma", {"int", "int"}, {"x"}, {}, "impl/c.go");
        assemble();
      },
      testing::ExitedWithCode(1),
      "^signature.cc:[0-9]+: beta in impl/b.go declares 2 parameters, want 3\n$");
}

}  // namespace
