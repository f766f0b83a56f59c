// The reader's handling of the dump path that fixture projects cannot set
// up: each test's own, named by STUBSMITH_AST, or /tmp/ast in a /tmp of the
// test's own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <sstream>
#include <utility>

#include "helpers.h"

namespace {

using namespace helpers;

/// A project of one method in root: api/server.go and the package impl.
void writeProject(const fs::path& root) {
  fs::create_directories(root / "api");
  fs::create_directories(root / "impl");
  spit(root / "api/server.go", "package protocol\n\ntype Server interface{ A() error }\n");
  spit(root / "impl/a.go", "package lspimpl\n");
}

struct AstPath : testing::Test {
  TempDir tmp;
  const fs::path ast = tmp.path() / "ast";
  void SetUp() override { writeProject(tmp.path()); }
  RunResult run(const std::string& decl = "api/server.go") {
    return runStubsmith({"-d", decl, "-u", "impl", "-o", "out.go"}, tmp.path(), "stubsmith", {}, ast);
  }
};

// A path named by STUBSMITH_AST is held to the rules of /tmp/ast (whose
// full table is in the safety tests): no link is followed, not even to
// create a file, and a directory is left alone; the run stops before the
// output.
TEST_F(AstPath, RefusedLikeTheDefaultPath) {
  const fs::path target = tmp.path() / "victim";
  struct Case {
    const char* name;
    std::function<void()> plant;
    const char* reason;
  } cases[] = {
      {"link",
       [&] {
         spit(target, "precious\n");
         fs::create_symlink(target, ast);
       },
       "too many levels of symbolic links"},
      {"dangling link", [&] { fs::create_symlink(target, ast); }, "too many levels of symbolic links"},
      {"directory", [&] { fs::create_directory(ast); }, "is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove_all(ast, ec);
    fs::remove(target, ec);
    c.plant();
    const std::optional<std::string> before = slurp(target);
    RunResult r = run();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(stripPrefixes(r.err), "open " + ast.string() + ": " + c.reason + "\n");
    EXPECT_EQ(slurp(target), before);
    EXPECT_TRUE(fs::is_symlink(ast) || fs::is_directory(ast));
    EXPECT_FALSE(fs::exists(tmp.path() / "out.go"));
  }
}

// The dump holds a private file's whole tree: readable by its owner alone,
// whatever the mask, also where an earlier file stood.
TEST_F(AstPath, ReadableByOwnerOnly) {
  mode_t mask = umask(0);
  RunResult fresh = run();
  EXPECT_EQ(fresh.err, "");
  EXPECT_EQ(fs::status(ast).permissions(), fs::perms(0600));
  fs::permissions(ast, fs::perms(0666));
  RunResult again = run();
  umask(mask);
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(fs::status(ast).permissions(), fs::perms(0600));
}

TEST_F(AstPath, LongerEarlierDumpIsTruncated) {
  std::error_code ec;
  fs::remove_all(ast, ec);
  ASSERT_EQ(run().err, "");
  const std::string fresh = slurp(ast).value();

  // The dump overwrites an earlier file in place and cuts it after itself,
  // also when a later step stops the run.
  spit(tmp.path() / "api/fatal.go",
       "package protocol\n\ntype Server interface{ A(hidden) error }\n");
  RunResult f = run("api/fatal.go");
  EXPECT_EQ(f.status, 1);
  const std::string fatal = slurp(ast).value();
  EXPECT_NE(fatal, fresh);
  for (const auto& [args, want] : {std::pair{std::vector<std::string>{"-d", "api/server.go"}, fresh},
                                  std::pair{std::vector<std::string>{"-d", "api/fatal.go"}, fatal}}) {
    // A longer earlier file, and one of the dump's own length.
    for (size_t earlier : {size_t{1} << 20, want.size()}) {
      spit(ast, std::string(earlier, 'x'));
      run(args[1]);
      EXPECT_EQ(slurp(ast), want) << args[1] << " over " << earlier << " bytes";
    }
  }
}

// A package file that is /tmp/ast: the scan must read it as this run's dump,
// which is no Go, whenever the dump is still being written. Before the run,
// /tmp/ast is a file that would pass for the package, or it is missing and
// the link leads nowhere. (At /tmp/ast, the one path the scan tells apart;
// the runs have a /tmp of their own.)
TEST(DefaultAstPath, ScanReadsTheFinishedDumpThroughALink) {
  for (bool earlier : {true, false}) {
    SCOPED_TRACE(earlier ? "an earlier /tmp/ast" : "no /tmp/ast");
    auto got = inPrivateTmp([earlier] {
      writeProject("/tmp/p");
      fs::create_symlink(kAst, "/tmp/p/impl/zz.go");
      if (earlier) spit(kAst, "package lspimpl\n");
      RunResult r = runStubsmith({"-d", "api/server.go", "-u", "impl", "-o", "out.go"}, "/tmp/p", "stubsmith", {},
                                 fs::path());
      return std::to_string(r.status) + "\n" + (fs::exists("/tmp/p/out.go") ? "out.go written" : "no out.go") +
             "\n" + r.err;
    });
    SKIP_WITHOUT_NAMESPACE(got);
    std::istringstream lines(*got);
    std::string status, output, err;
    std::getline(lines, status);
    std::getline(lines, output);
    std::getline(lines, err, '\0');
    EXPECT_EQ(status, "1");
    EXPECT_NE(stripPrefixes(err).find("impl/zz.go:1:"), std::string::npos) << err;
    EXPECT_EQ(output, "no out.go");
  }
}

}  // namespace
