#include "diag.h"

#include <sys/uio.h>
#include <unistd.h>

#include <charconv>

void writeStderr(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(2, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<size_t>(n));
  }
}

namespace {

iovec part(std::string_view s) { return {const_cast<char*>(s.data()), s.size()}; }

}  // namespace

void fatal_at(const char* file, int line, std::string_view msg) {
  // Nothing is allocated here: this also reports that memory ran out.
  std::string_view base = file;
  if (size_t slash = base.rfind('/'); slash != std::string_view::npos) base.remove_prefix(slash + 1);
  char number[16];
  char* end = std::to_chars(number, number + sizeof number, line).ptr;
  bool newline = msg.empty() || msg.back() != '\n';
  iovec parts[] = {part(base), part(":"), part({number, static_cast<size_t>(end - number)}),
                   part(": "), part(msg), part(newline ? "\n" : "")};
  // One write; after a partial one, the rest.
  iovec* v = parts;
  int count = sizeof parts / sizeof parts[0];
  while (count > 0) {
    ssize_t n = ::writev(2, v, count);
    if (n <= 0) break;
    size_t done = static_cast<size_t>(n);
    for (; count > 0 && done >= v->iov_len; ++v, --count) done -= v->iov_len;
    if (count > 0) {
      v->iov_base = static_cast<char*>(v->iov_base) + done;
      v->iov_len -= done;
    }
  }
  // No destructors or exit handlers: the phases may be mid-way through
  // anything, and whatever was written to files stays as written.
  ::_exit(1);
}
