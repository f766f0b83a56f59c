// Writing a stream of buffers to a file on a second thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "gosyntax/arena.h"

namespace gosyntax {

/// Hands filled buffers to a writer thread, so that whoever fills them goes
/// on with the next one while the kernel copies the last: the two overlap on
/// two cores. Writes go in order, each completed across partial writes. The
/// first failed write ends the writing: later buffers are dropped, and the
/// file holds exactly the bytes written before it. The thread starts with
/// the first submitted buffer; output that fits one buffer is written by
/// finish on the calling thread.
class ChunkWriter {
 public:
  ChunkWriter(int fd, size_t chunk_size, int chunks = 2);
  ChunkWriter(const ChunkWriter&) = delete;
  ChunkWriter& operator=(const ChunkWriter&) = delete;
  ~ChunkWriter();

  /// The buffer to fill: chunk_size bytes.
  char* buffer() const { return fill_; }
  size_t chunk_size() const { return size_; }

  /// Queues the first n bytes of buffer() and makes a free buffer current,
  /// waiting for one when all are queued.
  void submit(size_t n);

  /// The errno of a failed write, or 0; a failure may show here late.
  int error() const { return err_.load(std::memory_order_relaxed); }

  /// Writes the first n bytes of buffer() after everything queued and waits
  /// until all is written. Returns 0 or the errno of the first failed write.
  int finish(size_t n);

 private:
  void write_chunk(const char* p, size_t n);
  void writer_loop();

  int fd_;
  size_t size_;
  int count_;
  LargeArray<char> mem_;
  char* fill_;
  int fill_index_ = 0;
  std::atomic<int> err_{0};

  std::mutex mu_;
  std::condition_variable cv_;
  size_t queued_len_[8] = {};
  int head_ = 0;     // next buffer to write
  int queued_ = 0;   // buffers waiting for the writer or being written
  bool done_ = false;
  bool threaded_ = false;
  bool no_thread_ = false;  // none could be started: writes happen in submit
  std::thread thread_;
};

}  // namespace gosyntax
