#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "diag.h"
#include "flags.h"
#include "gosyntax/arena.h"
#include "gosyntax/dump.h"
#include "gosyntax/errors.h"
#include "gosyntax/parser.h"
#include "gosyntax/position.h"
#include "gosyntax/quote.h"
#include "gosyntax/source.h"
#include "phases.h"
#include "reader/reader.h"
#include "registry.h"

using namespace gosyntax;

namespace {

/// Opens /tmp/ast for the dump. The path is shared by every user of
/// the machine: nothing but a regular file of our own is changed there. A
/// link would make us write to what it points to, a FIFO would block the run
/// and hand the dump to its reader, another user's file would receive it.
/// The checks look at the opened file itself, so that nothing can be swapped
/// in between check and writing. The file is not emptied here: the dump
/// overwrites the previous one in place and then cuts the file to its own
/// length, which spares the kernel freeing the old pages only to allocate
/// new ones.
int open_dump() {
  const char* path = "/tmp/ast";
  // O_NONBLOCK: opening a FIFO or a device must not wait.
  const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd;
  do {
    // Without O_CREAT first: where protected_regular is set, creating over
    // another user's file in /tmp would fail with a less telling reason.
    fd = open(path, flags);
    if (fd < 0 && errno == ENOENT) fd = open(path, flags | O_CREAT | O_EXCL, 0666);
  } while (fd < 0 && errno == EEXIST);
  if (fd < 0) FATAL(std::string("open ") + path + ": " + errno_text(errno));
  struct stat st;
  if (fstat(fd, &st) != 0) FATAL(std::string("open ") + path + ": " + errno_text(errno));
  if (!S_ISREG(st.st_mode)) FATAL(std::string("open ") + path + ": not a regular file");
  if (st.st_uid != geteuid()) FATAL(std::string("open ") + path + ": owned by another user");
  return fd;
}

/// Writes the dump and cuts the file where it ends (where writing stopped,
/// when a write failed), so that nothing of an earlier dump remains.
void writeDump(int fd, const FileSet& fset, const File* file) {
  // The tree is dumped once.
  dump_tree(fd, fset, file, Marks::Leave);  // a failed write only shortens the dump
  off_t end = lseek(fd, 0, SEEK_CUR);
  if (end < 0) return;
  // A file that already ends there (the same dump as last time, most often)
  // is left as it is: cutting a file at its own length is no change, but
  // ext4 still walks the file's blocks for it, some milliseconds for a
  // large dump.
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size == end) return;
  if (ftruncate(fd, end) != 0) {
    // Like a failed write of the dump, not reported.
  }
}

/// The declaring file's tree. It lives until the process ends: releasing it
/// earlier would only cost time, and the scan adds little memory.
struct Declaring {
  std::optional<Arena> source{std::in_place};
  Arena arena;
  FileSet fset;
};

// The declaring file's tree, held here while it lives so that leak checkers
// see it reachable; volatile, since nothing reads it and the store must stay.
Declaring* volatile declaring = nullptr;

}  // namespace

void doTypes() {
  // A large declaring file is parsed with copies of its texts, one per
  // distinct text, and its source is given back before resolution and the
  // dump add their memory: the source is a fifth of the whole. Below that
  // size the lookups would cost more time than the memory is worth.
  constexpr size_t kCopyTextsFrom = size_t{8} << 20;
  auto* d = new Declaring;
  declaring = d;
  std::string_view src;
  std::string err;
  if (!read_file(def, *d->source, &src, &err)) FATAL(err);
  bool large = src.size() >= kCopyTextsFrom;
  ErrorList errors;
  File* file = parse_file(d->fset, def, src, SkipObjectResolution | (large ? CopyTexts : 0u), d->arena, errors);
  if (large) d->source.reset();
  file = resolve_parsed(d->fset, file, d->arena, errors);
  if (!errors.empty()) FATAL(errors.text());

  int fd = open_dump();
  writeDump(fd, d->fset, file);

  findModule(file->Name->Name);
  walkTypes(file);
  // Stubs for a type that is not there would not compile.
  if (!typeMet) FATAL(quote(def) + ": no type " + typ);
  sortTypes();
}

void sortTypes() {
  std::stable_sort(types.begin(), types.end(),
                   [](const Function* a, const Function* b) { return a->Name < b->Name; });
}
