#include "gobuild/locate.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "gobuild/modfile.h"
#include "gobuild/pkgdir.h"
#include "gobuild/buildtags.h"
#include "gosyntax/source.h"
#include "gosyntax/unicode.h"

namespace gobuild {
namespace {

using gosyntax::clean_path;

std::string env(const char* name) {
  const char* v = getenv(name);
  return v == nullptr ? std::string() : std::string(v);
}

// The directory the go command is taken to run in: a relative path to its
// settings file is found from there.
std::string runDir;

/// The settings that `go env -w` writes, by name: the file $GOENV names
/// ("off": none), else $XDG_CONFIG_HOME/go/env, else $HOME/.config/go/env;
/// lines NAME=VALUE, taken as written, the last of a name counting. Each
/// file is read once.
const std::map<std::string, std::string>& settingsFile() {
  static const std::map<std::string, std::string> none;
  static std::map<std::string, std::map<std::string, std::string>> files;
  std::string path = env("GOENV");
  if (path == "off") return none;
  if (path.empty()) {
    const std::string xdg = env("XDG_CONFIG_HOME"), home = env("HOME");
    if (!xdg.empty()) {
      path = xdg + "/go/env";
    } else if (!home.empty()) {
      path = home + "/.config/go/env";
    } else {
      return none;
    }
  }
  if (path[0] != '/') path = (runDir.empty() ? std::string(".") : runDir) + "/" + path;
  auto [it, added] = files.try_emplace(path);
  std::string text, err;
  if (added && gosyntax::read_file(path, &text, &err, true)) {
    for (std::string_view rest = text; !rest.empty();) {
      size_t nl = rest.find('\n');
      std::string_view line = rest.substr(0, nl);
      rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
      size_t eq = line.find('=');
      if (eq != std::string_view::npos && eq > 0) it->second[std::string(line.substr(0, eq))] = line.substr(eq + 1);
    }
  }
  return it->second;
}

/// A setting of the go command: the environment's, or where that leaves it
/// empty, its settings file's.
std::string goEnv(const char* name) {
  std::string v = env(name);
  if (!v.empty()) return v;
  const auto& file = settingsFile();
  auto it = file.find(name);
  return it == file.end() ? std::string() : it->second;
}

bool isDir(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string parentDir(const std::string& dir) {
  size_t slash = dir.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : dir.substr(0, slash);
}

std::string join(const std::string& dir, std::string_view rel) {
  if (rel.empty()) return dir;
  return dir == "/" ? "/" + std::string(rel) : dir + "/" + std::string(rel);
}

/// Whether path is prefix or lies below it, element-wise.
bool underPath(std::string_view path, std::string_view prefix) {
  return path.starts_with(prefix) && (path.size() == prefix.size() || path[prefix.size()] == '/');
}

// ---- Files read once per process ----

/// A file's text, read on first use; null when it cannot be read.
const std::string* readOnce(const std::string& path) {
  static std::map<std::string, std::optional<std::string>> files;
  auto it = files.find(path);
  if (it == files.end()) {
    std::string text, err;
    std::optional<std::string> got;
    if (gosyntax::read_file(path, &text, &err, true)) got = std::move(text);
    it = files.emplace(path, std::move(got)).first;
  }
  return it->second ? &*it->second : nullptr;
}

/// A go.mod or go.work file, parsed once; null when missing or malformed.
const ModFile* modFile(const std::string& path) {
  static std::map<std::string, std::unique_ptr<ModFile>> parsed;
  auto it = parsed.find(path);
  if (it == parsed.end()) {
    std::unique_ptr<ModFile> mf;
    if (const std::string* text = readOnce(path)) {
      mf = std::make_unique<ModFile>();
      std::string err;
      if (!parseModFile(*text, mf.get(), &err)) mf.reset();
    }
    it = parsed.emplace(path, std::move(mf)).first;
  }
  return it->second.get();
}

/// The lines of a go.sum file; none when it is missing or malformed.
void addGoSum(const std::string& path, std::set<std::string>* sums) {
  static std::map<std::string, std::set<std::string>> parsed;
  auto it = parsed.find(path);
  if (it == parsed.end()) {
    std::set<std::string> lines;
    if (const std::string* text = readOnce(path)) parseGoSum(*text, &lines);
    it = parsed.emplace(path, std::move(lines)).first;
  }
  sums->insert(it->second.begin(), it->second.end());
}

// ---- The environment ----

std::vector<std::string> gopathList() {
  std::vector<std::string> out;
  std::string gp = goEnv("GOPATH");
  if (gp.empty()) {
    std::string home = env("HOME");
    if (home.empty()) return out;
    std::string def = clean_path(home + "/go");
    if (def != goRoot()) out.push_back(def);
    return out;
  }
  size_t start = 0;
  while (start <= gp.size()) {
    size_t colon = gp.find(':', start);
    std::string e = gp.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!e.empty() && e[0] == '/') out.push_back(clean_path(e));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return out;
}

std::string modCache() {
  std::string mc = goEnv("GOMODCACHE");
  if (!mc.empty()) return clean_path(mc);
  std::vector<std::string> gp = gopathList();
  return gp.empty() ? std::string() : gp[0] + "/pkg/mod";
}

/// The value of the last -mod= (or --mod=) field of $GOFLAGS.
std::string modFlag() {
  std::string flags = goEnv("GOFLAGS"), value;
  for (std::string_view f : gosyntax::fields(flags)) {
    if (f.starts_with("--")) f.remove_prefix(1);
    if (f.starts_with("-mod=")) value = std::string(f.substr(5));
  }
  return value;
}

/// The directory of the nearest go.mod from dir upward; empty without one.
/// A go.mod in the system's temporary directory itself is not used, and
/// ends the search.
std::string moduleRoot(const std::string& dir) {
  std::string tmp = env("TMPDIR");
  tmp = clean_path(tmp.empty() ? "/tmp" : tmp);
  for (std::string d = dir;; d = parentDir(d)) {
    if (isFile(join(d, "go.mod"))) return d == tmp ? std::string() : d;
    if (d == "/") return "";
  }
}

/// The go.work file in use for dir: $GOWORK unless "off" or "auto", else
/// the nearest from dir upward; empty without one.
std::string workFile(const std::string& dir) {
  std::string gw = goEnv("GOWORK");
  if (gw == "off") return "";
  if (!gw.empty() && gw != "auto") return clean_path(gw);
  for (std::string d = dir;; d = parentDir(d)) {
    if (isFile(join(d, "go.work"))) return join(d, "go.work");
    if (d == "/") return "";
  }
}

// ---- Module mode ----

struct MainModule {
  std::string path;
  std::string root;
};

/// A replacement with the directory its local paths are relative to.
struct Replacement {
  Replace r;
  std::string base;
};

/// What the go command loads before it looks for a package in module mode.
struct ModuleSet {
  bool ok = false;
  std::vector<MainModule> mains;
  std::map<std::string, std::string> require;  // module path -> version
  std::vector<Replacement> replace;             // the first that matches wins
  std::set<std::string> sums;                   // go.sum lines
  std::string vendor;                           // vendor directory in vendor mode
  std::string mod_flag;
  bool pruned = false;  // the main module's go is 1.17 or later
};

void addRequirements(const ModFile& mf, const std::string& root, ModuleSet* set) {
  for (const ModuleVersion& r : mf.require) {
    auto [it, added] = set->require.emplace(r.path, r.version);
    if (!added && compareVersions(r.version, it->second) > 0) it->second = r.version;
  }
  for (const Replace& r : mf.replace) set->replace.push_back({r, root});
  addGoSum(root + "/go.sum", &set->sums);
}

std::string replacementText(const ModuleVersion& m) {
  return m.version.empty() ? m.path : m.path + " " + m.version;
}

/// Whether vendor/modules.txt agrees with go.mod, as the go command
/// demands: every requirement marked explicit with its version, every
/// explicit entry required, replacements alike.
bool vendorConsistent(const ModFile& mf, const std::string& vendor) {
  const std::string* text = readOnce(vendor + "/modules.txt");
  std::vector<VendoredModule> listed = text ? parseModulesTxt(*text) : std::vector<VendoredModule>();
  for (const ModuleVersion& r : mf.require) {
    bool found = false;
    for (const VendoredModule& v : listed) {
      found = found || (v.explicit_ && v.module.path == r.path && v.module.version == r.version);
    }
    if (!found) return false;
  }
  for (const VendoredModule& v : listed) {
    if (v.explicit_) {
      bool required = false;
      for (const ModuleVersion& r : mf.require) {
        required = required || (r.path == v.module.path && r.version == v.module.version);
      }
      if (!required) return false;
    }
    const Replace* rep = nullptr;
    for (const Replace& r : mf.replace) {
      if (r.old_module.path == v.module.path &&
          (r.old_module.version.empty() || r.old_module.version == v.module.version) &&
          (rep == nullptr || rep->old_module.version.empty())) {
        rep = &r;
      }
    }
    if ((rep ? replacementText(rep->new_module) : std::string()) != v.replacement) return false;
  }
  return true;
}

/// The modules the go command loads for a run in dir; ok false where it
/// would stop on every package.
ModuleSet loadModules(const std::string& dir, const std::string& gomod_root) {
  ModuleSet set;
  set.mod_flag = modFlag();
  const std::string& flag = set.mod_flag;
  if (!flag.empty() && flag != "mod" && flag != "readonly" && flag != "vendor") return set;
  std::string work = workFile(dir);
  if (!work.empty()) {
    const ModFile* wf = modFile(work);
    if (wf == nullptr || (!flag.empty() && flag != "readonly")) return set;
    std::string base = parentDir(work);
    for (const Replace& r : wf->replace) set.replace.push_back({r, base});
    for (const std::string& use : wf->use) {
      std::string root = clean_path(use[0] == '/' ? use : base + "/" + use);
      const ModFile* mf = modFile(root + "/go.mod");
      if (mf == nullptr) return set;
      set.mains.push_back({mf->module, root});
      addRequirements(*mf, root, &set);
    }
    addGoSum(work + ".sum", &set.sums);
    set.pruned = goAtLeast(wf->go, 1, 17);
    set.ok = true;
    return set;
  }
  if (gomod_root.empty()) {  // module mode outside any module
    set.ok = true;
    return set;
  }
  const ModFile* mf = modFile(gomod_root + "/go.mod");
  if (mf == nullptr) return set;
  set.mains.push_back({mf->module, gomod_root});
  addRequirements(*mf, gomod_root, &set);
  set.pruned = goAtLeast(mf->go, 1, 17);
  std::string vendor = gomod_root + "/vendor";
  if (flag == "vendor" || (flag.empty() && goAtLeast(mf->go, 1, 14) && isDir(vendor))) {
    if (goAtLeast(mf->go, 1, 14) && !vendorConsistent(*mf, vendor)) return set;
    set.vendor = vendor;
  }
  set.ok = true;
  return set;
}

/// Whether a directory between root (excluded) and dir (included) holds a
/// go.mod: dir then belongs to another module.
bool inNestedModule(const std::string& root, const std::string& dir) {
  for (std::string d = dir; d.size() > root.size(); d = parentDir(d)) {
    if (isFile(d + "/go.mod")) return true;
  }
  return false;
}

/// The replacement that applies to module path@version, if any: one for
/// that version wins over one for every version.
const Replacement* replacementFor(const ModuleSet& set, const std::string& path, const std::string& version) {
  const Replacement* any = nullptr;
  for (const Replacement& r : set.replace) {
    if (r.r.old_module.path != path) continue;
    if (r.r.old_module.version == version) return &r;
    if (r.r.old_module.version.empty() && any == nullptr) any = &r;
  }
  return any;
}

/// Whether the go command takes module m from the cache: its download
/// (.mod, and the .ziphash written once its zip is extracted) is there,
/// and go.sum records the zip's hash and a go.mod hash, unless -mod=mod
/// lets the go command add them; a recorded hash that differs stops it.
bool cacheUsable(const ModuleSet& set, const std::string& cache, const ModuleVersion& m) {
  const std::string download =
      cache + "/cache/download/" + escapeModulePath(m.path) + "/@v/" + escapeModulePath(m.version);
  const std::string* ziphash = readOnce(download + ".ziphash");
  if (ziphash == nullptr || !isFile(download + ".mod")) return false;
  std::vector<std::string_view> hash = gosyntax::fields(*ziphash);
  if (hash.size() != 1) return false;
  const std::string zip_prefix = m.path + " " + m.version + " ";
  const std::string zip_line = zip_prefix + std::string(hash[0]);
  bool has_zip = false;
  for (auto it = set.sums.lower_bound(zip_prefix); it != set.sums.end() && it->starts_with(zip_prefix); ++it) {
    if (it->compare(zip_prefix.size(), 3, "h1:") != 0) continue;
    if (*it != zip_line) return false;
    has_zip = true;
  }
  if (set.mod_flag == "mod") return true;
  const std::string mod_prefix = m.path + " " + m.version + "/go.mod h1:";
  auto it = set.sums.lower_bound(mod_prefix);
  return has_zip && it != set.sums.end() && it->starts_with(mod_prefix);
}

/// Without graph pruning (go before 1.17) the go command reads the go.mod
/// of every requirement, and needs their go.mod hashes in go.sum.
bool requirementsSummed(const ModuleSet& set) {
  if (set.pruned || set.mod_flag == "mod") return true;
  for (const auto& [path, version] : set.require) {
    ModuleVersion m{path, version};
    if (const Replacement* r = replacementFor(set, path, version)) {
      if (isLocalReplacement(r->r.new_module)) continue;
      m = r->r.new_module;
    }
    const std::string prefix = m.path + " " + m.version + "/go.mod h1:";
    auto it = set.sums.lower_bound(prefix);
    if (it == set.sums.end() || !it->starts_with(prefix)) return false;
  }
  return true;
}

struct Candidate {
  std::string dir;
  ModuleVersion module;  // empty path for a directory not in the cache
};

std::string inModules(std::string_view path, const ModuleSet& set, const BuildContext& ctx) {
  std::vector<Candidate> found;
  for (const MainModule& m : set.mains) {
    if (m.path == "std" || !underPath(path, m.path)) continue;
    std::string d = m.root + std::string(path.substr(m.path.size()));
    if (isDir(d) && !inNestedModule(m.root, d) && hasGoFiles(d)) found.push_back({d, {}});
  }
  if (found.empty() && !set.vendor.empty()) {
    std::string d = join(set.vendor, path);
    return isPackageDir(ctx, d) ? d : "";
  }
  if (found.empty()) {
    const std::string cache = modCache();
    for (const auto& [mpath, version] : set.require) {
      if (!underPath(path, mpath)) continue;
      std::string rest(path.substr(mpath.size()));
      const Replacement* r = replacementFor(set, mpath, version);
      if (r != nullptr && isLocalReplacement(r->r.new_module)) {
        const std::string& np = r->r.new_module.path;
        std::string root = clean_path(np[0] == '/' ? np : r->base + "/" + np);
        if (!isFile(root + "/go.mod")) return "";
        std::string d = root + rest;
        if (isDir(d) && !inNestedModule(root, d) && hasGoFiles(d)) found.push_back({d, {}});
        continue;
      }
      if (cache.empty()) continue;
      ModuleVersion m = r ? r->r.new_module : ModuleVersion{mpath, version};
      std::string d = cache + "/" + escapeModulePath(m.path) + "@" + escapeModulePath(m.version) + rest;
      if (isDir(d) && hasGoFiles(d)) found.push_back({d, m});
    }
  }
  if (found.size() != 1) return "";  // none, or ambiguous
  const Candidate& c = found[0];
  if (!c.module.path.empty() && (!cacheUsable(set, modCache(), c.module) || !requirementsSummed(set))) return "";
  return isPackageDir(ctx, c.dir) ? c.dir : "";
}

/// Whether path is one that the go command takes for an import path rather
/// than a pattern or a directory.
bool validImportPath(std::string_view path) {
  if (path.empty() || path == "std" || path == "cmd" || path == "all") return false;
  if (path.find("...") != std::string_view::npos) return false;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    std::string_view elem = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (elem.empty() || elem == "." || elem == "..") return false;
    for (char c : elem) {
      if (c == '\\' || c == '\0' || static_cast<unsigned char>(c) <= ' ') return false;
    }
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

/// Whether an import path is in the standard library's form: no dot in its
/// first element.
bool standardForm(std::string_view path) {
  return path.substr(0, path.find('/')).find('.') == std::string_view::npos;
}

}  // namespace

std::string goRoot() {
  std::string root = goEnv("GOROOT");
  if (!root.empty()) return clean_path(root);
  static std::map<std::string, std::string> by_path;  // $PATH -> GOROOT
  std::string path = env("PATH");
  auto it = by_path.find(path);
  if (it != by_path.end()) return it->second;
  std::string found;
  size_t start = 0;
  while (start <= path.size() && found.empty()) {
    size_t colon = path.find(':', start);
    std::string d = path.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    std::string exe = (d.empty() ? "." : d) + "/go";
    char real[PATH_MAX];
    if (isFile(exe) && access(exe.c_str(), X_OK) == 0 && realpath(exe.c_str(), real) != nullptr) {
      found = parentDir(parentDir(real));
    }
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  by_path.emplace(path, found);
  return found;
}

/// Whether the go command can locate its build cache, without which it
/// finds nothing at all: GOCACHE absolute (not "off"), or unset with
/// XDG_CACHE_HOME or HOME to put it under.
bool buildCacheLocated() {
  const std::string cache = goEnv("GOCACHE");
  if (!cache.empty()) return cache != "off" && cache[0] == '/';
  return !env("XDG_CACHE_HOME").empty() || !env("HOME").empty();
}

BuildContext goBuildContext() {
  const std::string goos = goEnv("GOOS"), goarch = goEnv("GOARCH"), cgo = goEnv("CGO_ENABLED"),
                    flags = goEnv("GOFLAGS");
  return build_context(goos.c_str(), goarch.c_str(), cgo.c_str(), flags.c_str());
}

std::string findPackage(std::string_view path, const std::string& dir) {
  runDir = dir;
  if (!validImportPath(path) || !buildCacheLocated()) return "";
  const std::string mode = goEnv("GO111MODULE");
  if (mode != "" && mode != "on" && mode != "off" && mode != "auto") return "";
  const BuildContext ctx = goBuildContext();
  const std::string root = goRoot();
  std::string gomod = mode == "off" ? "" : moduleRoot(dir);
  if (mode == "off" || (mode == "auto" && gomod.empty())) {
    // GOPATH mode: the first of GOROOT and the GOPATH elements that has
    // the directory decides.
    std::vector<std::string> roots;
    if (!root.empty()) roots.push_back(root);
    for (const std::string& gp : gopathList()) roots.push_back(gp);
    for (const std::string& r : roots) {
      std::string d = join(r + "/src", path);
      if (isDir(d)) return isPackageDir(ctx, d) ? d : "";
    }
    return "";
  }
  ModuleSet set = loadModules(dir, gomod);
  if (!set.ok) return "";
  if (!root.empty() && standardForm(path)) {
    std::string d = join(root + "/src", path);
    if (isPackageDir(ctx, d)) return d;
  }
  return inModules(path, set, ctx);
}

std::string dirImportPath(const std::string& dir) {
  runDir = dir;
  std::string root = moduleRoot(dir);
  if (!root.empty()) {
    const ModFile* mf = modFile(root + "/go.mod");
    if (mf == nullptr || mf->module.empty()) return "";
    std::string rel = dir.size() > root.size() ? dir.substr(root == "/" ? 1 : root.size() + 1) : "";
    if (mf->module == "std") return rel;
    return rel.empty() ? mf->module : mf->module + "/" + rel;
  }
  for (const std::string& gp : gopathList()) {
    std::string src = gp + "/src/";
    if (dir.starts_with(src) && dir.size() > src.size()) return dir.substr(src.size());
  }
  return "";
}

bool mayImport(std::string_view importer, std::string_view path) {
  if (importer.empty()) return true;
  // The last element "internal" of path.
  size_t at = std::string_view::npos;
  for (size_t i = path.size(); i-- > 0;) {
    if (path.compare(i, 8, "internal") == 0 && (i == 0 || path[i - 1] == '/') &&
        (i + 8 == path.size() || path[i + 8] == '/')) {
      at = i;
      break;
    }
  }
  if (at == std::string_view::npos) return true;
  if (at == 0) {
    std::string root = goRoot();
    return standardForm(importer) && !root.empty() &&
           isDir(root + "/src/" + std::string(importer.substr(0, importer.find('/'))));
  }
  return underPath(importer, path.substr(0, at - 1));
}

}  // namespace gobuild
