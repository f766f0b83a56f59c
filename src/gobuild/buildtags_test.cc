#include "gobuild/buildtags.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "gosyntax/stack.h"
#include "helpers.h"

namespace gobuild {

using namespace gosyntax;
namespace {

using namespace std::string_literals;

BuildContext linux_amd64() { return build_context("linux", "amd64", nullptr, nullptr); }

TEST(BuildContext, FromEnvironment) {
  BuildContext ctx = build_context("windows", "arm64", "0", " -mod=mod  -tags=a,,b\t--tags=c -tags x -ldflags=-tags=d\u00a0-tags=e");
  EXPECT_EQ(ctx.goos, "windows");
  EXPECT_EQ(ctx.goarch, "arm64");
  EXPECT_FALSE(ctx.cgo);
  // "-tags x" is no -tags= field; -ldflags's value is not one either. Fields
  // are split at Unicode white space too (the no-break space before -tags=e).
  EXPECT_EQ(ctx.tags, (std::vector<std::string>{"a", "b", "c", "e"}));
  // Unset or empty: the machine's own platform, cgo on.
  BuildContext host = build_context("", nullptr, "1", nullptr);
  EXPECT_FALSE(host.goos.empty());
  EXPECT_FALSE(host.goarch.empty());
  EXPECT_TRUE(host.cgo);
  EXPECT_TRUE(build_context(nullptr, nullptr, "false", nullptr).cgo);  // only "0" turns it off
}

TEST(BuildContext, MatchTag) {
  struct Case {
    const char *goos, *goarch, *cgo, *flags;
    std::string_view tag;
    bool want;
  };
  const Case cases[] = {
      {"linux", "amd64", nullptr, nullptr, "linux", true},
      {"linux", "amd64", nullptr, nullptr, "amd64", true},
      {"linux", "amd64", nullptr, nullptr, "windows", false},
      {"linux", "amd64", nullptr, nullptr, "unix", true},
      {"windows", "amd64", nullptr, nullptr, "unix", false},
      {"plan9", "amd64", nullptr, nullptr, "unix", false},
      {"android", "arm64", nullptr, nullptr, "linux", true},
      {"linux", "arm64", nullptr, nullptr, "android", false},
      {"ios", "arm64", nullptr, nullptr, "darwin", true},
      {"illumos", "amd64", nullptr, nullptr, "solaris", true},
      {"linux", "amd64", nullptr, nullptr, "gc", true},
      {"linux", "amd64", nullptr, nullptr, "gccgo", false},
      {"linux", "amd64", nullptr, nullptr, "cgo", true},
      {"linux", "amd64", "0", nullptr, "cgo", false},
      {"linux", "amd64", nullptr, nullptr, "go1.1", true},
      {"linux", "amd64", nullptr, nullptr, "go1.99", true},
      {"linux", "amd64", nullptr, nullptr, "go1.0", false},
      {"linux", "amd64", nullptr, nullptr, "go1.100", false},
      {"linux", "amd64", nullptr, nullptr, "go1.05", false},
      {"linux", "amd64", nullptr, nullptr, "go2", false},
      {"linux", "amd64", nullptr, nullptr, "goexperiment.regabiargs", true},
      {"linux", "386", nullptr, nullptr, "goexperiment.regabiwrappers", false},
      {"linux", "amd64", nullptr, nullptr, "ignore", false},
      {"linux", "amd64", nullptr, "-tags=ignore", "ignore", true},
      {"linux", "amd64", nullptr, "-tags=extra", "extra", true},
      // boringcrypto is the former name of goexperiment.boringcrypto.
      {"linux", "amd64", nullptr, "-tags=boringcrypto", "boringcrypto", false},
      {"linux", "amd64", nullptr, "-tags=goexperiment.boringcrypto", "boringcrypto", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(match_tag(build_context(c.goos, c.goarch, c.cgo, c.flags), c.tag), c.want)
        << c.goos << "/" << c.goarch << " " << (c.flags ? c.flags : "") << ": " << c.tag;
  }
}

TEST(BuildContext, FileNames) {
  struct Case {
    std::string_view name;
    bool linux_amd64, windows_arm64;
  };
  const Case cases[] = {
      {"x.go", true, true},
      {"linux.go", true, true},  // a name of one element is no platform
      {"x_linux.go", true, false},
      {"x_windows.go", false, true},
      {"x_arm64.go", false, true},
      {"x_linux_amd64.go", true, false},
      {"x_windows_amd64.go", false, false},
      {"x_amd64_linux.go", true, false},  // only GOOS then GOARCH is a pair
      {"x_unix.go", true, true},          // unix is never a name element
      {"x_wasip1.go", true, true},
      {"x_loong64.go", false, false},
      {"x_wasm.go", false, false},
      {"x_ios.go", false, false},
      {"x_illumos.go", false, false},
      {"x_linux_test.go", true, false},
      {"x_test_windows.go", false, true},
      {"x_windows.pb.go", false, true},  // cut at the first dot
      {"x.pb_windows.go", true, true},
      {"a_b_c.go", true, true},
  };
  BuildContext win = build_context("windows", "arm64", nullptr, nullptr);
  for (const Case& c : cases) {
    EXPECT_EQ(good_os_arch_file(linux_amd64(), c.name), c.linux_amd64) << c.name;
    EXPECT_EQ(good_os_arch_file(win, c.name), c.windows_arm64) << c.name;
  }
  EXPECT_TRUE(good_os_arch_file(build_context("android", "arm64", nullptr, nullptr), "x_linux.go"));
}

TEST(BuildContext, Headers) {
  const std::string pkg = "package lspimpl\n\nfunc f() {}\n";
  struct Case {
    std::string head;
    bool want;  // for linux/amd64 with cgo
  };
  const Case cases[] = {
      {"", true},
      {"//go:build ignore\n", false},  // needs no blank line before the package clause
      {"//go:build linux\n\n", true},
      {"  //go:build\tignore  \n\n", false},
      {"\xEF\xBB\xBF//go:build ignore\n\n", false},  // after a byte-order mark
      {"// Copyright\n\n/* x */\n//go:build ignore\n\n", false},
      {"//go:build linux && (windows || !amd64) || gc && !cgo\n\n", false},
      {"//go:build linux && !(arm64 || windows)\n\n", true},
      {"//go:build !(!linux)\n\n", true},
      {"//go:buildignore\n\n", true},  // no //go:build line
      // A malformed //go:build line, or a second one, admits the file.
      {"//go:build (\n\n", true},
      {"//go:build\n\n", true},
      {"//go:build !!linux\n\n", true},
      {"//go:build linux & amd64\n\n", true},
      {"//go:build ignore // why\n\n", true},
      {"//go:build ignore\n//go:build ignore\n\n", true},
      {"/*\n//go:build ignore\n*/\n\n", true},  // inside a block comment
      // +build lines count only when a blank line separates them from the package clause.
      {"// +build ignore\n", true},
      {"// +build ignore\n\n", false},
      {"//+build ignore\n\n", false},
      {"// +buildignore\n\n", true},
      {"// +build ignore\n/* x */\n\n", true},
      {"// x\n\n// +build ignore\n\n// y\n", false},
      {"// +build linux,!amd64 windows\n\n", false},
      {"// +build linux,amd64 windows\n\n", true},
      {"// +build linux\n// +build ignore\n\n", false},  // every line must hold
      {"// +build !!linux\n\n", false},                 // a bad term reads as "ignore"
      {"// +build !a-b\n\n", true},
      {"// +build\n\n", false},
      // With a //go:build line, +build lines do not count.
      {"//go:build linux\n// +build ignore\n\n", true},
      {"//go:build ignore\n// +build linux\n\n", false},
      // Text before the comments ends them; a malformed package clause makes
      // go build read on to the end, Unicode white space included.
      {"x //go:build ignore\n\n", true},
      {"\xC2\xA0//go:build ignore\n\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compiled_source(linux_amd64(), "x.go", c.head + pkg), c.want) << c.head;
  }
  EXPECT_FALSE(compiled_source(build_context("linux", "amd64", "0", nullptr), "x.go", "//go:build cgo\n\n" + pkg));
  EXPECT_TRUE(compiled_source(build_context("linux", "amd64", nullptr, "-tags=extra"), "x.go",
                       "//go:build extra\n\n" + pkg));
}

// Neither the number of operands nor the depth of parentheses is limited:
// 100,000 of either are judged like 2. Deep nesting needs the large stack.
TEST(BuildContext, ExpressionSizeIsUnbounded) {
  const std::string pkg = "\n\npackage p\n";
  const int n = 100000;
  std::string held, ignored;
  for (int i = 0; i < n; ++i) held += "a" + std::to_string(i) + " || ";
  ignored = held + "ignore";
  held += "!ignore";
  std::string deep = std::string(n, '(') + "ignore" + std::string(n, ')');
  std::string deep_negated = "!" + std::string(n, '(') + "ignore" + std::string(n, ')');
  std::string alternating;
  for (int i = 0; i < n; ++i) alternating += "!(";
  // !( repeated n times around ignore: an even n of negations leaves it false.
  alternating += "ignore" + std::string(n, ')');
  std::string unbalanced = std::string(n, '(') + "ignore" + std::string(n - 1, ')');
  struct Case {
    const char* name;
    const std::string& expr;
    bool want;  // a malformed line admits the file
  } cases[] = {
      {"operands, false", ignored, false},  {"operands, true", held, true},
      {"nested, false", deep, false},       {"nested, negated", deep_negated, true},
      {"negations nested", alternating, false}, {"unbalanced", unbalanced, true},
  };
  for (const Case& c : cases) {
    bool got = false;
    run_with_large_stack([&] { got = compiled_source(linux_amd64(), "x.go", "//go:build " + c.expr + pkg); });
    EXPECT_EQ(got, c.want) << c.name;
  }
}

TEST(BuildContext, NulBytesInWhatIsReadAdmitTheFile) {
  const std::string ignore = "//go:build ignore\n\n";
  // go build reads the package clause and the imports, and everything when
  // they are malformed: a NUL byte there makes the file unreadable.
  EXPECT_TRUE(compiled_source(linux_amd64(), "x.go", ignore + "package p\x00\n"s));
  EXPECT_TRUE(compiled_source(linux_amd64(), "x.go", ignore + "package p\nimport \"a\x00\"\n"s));
  EXPECT_TRUE(compiled_source(linux_amd64(), "x.go", ignore + "package \"p\"\nfunc f() {}\x00\n"s));
  EXPECT_TRUE(compiled_source(linux_amd64(), "x.go", "//go:build ignore\x00\n\npackage p\n"s));
  // Past the imports nothing is read.
  EXPECT_FALSE(compiled_source(linux_amd64(), "x.go", ignore + "package p\nimport (\n\t\"a\"\n\tb \"c\"\n)\nfunc (\x00\n"s));
  EXPECT_FALSE(compiled_source(linux_amd64(), "x.go", ignore + "package p; import . \"a\"; import _ `b`\nvar\x00\n"s));
}

TEST(BuildContext, FileRules) {
  const std::string text = "package p\n";
  EXPECT_TRUE(compiled_source(linux_amd64(), "x.go", text));
  EXPECT_FALSE(compiled_source(linux_amd64(), "x_test.go", text));
  EXPECT_FALSE(compiled_source(linux_amd64(), "_x.go", text));
  EXPECT_FALSE(compiled_source(linux_amd64(), ".x.go", text));
  EXPECT_FALSE(compiled_source(linux_amd64(), "x_windows.go", text));
}

class BuildContextFiles : public testing::Test {
 protected:
  std::string put(const std::string& name, const std::string& text) {
    helpers::spit(dir_ / name, text);
    return (dir_ / name).string();
  }
  helpers::TempDir tmp_;
  const std::filesystem::path dir_ = tmp_.path();
};

TEST_F(BuildContextFiles, ReadsTheFileAtPath) {
  EXPECT_FALSE(compiled_file(linux_amd64(), "a.go", put("a.go", "//go:build ignore\n\npackage p\n")));
  EXPECT_TRUE(compiled_file(linux_amd64(), "b.go", put("b.go", "//go:build linux\n\npackage p\n")));
  // A header beyond the first block read.
  std::string padding(200000, '\n');
  EXPECT_FALSE(compiled_file(linux_amd64(), "c.go", put("c.go", padding + "//go:build ignore\n\npackage p\n")));
  // What cannot be read counts as compiled: its parse reports why.
  EXPECT_TRUE(compiled_file(linux_amd64(), "missing.go", (dir_ / "missing.go").string()));
  std::filesystem::create_directory(dir_ / "d.go");
  EXPECT_TRUE(compiled_file(linux_amd64(), "d.go", (dir_ / "d.go").string()));
  ASSERT_EQ(mkfifo((dir_ / "f.go").c_str(), 0600), 0);
  EXPECT_TRUE(compiled_file(linux_amd64(), "f.go", (dir_ / "f.go").string()));  // and does not block
  // Whatever is not a regular file is taken, whatever its name says.
  ASSERT_EQ(mkfifo((dir_ / "f_windows.go").c_str(), 0600), 0);
  EXPECT_TRUE(compiled_file(linux_amd64(), "f_windows.go", (dir_ / "f_windows.go").string()));
  std::filesystem::create_directory(dir_ / "d_arm64.go");
  EXPECT_TRUE(compiled_file(linux_amd64(), "d_arm64.go", (dir_ / "d_arm64.go").string()));
  std::filesystem::create_symlink("nowhere", dir_ / "l_plan9.go");
  EXPECT_TRUE(compiled_file(linux_amd64(), "l_plan9.go", (dir_ / "l_plan9.go").string()));
  // But not tests, nor names with a leading "_".
  std::filesystem::create_directory(dir_ / "d_test.go");
  EXPECT_FALSE(compiled_file(linux_amd64(), "d_test.go", (dir_ / "d_test.go").string()));
  EXPECT_FALSE(compiled_file(linux_amd64(), "_f.go", (dir_ / "f.go").string()));
  // A regular file reached through a link is matched by the link's name.
  std::filesystem::create_symlink("b.go", dir_ / "b_windows.go");
  EXPECT_FALSE(compiled_file(linux_amd64(), "b_windows.go", (dir_ / "b_windows.go").string()));
}

}  // namespace
}  // namespace gobuild
