// Test tool: parses a Go file (with resolution) and writes its syntax-tree
// dump to standard output, or the error list to standard error with exit
// status 1, like the reference tool's "dump" command.
//
//   dumpcheck FILE.go
#include <cstdio>
#include <string>

#include "gosyntax/arena.h"
#include "gosyntax/dump.h"
#include "gosyntax/errors.h"
#include "gosyntax/parser.h"
#include "gosyntax/position.h"
#include "gosyntax/source.h"
#include "gosyntax/stack.h"

int main(int argc, char** argv) {
  using namespace gosyntax;
  if (argc != 2) {
    std::fprintf(stderr, "usage: dumpcheck FILE.go\n");
    return 2;
  }
  std::string src, err;
  if (!read_file(argv[1], &src, &err)) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 1;
  }
  int rc = 0;
  run_with_large_stack([&] {
    FileSet fset;
    Arena arena;
    ErrorList errors;
    File* f = parse_file(fset, argv[1], src, 0, arena, errors);
    if (!errors.empty() || f == nullptr) {
      std::fprintf(stderr, "%s\n", errors.text().c_str());
      rc = 1;
      return;
    }
    rc = dump_tree(1, fset, f) == 0 ? 0 : 1;
  });
  return rc;
}
