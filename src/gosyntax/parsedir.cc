/*
 * Lists a directory and parses its Go files, grouping the trees by package name. dir_names gives
 * the sorted entry names. parse_dir runs lstat on each entry before any parsing, then reads and
 * parses each selected file in name order. The source text is kept in the table, and the file is
 * filed under the name its package clause gives. Any failure stops at once and leaves "op: reason"
 * or the error text in *err.
 */
#include "gosyntax/parsedir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "gosyntax/errors.h"
#include "gosyntax/parser.h"
#include "gosyntax/source.h"

namespace gosyntax {

namespace {

// Callers can return this directly: it always returns false after setting *err to "op: " and the
// text of e.
bool fail(std::string* err, std::string_view op, int e) {
  *err = op;
  *err += ": ";
  *err += errno_text(e);
  return false;
}

bool has_go_suffix(std::string_view name) {
  return name.size() >= 3 && name.substr(name.size() - 3) == ".go";
}

}  // namespace

bool dir_names(const std::string& dir, std::vector<std::string>* names, std::string* err) {
  // O_NONBLOCK: a FIFO named as the directory must not block the open.
  int fd = open(dir.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(err, "open " + dir, errno);
  // On success the DIR owns fd and closedir closes it; on failure fd is still open and must be
  // closed here. errno is saved first because close may change it.
  DIR* d = fdopendir(fd);
  if (d == nullptr) {
    int e = errno;
    close(fd);
    return fail(err, "fdopendir", e);
  }
  names->clear();
  for (;;) {
    // readdir returns null both at the end and on error, so errno is reset before each call to
    // tell the two cases apart.
    errno = 0;
    dirent* ent = readdir(d);
    if (ent == nullptr) {
      if (errno != 0) {
        int e = errno;
        closedir(d);
        return fail(err, "readdir", e);
      }
      break;
    }
    std::string_view name = ent->d_name;
    if (name == "." || name == "..") continue;
    names->emplace_back(name);
  }
  closedir(d);
  // std::string compares characters as unsigned char, so this sort gives ascending byte order.
  std::sort(names->begin(), names->end());
  return true;
}

bool parse_dir(FileSet& fset, const std::string& dir, unsigned mode, PackageTable* table,
               std::string* err, const EntryFilter& filter) {
  std::vector<std::string> names;
  if (!dir_names(dir, &names, err)) return false;

  // Every entry is examined before any file is parsed, as a listing with
  // file information would do it.
  std::vector<std::string> gofiles;  // their paths
  for (const std::string& name : names) {
    std::string path = dir + "/" + name;
    struct stat st;
    // An entry that vanished since the listing gives ENOENT and is skipped; any other lstat error
    // ends the call.
    if (lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) continue;
      return fail(err, "lstat " + path, errno);
    }
    // The filter is consulted only for names ending in ".go".
    if (has_go_suffix(name) && (!filter || filter(name, path))) gofiles.push_back(std::move(path));
  }

  for (const std::string& path : gofiles) {
    std::string filename = clean_path(path);
    // The deque keeps earlier strings in place as it grows, so texts referred to by earlier trees
    // stay valid. The string is added before the read, so it remains in the table even when the
    // read fails.
    std::string& src = table->sources.emplace_back();
    if (!read_file(filename, &src, err, /*regular_only=*/true)) return false;
    ErrorList errors;
    File* file = parse_file(fset, filename, src, mode, table->arena, errors);
    if (!errors.empty()) {
      *err = errors.text();
      return false;
    }
    // Files are appended in sorted-name order. The transparent std::less<> lets the string_view be
    // looked up without a copy; a string is made only for a new package.
    std::string_view pkg = file->Name->Name;
    auto it = table->packages.find(pkg);
    if (it == table->packages.end()) it = table->packages.emplace(std::string(pkg), std::vector<DirFile>{}).first;
    it->second.push_back(DirFile{std::move(filename), file});
  }
  return true;
}

}  // namespace gosyntax
