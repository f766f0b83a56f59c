// Finding a package directory as the go command does, without running it.
#pragma once

#include <string>
#include <string_view>

namespace gobuild {

/// Where the go command, run in directory dir (absolute and clean) with this
/// process's environment, finds the package of import path `path`: its
/// directory, absolute; empty when it would not find it.
std::string findPackage(std::string_view path, const std::string& dir);

/// The import path of the package in directory dir (absolute and clean):
/// from the module that holds it, else from its place below the src folder
/// of the first $GOPATH element that holds it; empty with neither.
std::string dirImportPath(const std::string& dir);

/// Whether a package of import path importer may import path under Go's
/// internal-package rule. An empty importer may import anything.
bool mayImport(std::string_view importer, std::string_view path);

/// $GOROOT, else the directory above bin/ of the go command on $PATH, links
/// resolved; empty when neither.
const std::string& goroot();

}  // namespace gobuild
