#include "registry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Records are reached through types and byname at once; sorting types after
// byname was filled must leave both pointing at the same, unmoved records.
TEST(Registry, SortingTypesKeepsIndexedRecordsShared) {
  types.clear();
  byname.clear();
  for (const char* name : {"Zeta", "Alpha", "Mid"}) {
    Function* f = newFunction();
    f->Name = name;
    f->Internal = std::string(1, static_cast<char>(name[0] + 32)) + (name + 1);
    types.push_back(f);
    byname[f->Internal] = f;
  }
  for (int i = 0; i < 1000; ++i) newFunction();  // growth must not move records
  std::sort(types.begin(), types.end(),
            [](const Function* a, const Function* b) { return a->Name < b->Name; });
  byname.at("mid")->Found = "impl/mid.go";
  ASSERT_EQ(types[1]->Name, "Mid");
  EXPECT_EQ(types[1]->Found, "impl/mid.go");
  EXPECT_EQ(byname.at("zeta"), types[2]);
}

TEST(Registry, NewRecordIsEmpty) {
  Function* f = newFunction();
  EXPECT_TRUE(f->Name.empty() && f->Internal.empty() && f->Param.empty() && f->Result.empty() &&
              f->Invoke.empty() && f->Found.empty());
  EXPECT_TRUE(f->paramtypes.empty() && f->paramnames.empty() && f->Results.empty());
}

}  // namespace
