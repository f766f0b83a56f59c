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
#include "reader/dumpfile.h"
#include "reader/reader.h"
#include "registry.h"

using namespace gosyntax;

namespace {

/// The declaring file's tree. It lives until the process ends: releasing it
/// earlier would only cost time, and the scan adds little memory.
struct Declaring {
  std::optional<Arena> source{std::in_place};
  Arena arena;
  FileSet fset;
};

// The declaring file's tree, held here while it lives so that leak checkers
// see it reachable; volatile, since nothing reads it and the store must stay.
Declaring* volatile declaringTree = nullptr;

}  // namespace

void doTypes() {
  // A large declaring file is parsed with copies of its texts, one per
  // distinct text, and its source is given back before resolution and the
  // dump add their memory: the source is a fifth of the whole. Below that
  // size the lookups would cost more time than the memory is worth.
  constexpr size_t kCopyTextsFrom = size_t{8} << 20;
  auto* d = new Declaring;
  declaringTree = d;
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
