#include "reader/dumpfile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "diag.h"
#include "gosyntax/dump.h"
#include "gosyntax/source.h"

using namespace gosyntax;

std::string dumpPath() {
  const char* env = getenv("STUBSMITH_AST");
  return env != nullptr && env[0] != '\0' ? env : "/tmp/ast";
}

std::string dumpRefusal(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return errno_text(ELOOP);
  if (S_ISDIR(st.st_mode)) return errno_text(EISDIR);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (st.st_uid != geteuid()) return "owned by another user";
  // A hard link would have the dump replace another file's content.
  if (st.st_nlink > 1) return "has more than one link";
  return "";
}

bool goFileName(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  size_t slash = path.rfind('/');
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return base.ends_with(".go") || base == "go.mod" || base == "go.sum" || base == "go.work" ||
         base == "go.work.sum";
}

int openDumpFile(const std::string& path, std::string* err) {
  auto fail = [&](const std::string& why) {
    *err = "open " + path + ": " + why;
    return -1;
  };
  // A slip of the hand must not replace the user's own source with a dump.
  if (goFileName(path)) return fail("is a Go source or module file");
  // O_NONBLOCK: opening a FIFO or a device must not wait.
  const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd;
  for (;;) {
    struct stat st;
    bool exists = lstat(path.c_str(), &st) == 0;
    // Refused before the open: opening a device can have effects of its own.
    if (exists) {
      if (std::string why = dumpRefusal(st); !why.empty()) return fail(why);
    }
    // Another run may create or remove the file in between: then again.
    fd = exists ? open(path.c_str(), flags) : open(path.c_str(), flags | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) break;
    if (!(exists && errno == ENOENT) && !(!exists && errno == EEXIST)) return fail(errno_text(errno));
  }
  auto refuse = [&](const char* op, const std::string& why) {
    close(fd);
    *err = op + (" " + path) + ": " + why;
    return -1;
  };
  struct stat st;
  if (fstat(fd, &st) != 0) return refuse("stat", errno_text(errno));
  if (std::string why = dumpRefusal(st); !why.empty()) return refuse("open", why);
  int r;
  while ((r = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (r != 0) return refuse("lock", errno_text(errno));
  // The dump holds the whole syntax tree of a file that may be private. A
  // file whose mode cannot be set (a file of /proc, where a write has
  // effects of its own) receives nothing.
  if (fchmod(fd, 0600) != 0) return refuse("chmod", errno_text(errno));
  // Emptied before the first byte is written: a run killed while writing
  // leaves a visible prefix of its dump, never its start on an earlier
  // dump's end.
  if (ftruncate(fd, 0) != 0) return refuse("truncate", errno_text(errno));
  return fd;
}

int writeDumpFile(int fd, const FileSet& fset, const Node* root) {
  int e = dump_tree(fd, fset, root);
  if (e != 0) ftruncate(fd, 0);
  flock(fd, LOCK_UN);
  return e;
}

int openDump() {
  std::string err;
  int fd = openDumpFile(dumpPath(), &err);
  if (fd < 0) FATAL(err);
  return fd;
}

void writeDump(int fd, const FileSet& fset, const Node* root) {
  if (int e = writeDumpFile(fd, fset, root)) FATAL("write " + dumpPath() + ": " + errno_text(e));
}
