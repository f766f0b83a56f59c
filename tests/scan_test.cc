// Directory-scan failures that fixture projects cannot hold.
#include <sys/stat.h>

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

// Only a regular file is matched against the target: any other entry is
// read whatever its platform name says, and stops the run as before. Tests
// and names with a leading "_" stay out.
TEST(ScanBinary, EntriesThatAreNoRegularFilesAreReadWhateverTheirPlatform) {
  struct Case {
    std::string name;
    void (*make)(const fs::path&);
    std::string err;  // empty: the run succeeds
  };
  auto dir = [](const fs::path& p) { fs::create_directory(p); };
  auto fifo = [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); };
  auto zero = [](const fs::path& p) { fs::create_symlink("/dev/zero", p); };
  auto dangling = [](const fs::path& p) { fs::create_symlink("nowhere", p); };
  const Case cases[] = {
      {"dir_arm64.go", dir, "read impl/dir_arm64.go: is a directory"},
      {"pipe_windows.go", fifo, "read impl/pipe_windows.go: not a regular file"},
      {"zero_plan9.go", zero, "read impl/zero_plan9.go: not a regular file"},
      {"dangling_windows.go", dangling, "open impl/dangling_windows.go: no such file or directory"},
      {"dir_test.go", dir, ""},
      {"_dir.go", dir, ""},
  };
  for (const Case& c : cases) {
    TempDir tmp;
    fs::create_directories(tmp.path() / "api");
    fs::create_directories(tmp.path() / "impl");
    spit(tmp.path() / "api/server.go", "package protocol\n\ntype Server interface{ A() error }\n");
    spit(tmp.path() / "impl/a.go", "package lspimpl\n");
    c.make(tmp.path() / "impl" / c.name);
    RunResult r = runStubsmith({"-d", "api/server.go", "-u", "impl", "-o", "out.go"}, tmp.path());
    EXPECT_EQ(r.status, c.err.empty() ? 0 : 1) << c.name;
    EXPECT_EQ(stripPrefixes(r.err), c.err.empty() ? "" : "\"impl\":" + c.err + "\n") << c.name;
  }
}

}  // namespace
