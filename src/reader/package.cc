// The declaring package beyond the declaring file: the other files of its
// directory that are compiled with it.
#include <sys/stat.h>

#include <deque>
#include <string>
#include <vector>

#include "flags.h"
#include "gosyntax/arena.h"
#include "gosyntax/buildtags.h"
#include "gosyntax/errors.h"
#include "gosyntax/parsedir.h"
#include "gosyntax/parser.h"
#include "gosyntax/source.h"
#include "reader/reader.h"

using namespace gosyntax;

namespace {

// The trees of the other files; they live until the process ends.
struct OtherFiles {
  FileSet fset;
  Arena arena;
  std::deque<std::string> sources;
};

}  // namespace

std::vector<File*> otherFilesOfPackage(std::string_view package) {
  static auto* owner = new OtherFiles;
  std::string dir = def;
  size_t slash = dir.rfind('/');
  dir = slash == std::string::npos ? "." : dir.substr(0, slash == 0 ? 1 : slash);
  struct stat self;
  bool have_self = stat(def.c_str(), &self) == 0;
  std::vector<File*> files;
  std::vector<std::string> names;
  std::string err;
  if (!dir_names(dir, &names, &err)) return {};
  for (const std::string& name : names) {
    if (!name.ends_with(".go")) continue;
    std::string path = dir + "/" + name;
    struct stat st;
    // Only regular files: a FIFO would block, and nothing here may stop the run.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (have_self && st.st_dev == self.st_dev && st.st_ino == self.st_ino) continue;
    std::string& src = owner->sources.emplace_back();
    if (!read_file(path, &src, &err, true)) continue;
    // The same choice as the scan's: go build's name rules and constraints.
    if (!compiled_source(target, name, src)) continue;
    ErrorList errors;
    File* f = parse_file(owner->fset, path, src, SkipObjectResolution, owner->arena, errors);
    if (!errors.empty() || f == nullptr || f->Name == nullptr || f->Name->Name != package) continue;
    files.push_back(f);
  }
  return files;
}
