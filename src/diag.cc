#include "diag.h"

#include <unistd.h>

#include <atomic>
#include <string>

namespace {
std::atomic<void (*)()> fatal_wait{nullptr};
}  // namespace

void set_fatal_wait(void (*wait)()) { fatal_wait.store(wait); }

void writeStderr(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(2, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<size_t>(n));
  }
}

void fatal_at(const char* file, int line, std::string_view msg) {
  if (void (*wait)() = fatal_wait.load()) wait();
  std::string_view base = file;
  if (size_t slash = base.rfind('/'); slash != std::string_view::npos) base.remove_prefix(slash + 1);
  std::string text;
  text.reserve(base.size() + msg.size() + 16);
  text.append(base).append(":").append(std::to_string(line)).append(": ").append(msg);
  if (msg.empty() || msg.back() != '\n') text.push_back('\n');
  writeStderr(text);
  // No destructors or exit handlers: the phases may be mid-way through
  // anything, and whatever was written to files stays as written.
  ::_exit(1);
}
