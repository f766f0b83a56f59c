#include "gosyntax/chunk_writer.h"

#include <cerrno>
#include <system_error>

#include "gosyntax/source.h"

namespace gosyntax {

ChunkWriter::ChunkWriter(int fd, size_t chunk_size, int producers, int chunks_each)
    : fd_(fd), size_(chunk_size) {
  if (producers < 1) producers = 1;
  if (chunks_each < 2) chunks_each = 2;
  mem_.reset(size_ * static_cast<size_t>(producers) * static_cast<size_t>(chunks_each));
  producers_.resize(static_cast<size_t>(producers));
  char* p = mem_.data();
  for (Producer& pr : producers_) {
    pr.fill = p;
    p += size_;
    for (int i = 1; i < chunks_each; ++i, p += size_) pr.free.push_back(p);
  }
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

int ChunkWriter::write_all(const char* p, size_t n) {
  if (write_full(fd_, {p, n})) return 0;
  return errno != 0 ? errno : EIO;  // EIO: the kernel took nothing
}

ChunkWriter::Producer* ChunkWriter::next_locked() {
  for (Producer& pr : producers_) {
    if (!pr.queue.empty() && (pr.queue.front().piece == piece_ || err_ != 0)) return &pr;
  }
  return nullptr;
}

void ChunkWriter::writer_loop() {
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    Producer* pr;
    cv_.wait(lock, [&] { return (pr = next_locked()) != nullptr || done_; });
    if (pr == nullptr) return;
    // The only thread that writes: the lock can go meanwhile.
    write_front(lock, pr, true);
    cv_.notify_all();
  }
}

void ChunkWriter::write_front(std::unique_lock<std::mutex>& lock, Producer* pr, bool unlock) {
  Chunk c = pr->queue.front();
  if (err_ == 0) {
    // The chunk stays queued while it is written.
    if (unlock) lock.unlock();
    int e = write_all(c.buf, c.n);
    if (unlock) lock.lock();
    if (e != 0 && err_ == 0) err_ = e;
  }
  pr->queue.pop_front();
  pr->free.push_back(c.buf);
  --queued_;
  if (c.last) ++piece_;
}

void ChunkWriter::submit(size_t n, int p, int64_t piece, bool last) {
  Producer& pr = producers_[static_cast<size_t>(p)];
  std::unique_lock<std::mutex> lock(mu_);
  if (!threaded_ && !no_thread_) {
    try {
      thread_ = std::thread([this] { writer_loop(); });
      threaded_ = true;
    } catch (const std::system_error&) {
      no_thread_ = true;
    }
  }
  pr.queue.push_back(Chunk{piece, pr.fill, n, last});
  ++queued_;
  if (no_thread_) {
    // Without a writer, whoever submits writes what has become writable,
    // holding the lock so that no other producer writes the same chunk.
    while (Producer* q = next_locked()) write_front(lock, q, false);
  }
  cv_.notify_all();
  cv_.wait(lock, [&] { return !pr.free.empty(); });
  pr.fill = pr.free.back();
  pr.free.pop_back();
}

void ChunkWriter::abandon(int err) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (err_ == 0) err_ = err;
  }
  cv_.notify_all();
}

int ChunkWriter::finish(size_t n) {
  std::unique_lock<std::mutex> lock(mu_);
  cv_.wait(lock, [this] { return queued_ == 0; });
  // Everything queued is written; the last buffer needs no second thread.
  if (err_ == 0) err_ = write_all(producers_[0].fill, n);
  return err_;
}

}  // namespace gosyntax
