// A stand-in: the standard library and the main module only.
#include "gobuild/locate.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "gosyntax/source.h"

namespace gobuild {

namespace {

bool isDir(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

const std::string& goroot() {
  static const std::string root = [] {
    const char* env = getenv("GOROOT");
    if (env != nullptr && env[0] != '\0') return std::string(env);
    const char* path = getenv("PATH");
    std::string_view p = path ? path : "";
    while (!p.empty()) {
      size_t colon = p.find(':');
      std::string d(p.substr(0, colon));
      p.remove_prefix(colon == std::string_view::npos ? p.size() : colon + 1);
      std::string go = (d.empty() ? "." : d) + "/go";
      char buf[PATH_MAX];
      if (access(go.c_str(), X_OK) == 0 && realpath(go.c_str(), buf) != nullptr) {
        std::string r = buf;
        r = r.substr(0, r.rfind('/'));
        return r.substr(0, r.rfind('/'));
      }
    }
    return std::string();
  }();
  return root;
}

std::string findPackage(std::string_view path, const std::string& dir) {
  const std::string& root = goroot();
  bool dotted = path.substr(0, path.find('/')).find('.') != std::string_view::npos;
  if (!dotted) {
    std::string d = root + "/src/" + std::string(path);
    return !root.empty() && isDir(d) ? d : "";
  }
  if (!root.empty() && dir.starts_with(root + "/src/")) {
    std::string d = root + "/src/vendor/" + std::string(path);
    return isDir(d) ? d : "";
  }
  for (std::string d = dir;; d = d.substr(0, std::max<size_t>(1, d.rfind('/')))) {
    std::string gomod = d == "/" ? "/go.mod" : d + "/go.mod";
    std::string text, err;
    struct stat st;
    if (stat(gomod.c_str(), &st) == 0 && S_ISREG(st.st_mode) && gosyntax::read_file(gomod, &text, &err)) {
      size_t at = text.find("module ");
      if (at == std::string::npos) return "";
      std::string mod = text.substr(at + 7, text.find('\n', at) - at - 7);
      if (path == mod) return d;
      if (path.starts_with(mod + "/")) {
        std::string p = d + std::string(path.substr(mod.size()));
        return isDir(p) ? p : "";
      }
      return "";
    }
    if (d == "/") return "";
  }
}

std::string dirImportPath(const std::string&) { return ""; }

bool mayImport(std::string_view, std::string_view) { return true; }

}  // namespace gobuild
