#include "gosyntax/text_pool.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace gosyntax {
namespace {

TEST(TextPool, EqualTextsShareOneCopyOutsideTheInput) {
  Arena arena;
  TextPool pool(arena);
  std::string a = "CodeAction", b = "CodeAction", c = "CodeLens";
  std::string_view x = pool.intern(a);
  std::string_view y = pool.intern(b);
  EXPECT_EQ(x, "CodeAction");
  EXPECT_EQ(x.data(), y.data());
  EXPECT_NE(x.data(), a.data());
  EXPECT_EQ(pool.intern(c), "CodeLens");
  EXPECT_NE(pool.intern(c).data(), x.data());
  a.assign(a.size(), '?');  // the input may go: the copy stays
  EXPECT_EQ(x, "CodeAction");
  EXPECT_TRUE(pool.intern("").empty());
}

TEST(TextPool, KeepsEveryTextAsTheTableGrows) {
  Arena arena;
  TextPool pool(arena);
  std::vector<std::string_view> first;
  // Past the first table size, with texts longer than a copy block's share.
  for (int i = 0; i < 200000; ++i) {
    std::string t = "json:\"field" + std::to_string(i) + ",omitempty\"";
    if (i % 50000 == 0) t += std::string(100000, 'x');
    first.push_back(pool.intern(t));
  }
  for (int i = 0; i < 200000; i += 997) {
    std::string t = "json:\"field" + std::to_string(i) + ",omitempty\"";
    if (i % 50000 == 0) t += std::string(100000, 'x');
    EXPECT_EQ(pool.intern(t).data(), first[i].data());
    EXPECT_EQ(first[i], t);
  }
}

TEST(TextPool, HashSpreadsTextsThatDifferOnlyLate) {
  // Table indexes are the low bits: names that share a long prefix must not
  // crowd into a few of them.
  std::set<uint64_t> low;
  for (int i = 0; i < 1000; ++i) low.insert(hash_text("DidChangeWatchedFiles" + std::to_string(i)) & 0xffff);
  EXPECT_GT(low.size(), 980u);
}

}  // namespace
}  // namespace gosyntax
