// The generated file as the built binary leaves it, where a fixture project
// cannot say it: the mode of a created file, and the example module that the
// README shows.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "helpers.h"

namespace {

using namespace helpers;

// A created output file gets 0666 less the process's file-creation mask.
TEST(Output, CreatedFileHonoursUmask) {
  TempDir tmp;
  fs::copy(TESTDATA_DIR "/projects/interface_without_methods/in", tmp.path() / "case",
           fs::copy_options::recursive);
  mode_t old = umask(027);
  RunResult r =
      runStubsmith({"-d", "api/server.go", "-u", "impl", "-o", "fresh.go"}, tmp.path() / "case");
  umask(old);
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat st;
  ASSERT_EQ(stat((tmp.path() / "case" / "fresh.go").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The demo command (the example's //go:generate line, run in its lspimpl
// directory) reproduces the committed stubs.go, which the README shows.
TEST(Output, ExampleProjectReproducesCommittedStubs) {
  const fs::path example = TESTDATA_DIR "/../../examples/langserver";
  TempDir tmp;
  fs::copy(example, tmp.path() / "langserver", fs::copy_options::recursive);
  RunResult r = runStubsmith({"-d", "../internal/lsp/protocol/server.go", "-u", ".", "-o", "stubs.go"},
                             tmp.path() / "langserver/lspimpl");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string want = slurp(example / "lspimpl/stubs.go").value();
  EXPECT_EQ(slurp(tmp.path() / "langserver/lspimpl/stubs.go"), want);
  const std::string readme = slurp(TESTDATA_DIR "/../../README.md").value();
  const std::string intro = "writes `stubs.go`:\n\n```go\n";
  size_t at = readme.find(intro);
  ASSERT_NE(at, std::string::npos);
  at += intro.size();
  EXPECT_EQ(readme.substr(at, readme.find("```", at) - at), want);
}

}  // namespace
