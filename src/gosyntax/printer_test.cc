#include "gosyntax/printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gosyntax {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each NAME.input under testdata/printer comes with the reference
// formatter's NAME.golden, or its error message in NAME.err.
std::vector<std::string> inputs() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(TESTDATA_DIR "/printer"))
    if (e.path().extension() == ".input") names.push_back(e.path().stem());
  std::sort(names.begin(), names.end());
  return names;
}

// The inputs are listed when the test runs, so a new one needs no rebuild.
TEST(Printer, MatchesReferenceFormatter) {
  std::vector<std::string> names = inputs();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const fs::path base = fs::path(TESTDATA_DIR "/printer") / name;
    std::string out, err;
    bool ok = format_source(slurp(base.string() + ".input"), &out, &err);
    if (fs::exists(base.string() + ".golden")) {
      EXPECT_TRUE(ok) << err;
      EXPECT_EQ(out, slurp(base.string() + ".golden"));
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(err, slurp(base.string() + ".err"));
    }
  }
}

// Formatting canonical text changes nothing.
TEST(Printer, Idempotent) {
  for (const std::string& name : inputs()) {
    const fs::path golden = fs::path(TESTDATA_DIR "/printer") / (name + ".golden");
    if (!fs::exists(golden)) continue;
    std::string want = slurp(golden), out, err;
    ASSERT_TRUE(format_source(want, &out, &err)) << name << ": " << err;
    EXPECT_EQ(out, want) << name;
  }
}

// Shapes outside the printer's range are refused, never printed wrongly.
TEST(Printer, RefusesWhatItCannotLayOut) {
  const char* cases[] = {
      "package x\n\nvar a = 1\n",
      "package x\n\nfunc f() {\n\tif a {\n\t}\n}\n",
      "package x\n\nfunc f() {\n\treturn a + b\n}\n",
      "package x\n\nfunc f( // c\n) {\n}\n",
      "package x\n\nfunc f() int {\n\treturn g(\n\t\ta)\n}\n",
      "package x\n\nimport \"fmt\" // trailing\n",
      "/* a\n b */\npackage x\n",                 // doc comments are rewritten
      "// Doc\n//\tcode\npackage x\n",
      "//go:build linux\n\npackage x\n",           // build lines are kept in step
      "func f() {}\n",                              // fragments
      "x := 1\n",
      "package x\n\nfunc f[T ~int | ~string]() {}\n",  // unions
      "package x\n\nfunc f[\n\tT any,\n]() {}\n",
      "package x\n\nfunc f(m Map[\n\tint,\n\tstring,\n]) {}\n",
      "package x\n\ntype L[T any] []T\n",
  };
  for (const char* src : cases) {
    std::string out, err;
    EXPECT_FALSE(format_source(src, &out, &err)) << src << out;
    EXPECT_NE(err.find("cannot lay out"), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace gosyntax
