// The generated files build: Go's own toolchain builds and vets the example
// module and the fixture projects that are Go modules, each with the
// compile-time assertion that the stub type implements the interface
// (var _ api.Server = (*Server)(nil)). Skipped where `go` is absent.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "helpers.h"

namespace {

using namespace helpers;

struct Module {
  const char* name;
  fs::path dir;           // copied whole
  fs::path cwd;           // of the run, inside the copy
  std::vector<std::string> args;
};

std::vector<Module> modules() {
  const fs::path projects = fs::path(TESTDATA_DIR) / "projects";
  std::vector<Module> list = {
      {"example", fs::path(TESTDATA_DIR) / "../../examples/langserver", "lspimpl",
       {"-d", "../internal/lsp/protocol/server.go", "-u", ".", "-o", "stubs.go"}},
  };
  for (const char* c : {"compiles_every_form", "compiles_embedded", "compiles_parenthesised_results",
                        "compiles_kvimpl_written", "random_forms_17", "random_forms_42", "random_forms_77",
                        "random_forms_written_2", "random_forms_written_10"}) {
    std::vector<std::string> args;
    std::istringstream lines(slurp(projects / c / "args").value());
    for (std::string a; std::getline(lines, a);) args.push_back(a);
    list.push_back({c, projects / c / "in", ".", args});
  }
  return list;
}

TEST(GoBuild, GeneratedFilesBuildVetAndImplementTheInterface) {
  if (!haveGo()) GTEST_SKIP() << "go is not installed";
  TempDir tmp;
  for (const Module& m : modules()) {
    SCOPED_TRACE(m.name);
    const fs::path root = tmp.path() / m.name;
    fs::copy(m.dir, root, fs::copy_options::recursive);
    RunResult r = runStubsmith(m.args, root / m.cwd);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(goCheck(root, tmp.path() / "gocache", "GOFLAGS=-mod=mod GOPROXY=off GO111MODULE=on"), "");
  }
}

}  // namespace
