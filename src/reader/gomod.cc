// How the generated file names the declaring file's package: found from the
// go.mod of the module that holds the declaring file.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "diag.h"
#include "flags.h"
#include "gosyntax/quote.h"
#include "gosyntax/source.h"
#include "gosyntax/unicode.h"
#include "reader/reader.h"
#include "registry.h"

using namespace gosyntax;

namespace {

std::string parent(const std::string& dir) {
  size_t slash = dir.rfind('/');
  return slash == 0 ? "/" : dir.substr(0, slash);
}

}  // namespace

std::string modulePath(std::string_view gomod) {
  while (!gomod.empty()) {
    size_t nl = gomod.find('\n');
    std::string_view line = gomod.substr(0, nl);
    gomod.remove_prefix(nl == std::string_view::npos ? gomod.size() : nl + 1);
    line = line.substr(0, line.find("//"));
    std::vector<std::string_view> f = fields(line);
    if (f.size() != 2 || f[0] != "module") continue;
    std::string_view path = f[1];
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    return std::string(path);
  }
  return "";
}

bool wellFormedModulePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  for (char c : path) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              std::string_view("-._~+/").find(c) != std::string_view::npos;
    if (!ok) return false;
  }
  for (size_t start = 0; start <= path.size();) {
    size_t slash = std::min(path.find('/', start), path.size());
    std::string_view elem = path.substr(start, slash - start);
    if (elem.empty() || elem == "." || elem == "..") return false;
    start = slash + 1;
  }
  return true;
}

std::string workingDirectory() {
  // The shell's name for it when that is one, as the go command does: a
  // directory reached through a link keeps the path the user sees.
  const char* pwd = getenv("PWD");
  if (pwd != nullptr && pwd[0] == '/' && same_file(pwd, ".")) return pwd;
  char* cwd = getcwd(nullptr, 0);
  if (cwd == nullptr) FATAL("getwd: " + errno_text(errno));
  std::string dir = cwd;
  free(cwd);
  return dir;
}

std::string absolutePath(const std::string& path) {
  return clean_path(!path.empty() && path.front() == '/' ? path : workingDirectory() + "/" + path);
}

void findModule(std::string_view package) {
  std::string abs = absolutePath(def);
  const std::string declDir = parent(abs);
  for (std::string dir = declDir;; dir = parent(dir)) {
    std::string gomod = dir == "/" ? "/go.mod" : dir + "/go.mod";
    struct stat st;
    if (stat(gomod.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      std::string text, err;
      if (!read_file(gomod, &text, &err)) FATAL(err);
      std::string module = modulePath(text);
      if (module.empty()) FATAL(quote(gomod) + ": no module directive");
      if (!wellFormedModulePath(module)) FATAL(quote(gomod) + ": malformed module path " + quote(module));
      importPath = module;
      if (declDir != dir) {
        std::string_view rel = std::string_view(declDir).substr(dir == "/" ? 1 : dir.size() + 1);
        // A vendored package is imported by its own path, which Go requires.
        if (rel.starts_with("vendor/")) {
          importPath = rel.substr(7);
        } else if (module == "std") {
          // Go's own source tree: the standard library's packages are
          // imported by their directory alone.
          importPath = rel;
        } else {
          importPath += '/';
          importPath += rel;
        }
      }
      ownQualifier = package;
      return;
    }
    if (dir == "/") break;
  }
  importPath = STUBSMITH_MODULE_PATH "/internal/lsp/protocol";
  ownQualifier = "protocol";
}
