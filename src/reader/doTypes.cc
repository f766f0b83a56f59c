#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
#include "gosyntax/walk.h"
#include "phases.h"
#include "reader/reader.h"
#include "registry.h"

using namespace gosyntax;

namespace {

/// Opens /tmp/ast, emptied, for the dump. The path is shared by every user of
/// the machine: nothing but a regular file of our own is changed there. A
/// link would make us truncate what it points to, a FIFO would block the run
/// and hand the dump to its reader, another user's file would receive it.
/// The checks look at the opened file itself, so that nothing can be swapped
/// in between check and truncation.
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
  if (ftruncate(fd, 0) != 0) FATAL(std::string("open ") + path + ": " + errno_text(errno));
  return fd;
}

}  // namespace

void doTypes() {
  std::string err;
  Arena arena;
  std::string_view src;
  if (!read_file(def, arena, &src, &err)) FATAL(err);
  FileSet fset;
  ErrorList errors;
  File* file = parse_file(fset, def, src, 0, arena, errors);
  if (!errors.empty()) FATAL(errors.text());

  int fd = open_dump();
  dump_tree(fd, fset, file);  // a failed write only shortens the dump

  findModule(file->Name->Name);
  walk_with(file, inter);
  // Stubs for a type that is not there would not compile.
  if (!typeMet) FATAL(quote(def) + ": no type " + typ);
  sortTypes();
}

void sortTypes() {
  std::stable_sort(types.begin(), types.end(),
                   [](const Function* a, const Function* b) { return a->Name < b->Name; });
}
