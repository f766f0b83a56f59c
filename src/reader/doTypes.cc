#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "diag.h"
#include "dump_task.h"
#include "flags.h"
#include "gosyntax/arena.h"
#include "gosyntax/dump.h"
#include "gosyntax/errors.h"
#include "gosyntax/parser.h"
#include "gosyntax/position.h"
#include "gosyntax/quote.h"
#include "gosyntax/source.h"
#include "gosyntax/walk.h"
#include "phases.h"
#include "reader/reader.h"
#include "registry.h"

using namespace gosyntax;

namespace {

/// Opens /tmp/ast for the dump without truncating it: the dump overwrites
/// the previous one in place and then cuts the file to its own length,
/// which spares the kernel freeing the old pages only to allocate new ones.
int openDump() {
  // O_NOFOLLOW: a link planted at this fixed, shared path must not make us
  // write to whatever it points to.
  return open("/tmp/ast", O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
}

/// Writes the dump and cuts the file where it ends (where writing stopped,
/// when a write failed), so that nothing of an earlier dump remains.
void writeDump(int fd, const FileSet& fset, const File* file) {
  dump_tree(fd, fset, file);  // a failed write only shortens the dump
  off_t end = lseek(fd, 0, SEEK_CUR);
  if (end >= 0 && ftruncate(fd, end) != 0) {
    // Not a regular file: there is nothing after the dump to cut.
  }
}

/// The declaring file's tree. A small one lives until the process ends, as
/// the dump may still be reading it while the scan runs; a large one goes
/// once its dump is complete, before the scan adds its own memory.
struct Declaring {
  std::optional<Arena> source{std::in_place};
  Arena arena;
  FileSet fset;
};

}  // namespace

void doTypes() {
  // A large declaring file is parsed with copies of its texts, one per
  // distinct text, and its source is given back before resolution and the
  // dump add their memory: the source is a fifth of the whole. Below that
  // size the lookups would cost more time than the memory is worth.
  constexpr size_t kCopyTextsFrom = size_t{8} << 20;
  auto* d = new Declaring;
  std::string_view src;
  std::string err;
  if (!read_file(def, *d->source, &src, &err)) FATAL(err);
  bool large = src.size() >= kCopyTextsFrom;
  ErrorList errors;
  File* file = parse_file(d->fset, def, src, SkipObjectResolution | (large ? CopyTexts : 0u), d->arena, errors);
  if (large) d->source.reset();
  file = resolve_parsed(d->fset, file, d->arena, errors);
  if (!errors.empty()) FATAL(errors.text());

  int fd = openDump();
  if (fd < 0) FATAL("open /tmp/ast: " + errno_text(errno));
  startDump([fd, d, file] { writeDump(fd, d->fset, file); });

  findModule(file->Name->Name);
  // The walk only reads the tree, which the dump reads too.
  walk_with(file, inter);
  // Stubs for a type that is not there would not compile.
  if (!typeMet) FATAL(quote(def) + ": no type " + typ);
  sortTypes();
  if (large) {
    awaitDump();
    delete d;
  }
}

void sortTypes() {
  std::stable_sort(types.begin(), types.end(),
                   [](const Function* a, const Function* b) { return a->Name < b->Name; });
}
