// The reader's handling of /tmp/ast that fixture projects cannot set up.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <utility>

#include "helpers.h"

namespace {

using namespace helpers;

struct AstPath : testing::Test {
  TempDir tmp;
  void SetUp() override {
    fs::create_directories(tmp.path() / "api");
    fs::create_directories(tmp.path() / "impl");
    spit(tmp.path() / "api/server.go", "package protocol\n\ntype Server interface{ A() error }\n");
    spit(tmp.path() / "impl/a.go", "package lspimpl\n");
  }
  void TearDown() override { resetAst(); }
  RunResult run() {
    return runStubsmith({"-d", "api/server.go", "-u", "impl", "-o", "out.go"}, tmp.path());
  }
};

TEST_F(AstPath, LinkPlantedThereIsRefused) {
  const fs::path target = tmp.path() / "victim";
  spit(target, "precious\n");
  std::error_code ec;
  fs::remove_all(kAst, ec);
  fs::create_symlink(target, kAst);
  RunResult r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(stripPrefixes(r.err), "open /tmp/ast: too many levels of symbolic links\n");
  EXPECT_EQ(slurp(target), "precious\n");
  EXPECT_FALSE(fs::exists(tmp.path() / "out.go"));
}

TEST_F(AstPath, DanglingLinkCreatesNothing) {
  const fs::path target = tmp.path() / "made-by-link";
  std::error_code ec;
  fs::remove_all(kAst, ec);
  fs::create_symlink(target, kAst);
  RunResult r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(stripPrefixes(r.err), "open /tmp/ast: too many levels of symbolic links\n");
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(AstPath, DirectoryThereStopsTheRun) {
  std::error_code ec;
  fs::remove_all(kAst, ec);
  fs::create_directory(kAst);
  RunResult r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(stripPrefixes(r.err), "open /tmp/ast: is a directory\n");
  EXPECT_FALSE(fs::exists(tmp.path() / "out.go"));
}

TEST_F(AstPath, CreatedReadWriteForAllBeforeTheMask) {
  std::error_code ec;
  fs::remove_all(kAst, ec);
  mode_t mask = umask(0);
  RunResult r = run();
  umask(mask);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(fs::status(kAst).permissions(), fs::perms(0666));
}

TEST_F(AstPath, LongerEarlierDumpIsTruncated) {
  std::error_code ec;
  fs::remove_all(kAst, ec);
  ASSERT_EQ(run().err, "");
  const std::string fresh = slurp(kAst).value();

  // The dump overwrites an earlier file in place and cuts it after itself,
  // also when a later step stops the run.
  spit(tmp.path() / "api/fatal.go",
       "package protocol\n\ntype Server interface{ A(hidden) error }\n");
  RunResult f = runStubsmith({"-d", "api/fatal.go", "-u", "impl", "-o", "out.go"}, tmp.path());
  EXPECT_EQ(f.status, 1);
  const std::string fatal = slurp(kAst).value();
  EXPECT_NE(fatal, fresh);
  for (const auto& [args, want] : {std::pair{std::vector<std::string>{"-d", "api/server.go"}, fresh},
                                  std::pair{std::vector<std::string>{"-d", "api/fatal.go"}, fatal}}) {
    // A longer earlier file, and one of the dump's own length.
    for (size_t earlier : {size_t{1} << 20, want.size()}) {
      spit(kAst, std::string(earlier, 'x'));
      std::vector<std::string> all = args;
      all.insert(all.end(), {"-u", "impl", "-o", "out.go"});
      runStubsmith(all, tmp.path());
      EXPECT_EQ(slurp(kAst), want) << args[1] << " over " << earlier << " bytes";
    }
  }
}

TEST_F(AstPath, ScanReadsTheFinishedDumpThroughALink) {
  // A package file that is /tmp/ast: the scan must read it as this run's
  // dump, which is no Go, whenever the dump is still being written. Before
  // the run, /tmp/ast is a file that would pass for the package, or it is
  // missing and the link leads nowhere.
  fs::create_symlink(kAst, tmp.path() / "impl/zz.go");
  for (bool earlier : {true, false}) {
    std::error_code ec;
    fs::remove(kAst, ec);
    if (earlier) spit(kAst, "package lspimpl\n");
    RunResult r = run();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(stripPrefixes(r.err).find("impl/zz.go:1:"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(tmp.path() / "out.go"));
  }
}

}  // namespace
