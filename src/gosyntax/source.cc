#include "gosyntax/source.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gosyntax {

std::string errno_text(int e) {
  std::string s = strerror(e);
  if (s.rfind("Unknown error", 0) == 0) return "errno " + std::to_string(e);
  if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
  return s;
}

bool read_file(const std::string& path, std::string* out, std::string* err) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    *err = "open " + path + ": " + errno_text(errno);
    return false;
  }
  out->clear();
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    out->reserve(static_cast<size_t>(st.st_size) + 1);
  }
  char buf[65536];
  for (;;) {
    size_t room = out->capacity() - out->size();
    ssize_t n;
    if (room >= sizeof buf) {
      size_t old = out->size();
      out->resize(old + room);
      n = ::read(fd, out->data() + old, room);
      out->resize(old + (n > 0 ? static_cast<size_t>(n) : 0));
    } else {
      n = ::read(fd, buf, sizeof buf);
      if (n > 0) out->append(buf, static_cast<size_t>(n));
    }
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = "read " + path + ": " + errno_text(errno);
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  return true;
}

}  // namespace gosyntax
