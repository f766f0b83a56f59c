// The projects of testdata/layouts.txt, whose interfaces name other
// packages (the standard library, other packages of the module, replaced,
// vendored, workspace and cached modules, GOPATH): each is written to a
// fresh directory and run; exit status, diagnostics and the generated file
// must be what the reference tool gave (recorded by tools/layouts.py), and a
// generated file of a case laid out as a Go module or GOPATH tree must build
// and vet with the assertion that the stubs implement the interface. The
// head of layouts.txt describes a case.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "helpers.h"

namespace {

using namespace helpers;

struct Case {
  std::string name;
  std::vector<std::pair<std::string, std::string>> sections;  // in order

  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

  const std::string* section(const std::string& name) const {
    for (const auto& [n, body] : sections)
      if (n == name) return &body;
    return nullptr;
  }
};

std::vector<Case> readCases() {
  std::string text = slurp(fs::path(TESTDATA_DIR) / "layouts.txt").value();
  std::vector<Case> cases;
  std::istringstream in(text);
  std::string* body = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("=== ")) {
      cases.push_back({line.substr(4), {}});
      body = nullptr;
    } else if (!cases.empty() && line.starts_with("-- ") && line.ends_with(" --") && line.size() > 6) {
      cases.back().sections.emplace_back(line.substr(3, line.size() - 6), "");
      body = &cases.back().sections.back().second;
    } else if (body != nullptr) {
      *body += line + "\n";
    } else if (!cases.empty() && !line.empty()) {
      ADD_FAILURE() << "stray line in " << cases.back().name << ": " << line;
    }
  }
  // The blank line that separates two cases belongs to neither.
  for (Case& c : cases) {
    std::string& last = c.sections.back().second;
    if (last.ends_with("\n\n")) last.pop_back();
  }
  return cases;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class Layout : public testing::TestWithParam<Case> {};

TEST_P(Layout, BehavesAsRecordedAndBuilds) {
  const Case& c = GetParam();
  // The standard library is where the go command on PATH has it.
  if (!haveGo()) GTEST_SKIP() << "go is not installed";
  TempDir tmp;
  const fs::path root = tmp.path() / "p";
  fs::path cwd = root;
  std::vector<std::string> args;
  std::map<std::string, std::optional<std::string>> saved;
  auto setEnv = [&](const std::string& name, const char* value) {
    if (!saved.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) setenv(name.c_str(), value, 1);
    else unsetenv(name.c_str());
  };
  for (const char* name : {"GOFLAGS", "GOWORK", "GO111MODULE", "GOPATH", "GOMODCACHE", "GOOS", "GOARCH",
                           "CGO_ENABLED"})
    setEnv(name, nullptr);
  setEnv("GOPROXY", "off");
  setEnv("GOSUMDB", "off");
  setEnv("GOENV", "off");
  for (const auto& [name, body] : c.sections) {
    if (name == "args") {
      args = lines(body);
    } else if (name == "cwd") {
      cwd = root / lines(body).at(0);
    } else if (name == "env") {
      for (std::string line : lines(body)) {
        replaceAll(line, "$ROOT", root.string());
        size_t eq = line.find('=');
        setEnv(line.substr(0, eq), line.substr(eq + 1).c_str());
      }
    } else if (!name.starts_with("want/")) {
      fs::create_directories((root / name).parent_path());
      spit(root / name, body);
    }
  }
  fs::create_directories(cwd);

  RunResult r = runStubsmith(args, cwd);
  std::string err = stripPrefixes(r.err);
  replaceAll(err, root.string(), "$ROOT");
  EXPECT_EQ(std::to_string(r.status) + "\n", *c.section("want/status"));
  EXPECT_EQ(err, *c.section("want/stderr"));
  auto o = std::find(args.begin(), args.end(), "-o");
  ASSERT_NE(o, args.end());
  const std::string* want = c.section("want/out");
  EXPECT_EQ(slurp(cwd / *(o + 1)), want ? std::optional<std::string>(*want) : std::nullopt);
  if (r.status == 0) {
    TempDir cache;
    EXPECT_EQ(goCheck(cwd, cache.path()), "");
  }
  for (const auto& [name, value] : saved) setEnv(name, value ? value->c_str() : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, Layout, testing::ValuesIn(readCases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
