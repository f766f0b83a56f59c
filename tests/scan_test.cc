// Directory-scan failures that fixture projects cannot hold.
#include <gtest/gtest.h>

#include "helpers.h"

namespace {

using namespace helpers;

// An entry whose status query fails is reported before any file is parsed,
// even one whose name sorts first: the whole listing is examined first.
TEST(ScanBinary, FailedStatusQueryComesBeforeSyntaxErrors) {
  TempDir tmp;
  fs::create_directories(tmp.path() / "api");
  fs::create_directories(tmp.path() / "impl");
  spit(tmp.path() / "api/server.go", "package protocol\n\ntype Server interface{ A() error }\n");
  spit(tmp.path() / "impl/a.go", "package lspimpl\n\nfunc (\n");
  const std::string longName(250, 'z');
  spit(tmp.path() / "impl" / longName, "");
  // Short enough to open, too long once an entry's name is appended. The
  // path in the message is joined as it stands, without cleaning.
  std::string dots;
  for (int i = 0; i < 2000; ++i) dots += "./";
  for (const std::string& use : {dots + "impl", dots + "impl/"}) {
    RunResult r = runStubsmith({"-d", "api/server.go", "-u", use, "-o", "out.go"}, tmp.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(stripPrefixes(r.err),
              "\"" + use + "\":lstat " + use + "/" + longName + ": file name too long\n");
  }
}

}  // namespace
