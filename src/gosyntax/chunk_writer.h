// Writing buffers filled by one or more threads to a file, in order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "gosyntax/arena.h"

namespace gosyntax {

/// Output cut into pieces, numbered from 0, that several producers fill at
/// once: each piece is filled by one producer, a buffer at a time, and the
/// pieces go to the file in the order of their numbers. A producer writes
/// its own buffers when they come next in the file, while they are still in
/// its core's cache; the buffers of a piece that must wait for earlier ones
/// are queued. A producer whose buffers are all queued writes whatever has
/// become next, or waits for it. Each producer takes its pieces in
/// increasing order, and the lowest piece not yet complete must always be
/// in the hands of a producer that goes on with it, or be complete in the
/// queue; then every producer makes progress.
///
/// The first failed write ends the writing: later buffers are dropped, and
/// the file holds exactly the bytes written before it.
class ChunkWriter {
 public:
  ChunkWriter(int fd, size_t chunk_size, int producers = 1, int chunks_each = 2);
  ChunkWriter(const ChunkWriter&) = delete;
  ChunkWriter& operator=(const ChunkWriter&) = delete;

  /// The buffer producer p fills: chunk_size bytes.
  char* buffer(int p = 0) const { return producers_[static_cast<size_t>(p)].fill; }
  size_t chunk_size() const { return size_; }

  /// Adds the first n bytes of p's buffer as the next bytes of piece, the
  /// last of that piece when last is set, and gives p a free buffer. Writes
  /// what has become next in the file, p's own buffers first.
  void submit(size_t n, int p = 0, int64_t piece = 0, bool last = false);

  /// The errno of a failed write, or 0; a failure may show here late.
  int error() const {
    std::lock_guard<std::mutex> lock(mu_);
    return err_;
  }

  /// Stops the writing as a failed write with errno err would: everything
  /// queued from now on is dropped.
  void abandon(int err);

  /// Writes the first n bytes of producer 0's buffer as the end of the
  /// output, after everything queued. Every producer must have submitted
  /// all it filled. Returns 0 or the errno of the first failed write.
  int finish(size_t n);

 private:
  struct Chunk {
    int64_t piece;
    char* buf;
    size_t n;
    bool last;
  };
  struct Producer {
    char* fill = nullptr;
    std::vector<char*> free;
    std::deque<Chunk> queue;
  };

  /// Writes n bytes at p unless a write failed before; returns the errno of
  /// this write's failure, or 0.
  int write_all(const char* p, size_t n);
  /// Whether pr's first queued chunk comes next in the file and no write is
  /// under way.
  bool next_locked(const Producer& pr) const;
  /// The producer whose first queued chunk that is, if any.
  Producer* any_next_locked();
  /// Writes the first chunk pr queued (drops it after a failure) and gives
  /// its buffer back. The lock is released while writing.
  void write_front(std::unique_lock<std::mutex>& lock, Producer* pr);

  int fd_;
  size_t size_;
  LargeArray<char> mem_;
  std::vector<Producer> producers_;

  mutable std::mutex mu_;
  std::condition_variable cv_;
  int64_t piece_ = 0;     // the piece being written
  bool writing_ = false;  // a chunk is being written, outside the lock
  int err_ = 0;
};

}  // namespace gosyntax
