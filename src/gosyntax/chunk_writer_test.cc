#include "gosyntax/chunk_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace gosyntax {
namespace {

std::string contents(int fd) {
  std::string out;
  lseek(fd, 0, SEEK_SET);
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  return out;
}

/// Writes text through a writer with small chunks, filling each chunk with
/// `fill` bytes at most, and returns the file's contents and finish's result.
std::string write_through(const std::string& text, size_t chunk, size_t fill, int* rc) {
  char path[] = "/tmp/chunk_writer_test_XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  unlink(path);
  {
    ChunkWriter w(fd, chunk);
    size_t i = 0;
    while (text.size() - i > fill) {
      std::memcpy(w.buffer(), text.data() + i, fill);
      w.submit(fill);
      i += fill;
    }
    std::memcpy(w.buffer(), text.data() + i, text.size() - i);
    *rc = w.finish(text.size() - i);
  }
  std::string out = contents(fd);
  close(fd);
  return out;
}

TEST(ChunkWriter, WritesEveryChunkInOrder) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += std::to_string(i) + ",";
  struct Case {
    size_t chunk, fill;
  };
  // Full and partly filled chunks, one byte each, and output that fits a
  // single chunk (written by finish alone).
  for (Case c : {Case{64, 64}, Case{64, 17}, Case{8, 1}, Case{1 << 20, 1 << 20}}) {
    SCOPED_TRACE(c.fill);
    int rc = -1;
    EXPECT_EQ(write_through(text, c.chunk, c.fill, &rc), text);
    EXPECT_EQ(rc, 0);
  }
}

TEST(ChunkWriter, FirstFailedWriteIsReportedAndEndsTheWriting) {
  int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  ChunkWriter w(fd, 16);
  for (int i = 0; i < 100; ++i) {
    std::memset(w.buffer(), 'x', 16);
    w.submit(16);
  }
  EXPECT_EQ(w.finish(3), ENOSPC);
  EXPECT_EQ(w.error(), ENOSPC);
  close(fd);

  ChunkWriter bad(-1, 16);
  EXPECT_EQ(bad.finish(1), EBADF);
}

/// Each of two threads takes the next piece in turn and writes it through
/// chunks of `chunk` bytes; returns the file's contents.
std::string write_pieces(const std::vector<std::string>& pieces, size_t chunk, int* rc) {
  char path[] = "/tmp/chunk_writer_test_XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  unlink(path);
  {
    ChunkWriter w(fd, chunk, 2);
    std::atomic<size_t> next{0};
    auto produce = [&](int p) {
      for (size_t k; (k = next.fetch_add(1)) < pieces.size();) {
        const std::string& s = pieces[k];
        size_t i = 0, n = 0;
        for (; i < s.size(); ++i) {
          if (n == chunk) {
            w.submit(n, p, static_cast<int64_t>(k));
            n = 0;
          }
          w.buffer(p)[n++] = s[i];
        }
        w.submit(n, p, static_cast<int64_t>(k), true);
      }
    };
    std::thread other(produce, 1);
    produce(0);
    other.join();
    *rc = w.finish(0);
  }
  std::string out = contents(fd);
  close(fd);
  return out;
}

TEST(ChunkWriter, PiecesOfTwoProducersGoInTheirOrder) {
  // Pieces of very different sizes, empty ones among them, so that one
  // thread runs far ahead of the other.
  std::vector<std::string> pieces;
  std::string all;
  for (int k = 0; k < 400; ++k) {
    std::string s;
    for (int i = 0; i < (k * 37) % 101 * (k % 7 == 0 ? 20 : 1); ++i) s += static_cast<char>('a' + (k + i) % 26);
    pieces.push_back(s);
    all += s;
  }
  for (size_t chunk : {size_t{1}, size_t{16}, size_t{4096}}) {
    SCOPED_TRACE(chunk);
    int rc = -1;
    EXPECT_EQ(write_pieces(pieces, chunk, &rc), all);
    EXPECT_EQ(rc, 0);
  }
}

TEST(ChunkWriter, AbandonedWritingDropsTheRest) {
  // A producer that gives up in the middle of a piece: the other, filling
  // later pieces, must not wait for it.
  int fd = open("/dev/null", O_WRONLY);
  ASSERT_GE(fd, 0);
  ChunkWriter w(fd, 8, 2);
  std::thread other([&] {
    for (int64_t k = 1; k < 50; ++k) w.submit(8, 1, k, true);
  });
  w.submit(8, 0, 0);
  w.abandon(EIO);
  other.join();
  EXPECT_EQ(w.finish(0), EIO);
  close(fd);
}

}  // namespace
}  // namespace gosyntax
