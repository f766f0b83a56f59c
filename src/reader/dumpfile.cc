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

int openDumpFile(const std::string& path, std::string* err) {
  auto fail = [&](const std::string& why) {
    *err = "open " + path + ": " + why;
    return -1;
  };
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
  auto refuse = [&](const std::string& why) {
    close(fd);
    return fail(why);
  };
  struct stat st;
  if (fstat(fd, &st) != 0) return refuse(errno_text(errno));
  if (std::string why = dumpRefusal(st); !why.empty()) return refuse(why);
  int r;
  while ((r = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (r != 0) return refuse(errno_text(errno));
  // The dump holds the whole syntax tree of a file that may be private. A
  // file system that keeps no modes is no reason to stop.
  if ((st.st_mode & 07777) != 0600) fchmod(fd, 0600);
  return fd;
}

int writeDumpFile(int fd, const FileSet& fset, const Node* root) {
  // The file is not emptied first: the dump overwrites the previous one in
  // place and then cuts the file to its own length, which spares the kernel
  // freeing the old pages only to allocate new ones.
  int e = dump_tree(fd, fset, root);
  off_t end = e == 0 ? lseek(fd, 0, SEEK_CUR) : 0;
  if (e == 0 && end < 0) e = errno;
  if (e != 0) end = 0;
  // A file that already ends there (the same dump as last time, most often)
  // is left as it is: cutting a file at its own length is no change, but
  // some file systems (ext4) still walk the file's blocks for it.
  struct stat st;
  if ((fstat(fd, &st) != 0 || st.st_size != end) && ftruncate(fd, end) != 0 && e == 0) {
    e = errno;
    ftruncate(fd, 0);
  }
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
