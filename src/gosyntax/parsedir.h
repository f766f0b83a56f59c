// Parsing every Go file of one directory, grouped by package.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gosyntax/arena.h"
#include "gosyntax/ast.h"
#include "gosyntax/position.h"
#include "gosyntax/source.h"  // clean_path

namespace gosyntax {

/// One parsed file of a directory, under its cleaned name.
struct DirFile {
  std::string name;
  File* file;
};

/// The result of parse_dir: package name to its files in file-name order.
/// Owns the trees and the texts they refer to.
struct PackageTable {
  Arena arena;
  std::deque<std::string> sources;
  std::map<std::string, std::vector<DirFile>, std::less<>> packages;
};

/// The names of the directory's entries but "." and "..", in ascending byte
/// order. On failure returns false with *err in Go's wording: "open DIR:
/// reason", "fdopendir: reason" or "readdir: reason".
bool dir_names(const std::string& dir, std::vector<std::string>* names, std::string* err);

/// Decides whether parse_dir parses an entry, given its name and its path
/// (dir + "/" + name).
using EntryFilter = std::function<bool(std::string_view name, const std::string& path)>;

/// Parses the directory's entries whose names end in ".go" (byte for byte;
/// sub-directories and other non-regular entries are taken too and fail to
/// read) and that the filter, when given, accepts, in ascending byte order of
/// their names, each under the name clean_path(dir + "/" + entry) and with
/// the given parse mode.
/// Every entry is first examined with lstat (an entry gone in the meantime is
/// skipped). On the first failure returns false with *err in Go's wording:
/// "open DIR: reason", "fdopendir: reason", "readdir: reason",
/// "lstat DIR/ENTRY: reason", the read error of a file, or the syntax-error
/// text of a file. Entries after a failure are not parsed: they could not
/// change the outcome.
bool parse_dir(FileSet& fset, const std::string& dir, unsigned mode, PackageTable* table,
               std::string* err, const EntryFilter& filter = nullptr);

}  // namespace gosyntax
