#include "gosyntax/chunk_writer.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace gosyntax {

ChunkWriter::ChunkWriter(int fd, size_t chunk_size, int chunks)
    : fd_(fd), size_(chunk_size), count_(chunks < 2 ? 2 : chunks > 8 ? 8 : chunks) {
  mem_.reset(size_ * static_cast<size_t>(count_));
  fill_ = mem_.data();
}

ChunkWriter::~ChunkWriter() {
  if (threaded_) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
}

void ChunkWriter::write_chunk(const char* p, size_t n) {
  while (n > 0 && err_.load(std::memory_order_relaxed) == 0) {
    ssize_t w = ::write(fd_, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      err_.store(errno, std::memory_order_relaxed);
    } else if (w == 0) {
      err_.store(EIO, std::memory_order_relaxed);
    } else {
      p += w;
      n -= static_cast<size_t>(w);
    }
  }
}

void ChunkWriter::writer_loop() {
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    cv_.wait(lock, [this] { return queued_ > 0 || done_; });
    if (queued_ == 0) return;
    int i = head_;
    size_t n = queued_len_[i];
    lock.unlock();
    write_chunk(mem_.data() + size_ * static_cast<size_t>(i), n);
    lock.lock();
    head_ = (head_ + 1) % count_;
    --queued_;
    cv_.notify_all();
  }
}

void ChunkWriter::submit(size_t n) {
  if (!threaded_ && !no_thread_) {
    try {
      thread_ = std::thread([this] { writer_loop(); });
      threaded_ = true;
    } catch (const std::system_error&) {
      no_thread_ = true;
    }
  }
  if (no_thread_) {
    write_chunk(fill_, n);
    return;
  }
  std::unique_lock<std::mutex> lock(mu_);
  queued_len_[fill_index_] = n;
  ++queued_;
  cv_.notify_all();
  cv_.wait(lock, [this] { return queued_ < count_; });
  fill_index_ = (fill_index_ + 1) % count_;
  fill_ = mem_.data() + size_ * static_cast<size_t>(fill_index_);
}

int ChunkWriter::finish(size_t n) {
  if (threaded_) {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait(lock, [this] { return queued_ == 0; });
  }
  // Everything queued is written; the last piece needs no second thread.
  write_chunk(fill_, n);
  return error();
}

}  // namespace gosyntax
