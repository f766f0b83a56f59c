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

namespace {

bool fail(std::string* err, std::string_view op, const std::string& path, std::string_view why) {
  *err = op;
  *err += ' ';
  *err += path;
  *err += ": ";
  *err += why;
  return false;
}

bool special(const struct stat& st) { return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode); }

/// Opens path for reading. With regular_only, anything that is neither a
/// regular file nor a directory (a FIFO, a socket, a device) is refused
/// without waiting for it: it is examined before the open, and once more
/// after it in case it was replaced meanwhile.
int open_read(const std::string& path, bool regular_only, std::string* err) {
  struct stat st;
  if (regular_only && stat(path.c_str(), &st) == 0 && special(st)) {
    fail(err, "read", path, "not a regular file");
    return -1;
  }
  int flags = O_RDONLY | O_CLOEXEC | (regular_only ? O_NONBLOCK : 0);
  int fd;
  do {
    fd = ::open(path.c_str(), flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    fail(err, "open", path, errno_text(errno));
    return -1;
  }
  if (regular_only && fstat(fd, &st) == 0 && special(st)) {
    ::close(fd);
    fail(err, "read", path, "not a regular file");
    return -1;
  }
  return fd;
}

}  // namespace

ssize_t read_full(int fd, char* p, size_t cap) {
  size_t got = 0;
  while (got < cap) {
    ssize_t n = ::read(fd, p + got, cap - got);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && same_file(sa, sb);
}

bool write_full(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = 0;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

namespace {

bool read_error(const std::string& path, std::string* err) {
  return fail(err, "read", path, errno_text(errno));
}

bool too_large(const std::string& path, std::string* err) {
  return fail(err, "read", path, "file too large");
}

/// Appends the rest of fd to out, which already holds `before` bytes of the
/// file; stops as soon as the file exceeds kMaxFileSize (a device such as
/// /dev/zero never ends).
bool read_rest(int fd, const std::string& path, size_t before, std::string* out,
               std::string* err) {
  char buf[65536];
  for (;;) {
    ssize_t n = read_full(fd, buf, sizeof buf);
    if (n < 0) return read_error(path, err);
    if (before + out->size() + static_cast<size_t>(n) > kMaxFileSize) return too_large(path, err);
    out->append(buf, static_cast<size_t>(n));
    if (static_cast<size_t>(n) < sizeof buf) return true;
  }
}

/// The size of a regular file, or 0 when unknown.
size_t regular_size(int fd) {
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) return static_cast<size_t>(st.st_size);
  return 0;
}

}  // namespace

bool read_file(const std::string& path, std::string* out, std::string* err, bool regular_only) {
  int fd = open_read(path, regular_only, err);
  if (fd < 0) return false;
  out->clear();
  size_t size = regular_size(fd);
  bool ok = size <= kMaxFileSize || too_large(path, err);
  if (ok) {
    out->reserve(size + 1);
    ok = read_rest(fd, path, 0, out, err);
  }
  ::close(fd);
  return ok;
}

bool read_file(const std::string& path, Arena& arena, std::string_view* out, std::string* err) {
  int fd = open_read(path, false, err);
  if (fd < 0) return false;
  size_t size = regular_size(fd);
  char* p = nullptr;
  size_t n = 0;
  bool ok = size <= kMaxFileSize || too_large(path, err);
  if (ok && size > 0) {
    // Room for the source and what a tree of it takes in the same arena.
    // A source of a few MB or more thus gets a mapping of its own, which
    // goes back to the system when the arena is released: from the heap,
    // its memory would stay with the process and raise its peak.
    arena.reserve(size * 5 + 4096);
    p = arena.array<char>(size);
    ssize_t got = read_full(fd, p, size);
    if (got < 0) {
      ok = read_error(path, err);
    } else {
      n = static_cast<size_t>(got);  // below size when the file shrank meanwhile
    }
  }
  // After a full read, whatever the file has grown by since it was measured
  // (all of it when its size was unknown).
  std::string rest;
  if (ok && n == size) ok = read_rest(fd, path, n, &rest, err);
  ::close(fd);
  if (!ok) return false;
  if (rest.empty()) {
    *out = {p, n};
  } else {
    if (n > 0) rest.insert(0, p, n);
    *out = arena.copy(rest);
  }
  return true;
}

std::string clean_path(std::string_view path) {
  if (path.empty()) return ".";
  const bool rooted = path[0] == '/';
  std::string out;
  if (rooted) out = "/";
  // Length of the part of out that ".." may not remove: "/" or leading "..".
  size_t dotdot = out.size();
  size_t i = 0;
  while (i < path.size()) {
    if (path[i] == '/') {
      ++i;
      continue;
    }
    size_t j = path.find('/', i);
    if (j == std::string_view::npos) j = path.size();
    std::string_view elem = path.substr(i, j - i);
    i = j;
    if (elem == ".") continue;
    if (elem == "..") {
      if (out.size() > dotdot) {
        size_t cut = out.rfind('/');
        if (cut == std::string::npos || cut < dotdot) cut = dotdot;
        out.resize(cut);
      } else if (!rooted) {
        if (!out.empty()) out += '/';
        out += "..";
        dotdot = out.size();
      }
      continue;
    }
    if (out.size() > (rooted ? 1u : 0u)) out += '/';
    out += elem;
  }
  if (out.empty()) return ".";
  return out;
}

}  // namespace gosyntax
