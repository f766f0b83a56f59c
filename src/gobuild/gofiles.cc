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

/// A directory listed, with a descriptor to open its files by (-1 when it
/// could not be listed).
struct Listing {
  std::optional<std::vector<GoEntry>> entries;
  int fd = -1;
};

GoEntry::Kind kindOf(int dir, const char* name, unsigned char type) {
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
  if (fstatat(dir, name, &st, 0) != 0) return GoEntry::Dangling;
  if (S_ISREG(st.st_mode)) return GoEntry::Regular;
  if (S_ISDIR(st.st_mode)) return GoEntry::Directory;
  return GoEntry::Other;
}

Listing list(const std::string& dir) {
  // O_NONBLOCK: a FIFO named as the directory must not block the open.
  Listing l;
  int keep = open(dir.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_DIRECTORY);
  if (keep < 0) return l;
  // The stream owns a copy of the descriptor; keep stays for opening files.
  int fd = fcntl(keep, F_DUPFD_CLOEXEC, 0);
  DIR* d = fd < 0 ? nullptr : fdopendir(fd);
  if (d == nullptr) {
    if (fd >= 0) close(fd);
    close(keep);
    return l;
  }
  std::vector<GoEntry> out;
  for (;;) {
    errno = 0;
    dirent* e = readdir(d);
    if (e == nullptr) break;
    std::string_view n = e->d_name;
    if (n.size() > 3 && n.ends_with(".go")) out.push_back({std::string(n), kindOf(keep, e->d_name, e->d_type)});
  }
  const bool failed = errno != 0;
  closedir(d);
  if (failed) {
    close(keep);
    return l;
  }
  std::sort(out.begin(), out.end(), [](const GoEntry& a, const GoEntry& b) { return a.name < b.name; });
  l.entries = std::move(out);
  l.fd = keep;
  return l;
}

std::unordered_map<std::string, Listing>& listings() {
  static std::unordered_map<std::string, Listing> m;
  return m;
}

/// Opens the file name of dir for reading, without blocking on a FIFO.
int openIn(const std::string& dir, const std::string& name) {
  auto it = listings().find(dir);
  if (it == listings().end() || it->second.fd < 0) return -1;
  int fd;
  do {
    fd = openat(it->second.fd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::unordered_map<std::string, GoText>& texts() {
  static std::unordered_map<std::string, GoText> m;
  return m;
}

// The bytes of the texts kept. A package's compiled files take a few
// hundred KB: they go to one huge page at once, not to a page fault every
// 4 KB.
gosyntax::Arena& textArena() {
  static gosyntax::Arena a;
  static bool reserved = false;
  if (!reserved) a.reserve(gosyntax::kHugePage);
  reserved = true;
  return a;
}

}  // namespace

const std::vector<GoEntry>* goEntries(const std::string& dir) {
  auto [it, added] = listings().try_emplace(dir);
  if (added) it->second = list(dir);
  return it->second.entries ? &*it->second.entries : nullptr;
}

const GoText& goFileText(const std::string& dir, const std::string& name) {
  auto [it, added] = texts().try_emplace(dir + "/" + name);
  if (!added) return it->second;
  int fd = openIn(dir, name);
  if (fd < 0) return it->second;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return it->second;
  }
  // What fstat measured is read: a file that grows meanwhile is read as it
  // was, one that shrinks is whole at its new end.
  const size_t size = static_cast<size_t>(st.st_size);
  // Of a file too large to take whole, the start: enough for its head.
  const size_t cap = size <= gosyntax::kMaxFileSize ? size : size_t{64} << 10;
  char* p = textArena().array<char>(cap);
  const ssize_t got = gosyntax::read_full(fd, p, cap);
  close(fd);
  GoText& t = it->second;
  t.ok = got >= 0;
  t.text = {p, t.ok ? static_cast<size_t>(got) : 0};
  t.whole = t.text.size() < cap || cap == size;
  return t;
}

GoText goFileStart(const std::string& dir, const std::string& name, std::span<char> buf) {
  int fd = openIn(dir, name);
  if (fd < 0) return {};
  // One read: what it does not bring is read later if the head needs it.
  GoText t;
  ssize_t n;
  do {
    n = read(fd, buf.data(), buf.size());
  } while (n < 0 && errno == EINTR);
  close(fd);
  t.ok = n >= 0;
  t.text = {buf.data(), t.ok ? static_cast<size_t>(n) : 0};
  return t;
}

}  // namespace gobuild
