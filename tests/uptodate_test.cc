// An output file that already holds what a run would write is left alone:
// not opened for writing, so its modification time and inode stay, and a
// read-only file, directory or file system is no obstacle.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "helpers.h"

namespace {

using namespace helpers;

const fs::path kProject = fs::path(TESTDATA_DIR) / "projects/up_to_date_output/in";
const std::vector<std::string> kArgs = {"-d", "api/server.go", "-u", "impl", "-o", "impl/stubs.go"};

struct Stamp {
  ino_t ino;
  timespec mtime;
};

Stamp stamp(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
  return {st.st_ino, st.st_mtim};
}

void expectUntouched(const Stamp& before, const fs::path& p) {
  Stamp after = stamp(p);
  EXPECT_EQ(after.ino, before.ino);
  EXPECT_EQ(after.mtime.tv_sec, before.mtime.tv_sec);
  EXPECT_EQ(after.mtime.tv_nsec, before.mtime.tv_nsec);
}

class UpToDate : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy(kProject, root(), fs::copy_options::recursive);
    // A time no run could give it.
    const timespec old[2] = {{946684800, 0}, {946684800, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, stubs().c_str(), old, 0), 0);
    want_ = slurp(stubs()).value();
  }
  void TearDown() override {
    fs::permissions(root() / "impl", fs::perms::owner_all, fs::perm_options::add);
  }
  fs::path root() const { return tmp_.path() / "p"; }
  fs::path stubs() const { return root() / "impl/stubs.go"; }

  TempDir tmp_;
  std::string want_;
};

TEST_F(UpToDate, LeavesModificationTimeAndInode) {
  Stamp before = stamp(stubs());
  for (int run = 0; run < 2; ++run) {
    RunResult r = runStubsmith(kArgs, root());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    expectUntouched(before, stubs());
    EXPECT_EQ(slurp(stubs()), want_);
  }
}

TEST_F(UpToDate, ReadOnlyFileAndDirectory) {
  Stamp before = stamp(stubs());
  fs::permissions(stubs(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(root() / "impl", fs::perms::owner_read | fs::perms::owner_exec);
  RunResult r = runStubsmith(kArgs, root());
  EXPECT_EQ(r.status, 0) << r.err;
  expectUntouched(before, stubs());
}

// Permission bits do not stop root; a read-only mount does. The mount is
// made in a namespace of this test's own process.
TEST_F(UpToDate, ReadOnlyFileSystem) {
  const std::string dir = (root() / "impl").string();
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "no private mount namespace";
  }
  ASSERT_EQ(mount(nullptr, dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr), 0);
  Stamp before = stamp(stubs());
  RunResult r = runStubsmith(kArgs, root());
  EXPECT_EQ(r.status, 0) << r.err;
  expectUntouched(before, stubs());
  // The mount is read-only indeed: a new file cannot be created there.
  RunResult other = runStubsmith({"-d", "api/server.go", "-u", "impl", "-o", "impl/other.go"}, root());
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(stripPrefixes(other.err), "open impl/other.go: read-only file system\n");
  ASSERT_EQ(umount(dir.c_str()), 0);
}

// Content that differs, even only in its length, is written.
TEST_F(UpToDate, DifferentContentIsWritten) {
  for (const std::string& previous : {want_ + "\n", want_.substr(0, want_.size() - 2) + "X\n", std::string()}) {
    spit(stubs(), previous);
    RunResult r = runStubsmith(kArgs, root());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(stubs()), want_);
  }
}

}  // namespace
