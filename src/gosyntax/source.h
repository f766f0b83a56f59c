// Reading source files, with Go's error wording.
#pragma once

#include <string>
#include <string_view>

#include "gosyntax/arena.h"

namespace gosyntax {

/// Reads a whole file. On failure returns false and sets *err to Go's
/// wording: "open PATH: no such file or directory", "read PATH: is a directory", ...
bool read_file(const std::string& path, std::string* out, std::string* err);

/// Reads a whole file into the arena, leaving room there for about four times
/// its size, so that a large file and the tree parsed from it share a few
/// huge pages. Errors as above.
bool read_file(const std::string& path, Arena& arena, std::string_view* out, std::string* err);

/// Lexical cleaning of a slash-separated path, as Go's filepath.Clean does
/// it: runs of slashes become one, "." elements go, "x/.." pairs cancel,
/// ".." right after a leading slash goes, a trailing slash goes; the empty
/// result is ".". The file system is never consulted.
std::string clean_path(std::string_view path);

/// Go's text for an errno ("permission denied").
std::string errno_text(int e);

}  // namespace gosyntax
