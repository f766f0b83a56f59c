// Reading source files, with Go's error wording.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "gosyntax/arena.h"

namespace gosyntax {

/// The largest file read, 1 GiB: the line and offset tables and the tree of
/// a larger one would not fit in memory, and the checks are cheap. A file
/// that never ends (a device such as /dev/zero) stops there too.
inline constexpr size_t kMaxFileSize = size_t{1} << 30;

/// Reads a whole file. On failure returns false and sets *err to Go's
/// wording: "open PATH: no such file or directory", "read PATH: is a directory", ...;
/// and "read PATH: file too large" beyond kMaxFileSize. With regular_only,
/// a FIFO, socket or device is refused without blocking, as
/// "read PATH: not a regular file" (a directory still fails to read).
bool read_file(const std::string& path, std::string* out, std::string* err,
               bool regular_only = false);

/// Reads a whole file into the arena, leaving room there for about four times
/// its size, so that a large file and the tree parsed from it share a few
/// huge pages. Errors as above.
bool read_file(const std::string& path, Arena& arena, std::string_view* out, std::string* err);

/// Reads from fd into p[0..cap) until full or end of file: the count, or
/// -1 (errno set).
ssize_t read_full(int fd, char* p, size_t cap);

/// Lexical cleaning of a slash-separated path, as Go's filepath.Clean does
/// it: runs of slashes become one, "." elements go, "x/.." pairs cancel,
/// ".." right after a leading slash goes, a trailing slash goes; the empty
/// result is ".". The file system is never consulted.
std::string clean_path(std::string_view path);

/// Writes all of data at fd's offset, in one write unless the kernel takes
/// it in parts. On failure returns false with errno set, or 0 when the
/// kernel took nothing (a short write).
bool write_full(int fd, std::string_view data);

/// Go's text for an errno ("permission denied").
std::string errno_text(int e);

/// Whether two stat results describe one file: the same device and inode,
/// whatever names lead to it.
inline bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/// Whether the paths a and b both exist and lead to one file (links
/// followed).
bool same_file(const std::string& a, const std::string& b);

}  // namespace gosyntax
