// Whole runs over small projects (tests/testdata/emit/*): the generated
// file, the diagnostic and the exit status, as the reference generator gave
// them. A case directory holds api.go, impl/, optionally "args" (one argument
// a line; default -d api.go -u impl -o out.go) and an "out.go" that exists
// before the run, and the expected want.go (absent: no file is made),
// want.stderr (the message without its "file:line: " prefix) and want.status.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "project_runner.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCases = TESTDATA_DIR "/emit";

std::string slurp(const fs::path& p) { return projtest::slurp(p).value_or(""); }

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kCases))
    if (e.is_directory()) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// One case; the fixture directories are listed when the test runs, so a new
// directory needs no rebuild.
void check_case(const std::string& name) {
  SCOPED_TRACE(name);
  const fs::path src = kCases / name;
  char tmpl[] = "/tmp/emit_test.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path tmp = tmpl;
  const fs::path work = tmp / "case";
  fs::create_directory(work);
  for (const auto& e : fs::directory_iterator(src)) {
    std::string entry = e.path().filename();
    if (entry == "args" || entry.rfind("want.", 0) == 0) continue;
    fs::copy(e.path(), work / entry, fs::copy_options::recursive);
  }
  std::vector<std::string> args = {"-d", "api.go", "-u", "impl", "-o", "out.go"};
  if (fs::exists(src / "args")) {
    args.clear();
    std::istringstream in(slurp(src / "args"));
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) args.push_back(line);
  }

  projtest::RunResult r = projtest::runStubsmith(args, work);

  EXPECT_EQ(r.status, std::stoi(slurp(src / "want.status")));
  // Our diagnostic names our own source file and line; the message must match.
  std::smatch m;
  std::string want_err = slurp(src / "want.stderr");
  if (want_err.empty()) {
    EXPECT_EQ(r.err, "");
  } else {
    ASSERT_TRUE(std::regex_match(r.err, m, std::regex("([A-Za-z_]+\\.cc:[0-9]+: )([^]*)")))
        << r.err;
    EXPECT_EQ(m[2].str(), want_err);
  }
  if (fs::exists(src / "want.go")) {
    ASSERT_TRUE(fs::exists(work / "out.go"));
    EXPECT_EQ(slurp(work / "out.go"), slurp(src / "want.go"));
  } else {
    EXPECT_FALSE(fs::exists(work / "out.go"));
  }
  fs::remove_all(tmp);
}

TEST(Emit, ProjectsMatchReference) {
  std::vector<std::string> names = case_names();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) check_case(name);
}

// A created output file gets 0666 less the process's file-creation mask.
TEST(Emit, CreatedFileHonoursUmask) {
  char tmpl[] = "/tmp/emit_test.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path tmp = tmpl;
  fs::copy(kCases / "no-methods", tmp / "case", fs::copy_options::recursive);
  mode_t old = umask(027);
  projtest::RunResult r =
      projtest::runStubsmith({"-d", "api.go", "-u", "impl", "-o", "fresh.go"}, tmp / "case");
  umask(old);
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat st;
  ASSERT_EQ(stat((tmp / "case" / "fresh.go").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  fs::remove_all(tmp);
}

// The demo command (the example's //go:generate line, run in its lspimpl
// directory) reproduces the committed stubs.go, which the README shows.
TEST(Emit, ExampleProjectReproducesCommittedStubs) {
  const fs::path example = TESTDATA_DIR "/../../examples/langserver";
  char tmpl[] = "/tmp/emit_test.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path tmp = tmpl;
  fs::copy(example, tmp / "langserver", fs::copy_options::recursive);
  const fs::path stubs = tmp / "langserver/lspimpl/stubs.go";
  projtest::RunResult r = projtest::runStubsmith(
      {"-d", "../internal/lsp/protocol/server.go", "-u", ".", "-o", "stubs.go"},
      tmp / "langserver/lspimpl");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string want = slurp(example / "lspimpl/stubs.go");
  EXPECT_EQ(slurp(stubs), want);
  const std::string readme = slurp(TESTDATA_DIR "/../../README.md");
  const std::string intro = "writes `stubs.go`:\n\n```go\n";
  size_t at = readme.find(intro);
  ASSERT_NE(at, std::string::npos);
  at += intro.size();
  EXPECT_EQ(readme.substr(at, readme.find("```", at) - at), want);
  fs::remove_all(tmp);
}

}  // namespace
