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

bool haveGo() { return std::system("command -v go >/dev/null 2>&1") == 0; }

/// Runs `go build` and `go vet` on every package of the module at dir,
/// offline; their output when one fails, else empty.
std::string goCheck(const fs::path& dir, const fs::path& cache) {
  std::string env = "cd '" + dir.string() + "' && GOFLAGS=-mod=mod GOPROXY=off GO111MODULE=on GOTOOLCHAIN=local ";
  if (std::getenv("GOCACHE") == nullptr && std::getenv("HOME") == nullptr)
    env += "GOCACHE='" + cache.string() + "' ";
  std::string out;
  for (const char* cmd : {"go build ./... 2>&1", "go vet ./... 2>&1"}) {
    FILE* p = popen((env + cmd).c_str(), "r");
    if (p == nullptr) return "popen failed";
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    if (pclose(p) != 0) return out.empty() ? std::string(cmd) + " failed" : out;
  }
  return "";
}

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
    EXPECT_EQ(goCheck(root, tmp.path() / "gocache"), "");
  }
}

}  // namespace
