// The reader's handling of /tmp/ast that fixture projects cannot set up.
#include <gtest/gtest.h>

#include <sys/stat.h>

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
  spit(kAst, std::string(1 << 20, 'x'));
  RunResult r = run();
  EXPECT_EQ(r.err, "");
  auto dump = slurp(kAst).value();
  EXPECT_LT(dump.size(), size_t{1} << 20);
  EXPECT_EQ(dump.find('x' + std::string(100, 'x')), std::string::npos);
}

}  // namespace
