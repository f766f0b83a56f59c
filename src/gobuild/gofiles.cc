#include "gobuild/gofiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <unordered_map>

#include "gosyntax/arena.h"
#include "gosyntax/source.h"

namespace gobuild {
namespace {

GoEntry::Kind kindOf(const std::string& path, unsigned char type) {
  switch (type) {
    case DT_REG:
      return GoEntry::Regular;
    case DT_DIR:
      return GoEntry::Directory;
    case DT_FIFO:
    case DT_SOCK:
    case DT_CHR:
    case DT_BLK:
      return GoEntry::Other;
    default:  // a link, or a file system that does not tell
      break;
  }
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return GoEntry::Dangling;
  if (S_ISREG(st.st_mode)) return GoEntry::Regular;
  if (S_ISDIR(st.st_mode)) return GoEntry::Directory;
  return GoEntry::Other;
}

std::optional<std::vector<GoEntry>> listGo(const std::string& dir) {
  // O_NONBLOCK: a FIFO named as the directory must not block the open.
  int fd = open(dir.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_DIRECTORY);
  if (fd < 0) return std::nullopt;
  DIR* d = fdopendir(fd);
  if (d == nullptr) {
    close(fd);
    return std::nullopt;
  }
  std::vector<GoEntry> out;
  for (;;) {
    errno = 0;
    dirent* e = readdir(d);
    if (e == nullptr) break;
    std::string_view n = e->d_name;
    if (n.size() > 3 && n.ends_with(".go")) out.push_back({std::string(n), kindOf(dir + "/" + e->d_name, e->d_type)});
  }
  const bool failed = errno != 0;
  closedir(d);
  if (failed) return std::nullopt;
  std::sort(out.begin(), out.end(), [](const GoEntry& a, const GoEntry& b) { return a.name < b.name; });
  return out;
}

/// Opens path as a regular file, without blocking on anything else: the
/// descriptor, or -1; *size is the size fstat reports.
int openRegular(const std::string& path, size_t* size) {
  int fd;
  do {
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  *size = static_cast<size_t>(st.st_size);
  return fd;
}

/// Reads the first min(size, cap) bytes of fd, whose size fstat reported,
/// into p, and closes fd. A file that grows meanwhile is read as it was
/// measured; one that shrinks is whole at its new end.
GoText readInto(int fd, size_t size, char* p, size_t cap) {
  const size_t want = std::min(size, cap);
  GoText t;
  t.ok = true;
  size_t got = 0;
  while (got < want) {
    ssize_t n = read(fd, p + got, want - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) t.ok = false;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  t.whole = got < want || want == size;
  t.text = {p, got};
  return t;
}

std::unordered_map<std::string, std::optional<std::vector<GoEntry>>>& listings() {
  static std::unordered_map<std::string, std::optional<std::vector<GoEntry>>> m;
  return m;
}

std::unordered_map<std::string, GoText>& texts() {
  static std::unordered_map<std::string, GoText> m;
  return m;
}

// The bytes of the texts kept.
gosyntax::Arena& textArena() {
  static gosyntax::Arena a;
  return a;
}

}  // namespace

const std::vector<GoEntry>* goEntries(const std::string& dir) {
  auto [it, added] = listings().try_emplace(dir);
  if (added) it->second = listGo(dir);
  return it->second ? &*it->second : nullptr;
}

const GoText& goFileText(const std::string& path) {
  auto [it, added] = texts().try_emplace(path);
  if (!added) return it->second;
  size_t size;
  int fd = openRegular(path, &size);
  if (fd >= 0) {
    const size_t cap = std::min(size, gosyntax::kMaxFileSize);
    it->second = readInto(fd, size, textArena().array<char>(cap), cap);
  }
  return it->second;
}

GoText goFileStart(const std::string& path, std::span<char> buf) {
  size_t size;
  int fd = openRegular(path, &size);
  if (fd < 0) return {};
  return readInto(fd, size, buf.data(), buf.size());
}

}  // namespace gobuild
