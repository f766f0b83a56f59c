// parsecheck [-all] [-comments] [-z] FILE...: parses each file and prints, one
// line per file, "ok" or the error text ("-all": every error, one per line;
// "-z": each file's result ends with a NUL byte instead of a newline).
// A development aid for comparing error recovery with the Go toolchain.
#include <cstdio>
#include <string>
#include <vector>

#include "gosyntax/parser.h"
#include "gosyntax/source.h"
#include "gosyntax/stack.h"

using namespace gosyntax;

int main(int argc, char** argv) {
  bool all = false;
  char end = '\n';
  unsigned mode = 0;
  std::vector<std::string> files;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "-all") {
      all = true;
    } else if (a == "-z") {
      end = '\0';
    } else if (a == "-comments") {
      mode |= ParseComments;
    } else {
      files.push_back(a);
    }
  }
  std::string out;
  run_with_large_stack([&] {
    for (const std::string& path : files) {
      std::string src, err;
      if (!read_file(path, &src, &err)) {
        out += err;
        out += end;
        continue;
      }
      FileSet fset;
      Arena arena;
      ErrorList errors;
      parse_file(fset, path, src, mode, arena, errors);
      if (errors.empty()) {
        out += "ok";
        out += end;
      } else if (all) {
        for (size_t k = 0; k < errors.list.size(); k++) {
          if (k > 0) out += "\n";
          out += errors.list[k].str();
        }
        out += end;
      } else {
        out += errors.text();
        out += end;
      }
    }
  });
  fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
