// Whether a directory holds a package the go command accepts.
#pragma once

#include <string>
#include <string_view>

#include "gobuild/buildtags.h"

namespace gobuild {

/// The package clause and imports at the head of a Go file, as go build reads
/// them: false when they are malformed (a bad token, a missing package clause,
/// a NUL byte among them).
struct GoHeader {
  std::string name;     ///< the package name
  bool imports_c = false;
  size_t end = 0;       ///< the offset where the head ends
};
bool readGoHeader(std::string_view text, GoHeader* out);

/// Whether dir has an entry named *.go that is not a directory: what makes
/// a directory a candidate package of a module.
bool hasGoFiles(const std::string& dir);

/// Whether the go command finds a package in dir for ctx (exits 0 for it):
/// at least one Go file, test files included, that the build admits (name,
/// platform suffix, build constraints, cgo; not "package documentation");
/// none of the read files is unreadable, a dangling link, or malformed in
/// its head; and the admitted files agree on the package name (test files
/// may add "_test").
bool isPackageDir(const BuildContext& ctx, const std::string& dir);

}  // namespace gobuild
