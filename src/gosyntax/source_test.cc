/*
 * Checks read_file into a string and into an arena, and errno_text. Contents must come back byte
 * for byte, including an embedded NUL. Each failure must carry Go's wording, with "open" when open
 * failed and "read" when the open succeeded but reading could not go on. A file past kMaxFileSize
 * is refused by both overloads before any byte is read.
 */
#include "gosyntax/source.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "helpers.h"

namespace gosyntax {
namespace {

TEST(Source, ReadFileAndErrors) {
  helpers::TempDir dir;
  std::string d = dir.path();
  std::string file = d + "/f.go";
  std::string data(200000, 'x');
  // A NUL in the middle shows that reads keep every byte instead of stopping at the end of a C
  // string.
  data[5] = '\0';
  FILE* fp = std::fopen(file.c_str(), "wb");
  ASSERT_NE(fp, nullptr);
  std::fwrite(data.data(), 1, data.size(), fp);
  std::fclose(fp);

  std::string out, err;
  ASSERT_TRUE(read_file(file, &out, &err));
  EXPECT_EQ(out, data);
  // /dev/null has no regular size, so regular_size gives 0 and read_rest stops at its first short
  // read, leaving out empty.
  ASSERT_TRUE(read_file("/dev/null", &out, &err));
  EXPECT_EQ(out, "");

  EXPECT_FALSE(read_file(d + "/missing.go", &out, &err));
  EXPECT_EQ(err, "open " + d + "/missing.go: no such file or directory");
  // A directory opens fine read-only; the failure comes from read with EISDIR, so the message
  // starts with "read", not "open".
  EXPECT_FALSE(read_file(d, &out, &err));
  EXPECT_EQ(err, "read " + d + ": is a directory");
  EXPECT_FALSE(read_file(file + "/x", &out, &err));
  EXPECT_EQ(err, "open " + file + "/x: not a directory");
  std::string link = d + "/loop";
  // A link that points at itself makes open fail with ELOOP.
  ASSERT_EQ(symlink(link.c_str(), link.c_str()), 0);
  EXPECT_FALSE(read_file(link, &out, &err));
  EXPECT_EQ(err, "open " + link + ": too many levels of symbolic links");
  // Permission bits do not stop root, so this check runs only for other users.
  if (geteuid() != 0) {
    chmod(file.c_str(), 0);
    EXPECT_FALSE(read_file(file, &out, &err));
    EXPECT_EQ(err, "open " + file + ": permission denied");
  }
}

// Into the arena, every byte in its place, at a tiny and a large odd size.
TEST(Source, FilesReadWholeIntoTheArena) {
  helpers::TempDir dir;
  const std::string file = (dir.path() / "large.go").string();
  // One byte, and 9 MiB plus 3, which is no multiple of the 64 KiB buffer; the pattern i*131%251
  // gives neighbouring positions different bytes, so a misplaced chunk shows as a mismatch.
  for (size_t size : {size_t{1}, (size_t{9} << 20) + 3}) {
    SCOPED_TRACE(size);
    std::string data(size, ' ');
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 131 % 251);
    FILE* fp = std::fopen(file.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    ASSERT_EQ(std::fwrite(data.data(), 1, data.size(), fp), data.size());
    std::fclose(fp);
    Arena arena;
    std::string_view view;
    std::string err;
    ASSERT_TRUE(read_file(file, arena, &view, &err)) << err;
    EXPECT_TRUE(view == data);
  }
}

// Refused from their size alone, before any byte is read.
TEST(Source, FilesAboveTheLimitAreTooLarge) {
  helpers::TempDir dir;
  const std::string file = (dir.path() / "big.go").string();
  std::fclose(std::fopen(file.c_str(), "wb"));
  // One byte over kMaxFileSize and far over it; both overloads must refuse from the size fstat
  // reports.
  for (off_t size : {static_cast<off_t>(kMaxFileSize) + 1, off_t{6} << 30}) {
    SCOPED_TRACE(size);
    ASSERT_EQ(truncate(file.c_str(), size), 0);  // sparse: costs no disk space
    std::string out, err;
    EXPECT_FALSE(read_file(file, &out, &err));
    EXPECT_EQ(err, "read " + file + ": file too large");
    Arena arena;
    std::string_view view;
    err.clear();
    EXPECT_FALSE(read_file(file, arena, &view, &err));
    EXPECT_EQ(err, "read " + file + ": file too large");
  }
}

// errno_text lowercases the first letter of strerror's text; a number strerror calls unknown
// becomes "errno N".
TEST(Source, ErrnoText) {
  EXPECT_EQ(errno_text(ENOENT), "no such file or directory");
  EXPECT_EQ(errno_text(EACCES), "permission denied");
  EXPECT_EQ(errno_text(ENOSPC), "no space left on device");
  EXPECT_EQ(errno_text(EEXIST), "file exists");
  EXPECT_EQ(errno_text(EROFS), "read-only file system");
  EXPECT_EQ(errno_text(ELOOP), "too many levels of symbolic links");
  EXPECT_EQ(errno_text(ENOTDIR), "not a directory");
  EXPECT_EQ(errno_text(EISDIR), "is a directory");
  EXPECT_EQ(errno_text(4000), "errno 4000");
}

}  // namespace
}  // namespace gosyntax
