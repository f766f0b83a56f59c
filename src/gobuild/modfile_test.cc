/*
 * Checks the module-file parsers with gtest. It covers one go.mod that exercises blocks, comments,
 * quoting, ignored directives and both replace forms, plus malformed texts that must each fail
 * with a message. It also covers go version and semver ordering, modules.txt entries, go.sum
 * normalisation and path escaping.
 */
#include "gobuild/modfile.h"

#include <gtest/gtest.h>

namespace gobuild {
namespace {

TEST(ModFile, ParsesDirectivesBlocksCommentsAndQuotes) {
  ModFile mf;
  std::string err;
  // Covers a quoted module path, a backquoted require in a block, "=>" without spaces, an ignored
  // toolchain and retract, and an empty "require ()".
  ASSERT_TRUE(parseModFile(
      "// header\n"
      "module \"example.com/m\" // quoted\n"
      "\n"
      "go 1.19\n"
      "toolchain go1.21.0\n"
      "require a.com/a v1.0.0\n"
      "require (\n"
      "\tb.com/b v1.2.0 // indirect\n"
      "\t`c.com/c` v0.1.0\n"
      ")\n"
      "exclude a.com/a v0.9.0\n"
      "replace (\n"
      "\ta.com/a => ../a\n"
      "\tb.com/b v1.2.0=>d.com/d v2.0.0\n"
      ")\n"
      "retract [v1.0.0, v1.0.1]\n"
      "require ()\n",
      &mf, &err))
      << err;
  EXPECT_EQ(mf.module, "example.com/m");
  EXPECT_EQ(mf.go, "1.19");
  // One top-level require plus two from the block; the empty block adds none.
  ASSERT_EQ(mf.require.size(), 3u);
  EXPECT_EQ(mf.require[1].path, "b.com/b");
  EXPECT_EQ(mf.require[2].path, "c.com/c");
  EXPECT_EQ(mf.require[2].version, "v0.1.0");
  ASSERT_EQ(mf.exclude.size(), 1u);
  ASSERT_EQ(mf.replace.size(), 2u);
  // "a.com/a => ../a" has no old version and a directory target.
  EXPECT_EQ(mf.replace[0].old_module.version, "");
  EXPECT_EQ(mf.replace[0].new_module.path, "../a");
  EXPECT_TRUE(isLocalReplacement(mf.replace[0].new_module));
  EXPECT_EQ(mf.replace[1].old_module.version, "v1.2.0");
  EXPECT_EQ(mf.replace[1].new_module.path, "d.com/d");
  EXPECT_EQ(mf.replace[1].new_module.version, "v2.0.0");

  // mf is reused and parseModFile resets it, so use holds only this text's entries; quoting keeps
  // "./b c" as one field.
  ASSERT_TRUE(parseModFile("go 1.19\nuse (\n\t./a\n\t\"./b c\"\n)\nuse /abs\n", &mf, &err)) << err;
  EXPECT_EQ(mf.use, (std::vector<std::string>{"./a", "./b c", "/abs"}));
}

TEST(ModFile, RefusesMalformedText) {
  // Each text fails differently: unknown verb, missing version, unclosed block, unterminated
  // quote, versionless module target, versioned directory target, no arrow.
  for (const char* text : {"modul x\n", "require a.com/a\n", "require (\n a.com/a v1\n", "module \"x\n",
                           "replace a.com/a => b.com/b\n", "replace a.com/a => ../b v1.0.0\n",
                           "replace a.com/a\n"}) {
    ModFile mf;
    std::string err;
    EXPECT_FALSE(parseModFile(text, &mf, &err)) << text;
    // Every failure must also set a message.
    EXPECT_FALSE(err.empty());
  }
}

TEST(ModFile, GoVersionsAndSemver) {
  EXPECT_TRUE(goAtLeast("1.14", 1, 14));
  EXPECT_TRUE(goAtLeast("1.21.0", 1, 17));
  // "rc1" after the minor is ignored, so this reads as 1.22.
  EXPECT_TRUE(goAtLeast("1.22rc1", 1, 17));
  EXPECT_FALSE(goAtLeast("1.13", 1, 14));
  EXPECT_FALSE(goAtLeast("", 1, 14));  // no go directive: 1.11
  EXPECT_TRUE(goAtLeast("2.0", 1, 17));
  // 2 < 10 numerically, although "v1.2.0" sorts after "v1.10.0" as text.
  EXPECT_LT(compareVersions("v1.2.0", "v1.10.0"), 0);
  EXPECT_GT(compareVersions("v1.2.0", "v1.2.0-pre"), 0);
  EXPECT_EQ(compareVersions("v1.2.0+meta", "v1.2.0"), 0);
  EXPECT_LT(compareVersions("bad", "v0.0.1"), 0);
}

TEST(ModFile, ModulesTxtGoSumAndEscapes) {
  std::vector<VendoredModule> v = parseModulesTxt(
      "# a.com/a v1.0.0\n## explicit; go 1.17\na.com/a/pa\n# b.com/b v1.1.0 => ../b\n# c.com/c => d.com/d v1.0.0\n");
  ASSERT_EQ(v.size(), 3u);
  EXPECT_TRUE(v[0].explicit_);
  EXPECT_FALSE(v[1].explicit_);
  EXPECT_EQ(v[1].replacement, "../b");
  EXPECT_EQ(v[2].module.version, "");
  EXPECT_EQ(v[2].replacement, "d.com/d v1.0.0");

  std::set<std::string> sums;
  // The blank line is skipped, and the double space and tab collapse into single spaces in the
  // stored key.
  EXPECT_TRUE(parseGoSum("a.com/a v1.0.0 h1:x=\n\na.com/a  v1.0.0/go.mod\th1:y=\n", &sums));
  EXPECT_EQ(sums, (std::set<std::string>{"a.com/a v1.0.0 h1:x=", "a.com/a v1.0.0/go.mod h1:y="}));
  // "garbage" is one field, so the whole parse fails and the set is left empty despite the good
  // first line.
  EXPECT_FALSE(parseGoSum("a.com/a v1.0.0 h1:x=\ngarbage\n", &sums));
  EXPECT_TRUE(sums.empty());

  EXPECT_EQ(escapeModulePath("github.com/BurntSushi/TOML"), "github.com/!burnt!sushi/!t!o!m!l");
  EXPECT_EQ(escapeModulePath("v1.0.0-RC"), "v1.0.0-!r!c");
}

}  // namespace
}  // namespace gobuild
