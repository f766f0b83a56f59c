// Where the go command finds a package, worked out by its documented rules
// and observed behaviour without starting it: GOROOT, module mode (main
// modules, go.work, vendor/, requirements in the module cache) and GOPATH
// mode. Module files are read at most once per process.
#pragma once

#include <string>
#include <string_view>

#include "gobuild/buildtags.h"

namespace gobuild {

/// Where the go command, run in directory dir (absolute and clean) with this
/// process's environment and its own settings file (what `go env -w` writes;
/// the environment wins where it sets a value), finds the package of import
/// path `path`
/// (what `go list -find -f '{{.Dir}}' path` prints there): its directory,
/// absolute; empty when the go command would not find it.
std::string findPackage(std::string_view path, const std::string& dir);

/// The import path of the package in directory dir (absolute and clean):
/// from the module that holds it (the nearest go.mod's module path joined with
/// dir's place in the module; module "std" gives the place alone), else from its
/// place below the src folder of the first $GOPATH element (default $HOME/go)
/// that holds it; empty with neither.
std::string dirImportPath(const std::string& dir);

/// Whether a package of import path `importer` may import `path` under Go's
/// internal-package rule: a path with an element "internal" may be imported only
/// from the tree rooted at the parent of its last "internal" element; a path
/// beginning "internal/" only from module std (an importer whose first element
/// has no dot and is a directory of $GOROOT/src). An empty importer may
/// import anything.
bool mayImport(std::string_view importer, std::string_view path);

/// The go command's GOROOT: $GOROOT (or its settings file's), else the
/// directory above bin/ of the `go` found on $PATH, links resolved; empty
/// with neither.
std::string goRoot();

/// The target the go command builds for, and so reads other packages'
/// files for: GOOS, GOARCH, CGO_ENABLED and GOFLAGS' tags as for findPackage
/// (the environment, else the go command's settings file).
BuildContext goBuildContext();

}  // namespace gobuild
