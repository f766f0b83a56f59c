#include <fcntl.h>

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

void doTypes() {
  std::string err;
  Arena arena;
  std::string_view src;
  if (!read_file(def, arena, &src, &err)) FATAL(err);
  FileSet fset;
  ErrorList errors;
  File* file = parse_file(fset, def, src, 0, arena, errors);
  if (!errors.empty()) FATAL(errors.text());

  // O_NOFOLLOW: a link planted at this fixed, shared path must not make us
  // truncate whatever it points to.
  int fd = open("/tmp/ast", O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) FATAL("open /tmp/ast: " + errno_text(errno));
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
