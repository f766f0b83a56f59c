/*
 * Implements ChunkWriter: one arena block is cut into chunk-sized buffers, and each producer holds
 * one buffer being filled while the rest are free. submit queues the filled buffer with its piece
 * number, then writes any queued chunk whose piece is the current one, one write at a time with
 * the mutex released. piece_ advances only when a chunk marked last is written. After a failure,
 * queued chunks are dropped instead of written. finish drains every queue before writing producer
 * 0's tail.
 */
#include "gosyntax/chunk_writer.h"

#include <cerrno>

#include "gosyntax/source.h"

namespace gosyntax {

ChunkWriter::ChunkWriter(int fd, size_t chunk_size, int producers, int chunks_each)
    : fd_(fd), size_(chunk_size) {
  if (producers < 1) producers = 1;
  // Each producer needs at least one free buffer besides the one it fills, so that a submitted
  // buffer can sit queued while filling goes on.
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

int ChunkWriter::write_all(const char* p, size_t n) {
  if (write_full(fd_, {p, n})) return 0;
  return errno != 0 ? errno : EIO;  // EIO: the kernel took nothing
}

bool ChunkWriter::next_locked(const Producer& pr) const {
  // Once err_ is set, every queue's front counts as next, so the queues empty by dropping their
  // chunks rather than waiting for piece order.
  return !writing_ && !pr.queue.empty() && (pr.queue.front().piece == piece_ || err_ != 0);
}

ChunkWriter::Producer* ChunkWriter::any_next_locked() {
  for (Producer& q : producers_) {
    if (next_locked(q)) return &q;
  }
  return nullptr;
}

void ChunkWriter::write_front(std::unique_lock<std::mutex>& lock, Producer* pr) {
  Chunk c = pr->queue.front();
  if (err_ == 0) {
    // The chunk stays queued while it is written, and nothing else is.
    writing_ = true;
    lock.unlock();
    int e = write_all(c.buf, c.n);
    lock.lock();
    writing_ = false;
    if (e != 0 && err_ == 0) err_ = e;
  }
  pr->queue.pop_front();
  pr->free.push_back(c.buf);
  // A piece submitted as chunks A and then B (last) moves piece_ on only after B, which makes the
  // next piece's chunks eligible.
  if (c.last) ++piece_;
  cv_.notify_all();
}

void ChunkWriter::submit(size_t n, int p, int64_t piece, bool last) {
  Producer& pr = producers_[static_cast<size_t>(p)];
  std::unique_lock<std::mutex> lock(mu_);
  pr.queue.push_back(Chunk{piece, pr.fill, n, last});
  // Its own chunks while they come next; then, with no buffer left, what
  // others queued, or a wait for the file to reach its own.
  while (next_locked(pr)) write_front(lock, &pr);
  while (pr.free.empty()) {
    if (Producer* q = any_next_locked()) {
      write_front(lock, q);
    } else {
      // Waiting releases mu_; write_front and abandon notify, after which the loop checks again
      // for a free buffer or a writable chunk.
      cv_.wait(lock);
    }
  }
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
  for (;;) {
    if (Producer* q = any_next_locked()) {
      write_front(lock, q);
    } else if (writing_) {
      cv_.wait(lock);
    } else {
      break;
    }
  }
  // The tail is written only when nothing failed, so err_ keeps the first errno.
  if (err_ == 0) err_ = write_all(producers_[0].fill, n);
  return err_;
}

}  // namespace gosyntax
