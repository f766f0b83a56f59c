// The Go files of package directories, read from the file system at most
// once per process: deciding that a directory holds a package and searching
// that package's files share one listing of the directory and one read of
// each file that a build compiles. Files are opened through the listed
// directory, so a run sees one directory even if its path changes meanwhile.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gobuild {

/// An entry of a directory whose name ends in ".go".
struct GoEntry {
  enum Kind : uint8_t {
    Regular,
    Directory,
    Other,     ///< a FIFO, socket or device
    Dangling,  ///< a link that leads nowhere, or an entry that cannot be examined
  };
  std::string name;
  Kind kind;  ///< what the name leads to, links followed
};

/// dir's entries named "*.go" (more than the suffix), sorted by name; null
/// when dir cannot be listed.
const std::vector<GoEntry>* goEntries(const std::string& dir);

/// What was read of a file.
struct GoText {
  bool ok = false;        ///< opened and read without error
  bool whole = false;     ///< text is all of the file, not only its start
  std::string_view text;
};

/// All of the regular file `name` of dir (listed before by goEntries), read
/// once; the text is kept as long as the process runs. A file larger than
/// gosyntax::kMaxFileSize gives only its first 64 KB (whole is false).
const GoText& goFileText(const std::string& dir, const std::string& name);

/// The start of the file `name` of dir (listed before by goEntries, as a
/// regular file), read into buf and not kept: as much of it as buf holds.
/// Whole is false: whether more follows is not asked.
GoText goFileStart(const std::string& dir, const std::string& name, std::span<char> buf);

}  // namespace gobuild
