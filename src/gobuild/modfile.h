// The go command's module files, parsed: go.mod, go.work, vendor/modules.txt
// and go.sum. Only what locating a package needs is kept.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace gobuild {

/// A module path and version; the version is empty where none is given
/// (the left side of `replace a => ...`, or a local directory on the right).
struct ModuleVersion {
  std::string path;
  std::string version;
};

/// One `replace old [v] => new [v]` line. A new path that begins with "./",
/// "../" or "/" is a directory (relative to the file's directory) and has no
/// version.
struct Replace {
  ModuleVersion old_module;
  ModuleVersion new_module;
};

/// Whether a replacement target is a local directory rather than a module.
bool isLocalReplacement(const ModuleVersion& m);

/// A go.mod or go.work file. go.mod gives module, go, require, exclude,
/// replace; go.work gives go, use, replace. Directives this code does not
/// use (retract, toolchain, godebug) are passed over.
struct ModFile {
  std::string module;               ///< the module path (go.mod)
  std::string go;                   ///< the go directive's version, "" without one
  std::vector<ModuleVersion> require;
  std::vector<ModuleVersion> exclude;
  std::vector<Replace> replace;
  std::vector<std::string> use;     ///< go.work's directories, as written
};

/// Parses a go.mod or go.work text: lines of space-separated fields, `//`
/// comments, quoted ("..." or `...`) fields, and blocks `verb ( ... )`
/// holding one argument list a line. False with *err on a malformed text
/// (an unknown or misplaced verb, wrong argument counts, an unclosed block
/// or quote).
bool parseModFile(std::string_view text, ModFile* out, std::string* err);

/// Whether a go version ("1.14", "1.21.0", "1.22rc1") is at least
/// major.minor. An empty version counts as 1.11, as the go command takes a
/// go.mod without a go directive.
bool goAtLeast(std::string_view version, int major, int minor);

/// vendor/modules.txt: one entry per `# path version [=> new [version]]`
/// line, with whether a `## explicit` line follows it.
struct VendoredModule {
  ModuleVersion module;
  std::string replacement;  ///< the text after "=>", fields joined by one space
  bool explicit_ = false;
};
std::vector<VendoredModule> parseModulesTxt(std::string_view text);

/// go.sum: its lines "path version hash", kept as those three fields joined by
/// single spaces. A malformed line (other than three fields) makes the whole
/// file unusable, as for the go command: false.
bool parseGoSum(std::string_view text, std::set<std::string>* lines);

/// Compares two semantic versions (vMAJOR[.MINOR[.PATCH]][-pre][+build]):
/// negative, zero or positive. Pre-releases are compared as text; invalid
/// versions sort before valid ones.
int compareVersions(std::string_view a, std::string_view b);

/// A module path or version as it is spelled in the module cache: each
/// upper-case ASCII letter as '!' and its lower case.
std::string escapeModulePath(std::string_view path);

}  // namespace gobuild
