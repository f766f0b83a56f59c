// Reading source files, with Go's error wording.
#pragma once

#include <string>

namespace gosyntax {

/// Reads a whole file. On failure returns false and sets *err to Go's
/// wording: "open PATH: no such file or directory", "read PATH: is a directory", ...
bool read_file(const std::string& path, std::string* out, std::string* err);

/// Go's text for an errno ("permission denied").
std::string errno_text(int e);

}  // namespace gosyntax
