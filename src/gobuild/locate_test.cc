/*
 * Checks findPackage against the go command itself, and dirImportPath, goRoot and mayImport
 * against fixed answers. The main test builds many module, workspace, vendor and GOPATH layouts
 * under one temporary directory. It fills a private module cache through a go command run offline.
 * For each table row it resets the environment, applies the row's settings, then requires
 * findPackage to match both the row's expected directory and what `go list -find` prints there.
 * Helpers set process-wide environment variables, so setBaseEnv must run before any row or layout
 * step that starts the go command.
 */
#include "gobuild/locate.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gobuild/modfile.h"
#include "helpers.h"

namespace gobuild {
namespace {

using helpers::fs::path;
using helpers::spit;
namespace fs = helpers::fs;

// The shell's `command -v` exits 0 only when go is on $PATH; tests that start the go command skip
// without it.
bool haveGo() { return std::system("command -v go >/dev/null 2>&1") == 0; }

/// Runs a shell command in dir; its standard output when it exits 0, else
/// nullopt.
std::optional<std::string> run(const path& dir, const std::string& cmd) {
  // The cd runs in popen's shell, so this process's working directory is unchanged; standard error
  // is not captured, so callers redirect it themselves.
  FILE* p = popen(("cd '" + dir.string() + "' && " + cmd).c_str(), "r");
  if (p == nullptr) return std::nullopt;
  std::string out;
  char buf[4096];
  // Appends exactly n bytes per read, so output holding NUL bytes is kept whole; the loop ends
  // when fread returns 0.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  // Any nonzero wait status, including death by a signal, discards the output and yields nullopt.
  if (pclose(p) != 0) return std::nullopt;
  return out;
}

/// What the go command answers: `go list -find -f '{{.Dir}}' P` in dir.
std::string goListDir(const path& dir, const std::string& pkg) {
  // A failed go list, as when the package is not found, gives "", the same answer findPackage
  // gives for not found.
  std::optional<std::string> out = run(dir, "go list -find -f '{{.Dir}}' '" + pkg + "' 2>/dev/null");
  if (!out) return "";
  while (!out->empty() && out->back() == '\n') out->pop_back();
  return *out;
}

void write(const path& p, const std::string& text) {
  // Parents are created first, so layouts can name deep files without making their directories.
  fs::create_directories(p.parent_path());
  spit(p, text);
}

// Bitwise CRC-32 in the reflected form the zip format uses, one bit per inner step.
uint32_t crc32(const std::string& data) {
  uint32_t c = 0xffffffffu;
  for (unsigned char b : data) {
    c ^= b;
    // 0u - (c & 1u) is all ones when the low bit is 1 and zero otherwise, so the polynomial is
    // XORed in only for a set bit, with no branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  // The register starts all ones and is inverted at the end, as CRC-32 requires.
  return ~c;
}

/// A zip archive of the given files, stored without compression.
std::string zipOf(const std::vector<std::pair<std::string, std::string>>& files) {
  // out gathers each file's local header and data; central gathers the matching directory entries,
  // which go after all the data.
  std::string out, central;
  // Little-endian: u16(s, 20) appends bytes 0x14 then 0x00; u32 writes its low half first.
  auto u16 = [](std::string& s, uint32_t v) { s += char(v & 0xff); s += char((v >> 8) & 0xff); };
  auto u32 = [&](std::string& s, uint32_t v) { u16(s, v & 0xffff); u16(s, v >> 16); };
  for (const auto& [name, data] : files) {
    // The offset is taken before the local header is written, because the central entry must point
    // at that header.
    uint32_t offset = static_cast<uint32_t>(out.size()), crc = crc32(data);
    uint32_t size = static_cast<uint32_t>(data.size());
    // Local header: version 20, no flags, method 0 (stored), then time and date fields; stored
    // data makes compressed and uncompressed sizes equal.
    u32(out, 0x04034b50); u16(out, 20); u16(out, 0); u16(out, 0); u16(out, 0); u16(out, 0x21);
    u32(out, crc); u32(out, size); u32(out, size); u16(out, static_cast<uint32_t>(name.size())); u16(out, 0);
    out += name + data;
    // The central entry repeats the header's crc, sizes and name, adds zero comment, disk and
    // attribute fields, and ends with the local header's offset.
    u32(central, 0x02014b50); u16(central, 20); u16(central, 20); u16(central, 0); u16(central, 0);
    u16(central, 0); u16(central, 0x21); u32(central, crc); u32(central, size); u32(central, size);
    u16(central, static_cast<uint32_t>(name.size())); u16(central, 0); u16(central, 0); u16(central, 0);
    u16(central, 0); u32(central, 0); u32(central, offset);
    central += name;
  }
  // at is where the central directory begins, which the end record must give.
  uint32_t at = static_cast<uint32_t>(out.size()), n = static_cast<uint32_t>(files.size());
  out += central;
  // End record: disk numbers 0, the entry count twice (this disk and total), the directory's size
  // and offset, and an empty comment.
  u32(out, 0x06054b50); u16(out, 0); u16(out, 0); u16(out, n); u16(out, n);
  u32(out, static_cast<uint32_t>(central.size())); u32(out, at); u16(out, 0);
  return out;
}

/// Puts module mpath@version with one package pkg into the download cache
/// of cache as a proxy would leave it (.mod, .info, .zip).
void cacheModule(const path& cache, const std::string& mpath, const std::string& version, const std::string& pkg) {
  // The go directive 1.17 is written into both the .mod file and the zip's go.mod, so the two
  // copies hash alike.
  const std::string gomod = "module " + mpath + "\n\ngo 1.17\n";
  // The download cache is keyed by the escaped module path; the table expects dep.com/Up extracted
  // under dep.com/!up.
  const path dl = cache / "cache/download" / escapeModulePath(mpath) / "@v";
  write(dl / (version + ".mod"), gomod);
  write(dl / (version + ".info"), "{\"Version\":\"" + version + "\"}\n");
  // Every entry of a module zip sits under module@version/.
  const std::string prefix = mpath + "@" + version + "/";
  // rfind gives npos when pkg has no slash, and npos + 1 wraps to 0, so "pkg" stays "pkg" while
  // "x/pa" gives "pa".
  const std::string name = pkg.substr(pkg.rfind('/') + 1);
  write(dl / (version + ".zip"),
        zipOf({{prefix + "go.mod", gomod}, {prefix + pkg + "/" + name + ".go", "package " + name + "\n"}}));
}

/// The go.sum lines of text whose module is mpath.
std::string sumLines(const std::string& text, const std::string& mpath) {
  // Collects matching lines in their original order.
  std::string out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // The trailing space keeps "a.com/a" from matching lines of a module such as "a.com/ab".
    if (line.starts_with(mpath + " ")) out += line + "\n";
  }
  return out;
}

/// The test's environment: offline, every cache in the test's directory.
void setBaseEnv(const path& t) {
  // Rows may set these; each row starts from the process's own.
  static const std::map<std::string, std::optional<std::string>> homes = [] {
    // The values are read once, on the first call, before any row changes them; nullopt records a
    // variable that was unset so it is unset again.
    std::map<std::string, std::optional<std::string>> m;
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
      const char* value = getenv(v);
      m[v] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    return m;
  }();
  // Each call puts HOME and the XDG variables back, undoing rows that set them.
  for (const auto& [name, value] : homes) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
  // Removing these leaves every row to start from the go command's defaults.
  for (const char* v : {"GO111MODULE", "GOFLAGS", "GOWORK", "CGO_ENABLED", "GOROOT", "GOOS", "GOARCH"}) unsetenv(v);
  // Every path the go command writes is inside t, so runs share nothing with the user's own trees.
  setenv("GOPATH", (t / "gopath").c_str(), 1);
  setenv("GOMODCACHE", (t / "modcache").c_str(), 1);
  setenv("GOCACHE", (t / "gocache").c_str(), 1);
  // With no proxy and no checksum database the go command stays offline and reads modules only
  // from the cache filled below.
  setenv("GOPROXY", "off", 1);
  setenv("GOSUMDB", "off", 1);
  // Keeps the installed go from switching to another toolchain named by a go directive.
  setenv("GOTOOLCHAIN", "local", 1);
  setenv("GOENV", "off", 1);  // no settings of this machine's user
}

/// Makes every layout of the table below t.
void makeLayouts(const path& t) {
  // The same directory setBaseEnv gave as GOMODCACHE, so the go command finds these downloads
  // there.
  const path mc = t / "modcache";
  cacheModule(mc, "dep.com/Up", "v1.0.0", "pkg");
  cacheModule(mc, "a.com/a", "v1.0.0", "pa");
  cacheModule(mc, "tgt.com/t", "v1.0.0", "pt");
  // The go command extracts the modules and records their hashes.
  write(t / "scratch/go.mod",
        "module scratch\n\ngo 1.19\n\nrequire (\n\ta.com/a v1.0.0\n\tdep.com/Up v1.0.0\n\ttgt.com/t v1.0.0\n)\n");
  // With -mod=mod, go list may extract the modules and write scratch/go.sum; that file's hashes
  // are cut into every later go.sum.
  ASSERT_TRUE(run(t / "scratch", "GOFLAGS=-mod=mod go list -find a.com/a/pa dep.com/Up/pkg tgt.com/t/pt 2>&1"))
      << "go list -mod=mod failed";
  // A missing go.sum becomes "", which the next assertion reports.
  const std::string sums = helpers::slurp(t / "scratch/go.sum").value_or("");
  ASSERT_FALSE(sumLines(sums, "a.com/a").empty()) << sums;

  // GOPATH
  const path g = t / "gopath/src/g.com";
  write(g / "p/p.go", "package p\n");
  write(g / "empty/README", "");
  write(g / "tests/x_test.go", "package tests\n");
  write(g / "twopkg/a.go", "package a\n");
  write(g / "twopkg/b.go", "package b\n");
  // The ignore constraint excludes the only file, and the table expects nothing found.
  write(g / "ignored/i.go", "//go:build ignore\n\npackage i\n");
  // Files whose names begin with an underscore are not read, so this package has no Go files.
  write(g / "underscore/_u.go", "package u\n");
  write(g / "doc/d.go", "package documentation\n");
  // import "C" makes the file use cgo; the table expects it found only while CGO_ENABLED is not 0.
  write(g / "cgo/c.go", "package c\n\nimport \"C\"\n");
  std::string longHead = "package c\n\nimport \"fmt\"\n";  // import "C" far past the first bytes
  // 2000 import lines push the later import "C" far from the start of the file.
  for (int i = 0; i < 2000; ++i) longHead += "import _ \"fmt\" // " + std::to_string(i) + "\n";
  write(g / "longcgo/c.go", longHead + "import \"C\"\n");
  // The unterminated import string is a malformed head; the table expects not found.
  write(g / "badhead/x.go", "package x\nimport (\n\"a\n");
  // The explicit length of 11 keeps the NUL byte, which a plain C string would end at.
  write(g / "nul/x.go", std::string("package x\0\n", 11));
  // Only the body is broken; the table expects the package found, since the head parses.
  write(g / "body/x.go", "package x\n\nimport \"fmt\"\n\nfunc {{{\n");
  // Entries of every kind: a directory and a link with Go names, a link
  // that leads nowhere; a test whose malformed head goes on past the
  // first bytes read.
  write(g / "kinds/p.go", "package p\n");
  // A directory whose name ends in .go, next to a link and a real file.
  fs::create_directories(g / "kinds/d.go");
  // A relative link target is resolved from kinds/, so l.go leads to p.go.
  fs::create_symlink("p.go", g / "kinds/l.go");
  write(g / "dangle/p.go", "package p\n");
  // A link to a file that does not exist; the table expects the directory not found.
  fs::create_symlink("nowhere.go", g / "dangle/l.go");
  write(g / "longtest/p.go", "package p\n");
  std::string longTest = "package p\n\nimport \"fmt\"\n";
  for (int i = 0; i < 2000; ++i) longTest += "import _ \"fmt\" // " + std::to_string(i) + "\n";
  // The test file's malformed import comes after 2000 good lines; the table still expects not
  // found.
  write(g / "longtest/p_test.go", longTest + "import (\n\"a\n");
  // The go command's settings files (what `go env -w` writes).
  write(t / "goenv/off", "GO111MODULE=off\n");
  write(t / "goenv/modmod", "GOFLAGS=-mod=mod\n");
  // The table expects module mode here, so the second line's on holds: neither the spaced line nor
  // the # line sets the name.
  write(t / "goenv/last", "GO111MODULE=off\nGO111MODULE=on\n GO111MODULE = off\n#GO111MODULE=off\n");
  // The row sets GOPATH to empty in the environment, so this file's GOPATH applies.
  write(t / "goenv/gopath", "GOPATH=" + (t / "gopath").string() + "\nGO111MODULE=off\n");
  write(t / "xdg/go/env", "GO111MODULE=off\n");
  write(t / "home/.config/go/env", "GO111MODULE=off\n");
  write(t / "main/rel/env", "GO111MODULE=off\n");
  // A vendor tree in a GOPATH package; the table expects v.com/w not found through it.
  write(g / "q/vendor/v.com/w/w.go", "package w\n");
  write(g / "q/q.go", "package q\n");
  // An empty directory used as the working directory of rows run without a go.mod of their own.
  fs::create_directories(t / "nomod");

  // The main module: its own packages, a local replacement, one to
  // module@version, the cache.
  write(t / "main/go.mod",
        "module ex.com/main\n\ngo 1.19\n\nrequire (\n\ta.com/a v1.0.0\n\tdep.com/Up v1.0.0\n"
        "\tloc.com/l v0.0.0\n\tr.com/r v1.0.0\n)\n\nreplace loc.com/l => ../loc\n\n"
        "replace r.com/r v1.0.0 => tgt.com/t v1.0.0\n");
  // The main module gets the full hash lines of every cached module it requires.
  write(t / "main/go.sum", sumLines(sums, "a.com/a") + sumLines(sums, "dep.com/Up") + sumLines(sums, "tgt.com/t"));
  write(t / "main/main.go", "package main\n");
  write(t / "main/sub/s.go", "package sub\n");
  // A go.mod here makes nested its own module, so the main module does not provide it and the
  // table expects nothing.
  write(t / "main/nested/go.mod", "module ex.com/main/nested\n");
  write(t / "main/nested/n.go", "package nested\n");
  // Only an underscore file, so the directory holds no package.
  write(t / "main/ign/_i.go", "package ign\n");
  // The target of the local replace ../loc in main's go.mod.
  write(t / "loc/go.mod", "module loc.com/l\n");
  write(t / "loc/lp/p.go", "package lp\n");

  // go.sum without the module's lines, or with its zip's hash alone.
  const std::string requireA = "module ex.com/nosum\n\ngo 1.19\n\nrequire a.com/a v1.0.0\n";
  write(t / "nosum/go.mod", requireA);
  write(t / "halfsum/go.mod", requireA);
  // Keeps only the zip's hash lines by dropping those naming /go.mod.
  std::string zipOnly;
  std::istringstream in(sumLines(sums, "a.com/a"));
  for (std::string line; std::getline(in, line);) {
    if (line.find("/go.mod ") == std::string::npos) zipOnly += line + "\n";
  }
  write(t / "halfsum/go.sum", zipOnly);
  write(t / "modsum/go.mod", requireA);
  // The zip's line sorts first in go.sum, so cutting zipOnly's length off the front leaves the
  // go.mod hash line alone.
  write(t / "modsum/go.sum", sumLines(sums, "a.com/a").substr(zipOnly.size()));
  write(t / "badsum/go.mod", requireA);
  // A made-up zip hash with the real go.mod hash; the table expects not found even with -mod=mod.
  write(t / "badsum/go.sum", "a.com/a v1.0.0 h1:AAAA=\n" + sumLines(sums, "a.com/a").substr(zipOnly.size()));

  // Before go 1.17 every requirement's go.mod hash is needed.
  const std::string requireBoth = "\nrequire (\n\ta.com/a v1.0.0\n\tdep.com/Up v1.0.0\n)\n";
  const std::string depSums = sumLines(sums, "dep.com/Up");
  // find gives the end of the first line, so depZipOnly is dep.com/Up's zip line without its
  // go.mod line.
  const std::string depZipOnly = depSums.substr(0, depSums.find('\n') + 1);  // the zip's line sorts first
  // The first pass writes "old" with go 1.16; the empty string writes "nogo" with no go directive;
  // both lack dep.com/Up's go.mod hash.
  for (const char* go : {"go 1.16\n", ""}) {
    const path d = t / (*go ? "old" : "nogo");
    write(d / "go.mod", std::string("module ex.com/old\n\n") + go + requireBoth);
    write(d / "go.sum", sumLines(sums, "a.com/a") + depZipOnly);
  }
  // The same go.sum under go 1.17; the table expects a.com/a found here.
  write(t / "new/go.mod", "module ex.com/new\n\ngo 1.17\n" + requireBoth);
  write(t / "new/go.sum", helpers::slurp(t / "old/go.sum").value_or(""));

  // vendor/, consistent and not.
  write(t / "vend/go.mod", "module ex.com/vend\n\ngo 1.19\n\nrequire a.com/a v1.0.0\n");
  write(t / "vend/go.sum", sumLines(sums, "a.com/a"));
  // The "## explicit" line marks the requirement; badvend's modules.txt lacks it, and the table
  // treats that vendor tree as inconsistent.
  write(t / "vend/vendor/modules.txt", "# a.com/a v1.0.0\n## explicit; go 1.17\na.com/a/pa\n");
  write(t / "vend/vendor/a.com/a/pa/p.go", "package pa\n");
  // A vendored package missing from modules.txt; the table finds it by default but not with
  // -mod=readonly.
  write(t / "vend/vendor/x.com/y/y.go", "package y\n");
  write(t / "badvend/go.mod", "module ex.com/badvend\n\ngo 1.19\n\nrequire a.com/a v1.0.0\n");
  write(t / "badvend/vendor/modules.txt", "# a.com/a v1.0.0\na.com/a/pa\n");
  write(t / "badvend/vendor/a.com/a/pa/p.go", "package pa\n");
  // A main-module package; the table expects it not found while the vendor tree is inconsistent,
  // unless -mod=mod.
  write(t / "badvend/sub/s.go", "package sub\n");

  // A workspace.
  write(t / "ws/go.work", "go 1.19\n\nuse (\n\t./a\n\t\"./b\" // quoted\n)\n");
  write(t / "ws/a/go.mod", "module a.ws/a\n\ngo 1.19\n\nrequire a.com/a v1.0.0\n");
  write(t / "ws/a/go.sum", sumLines(sums, "a.com/a"));
  write(t / "ws/a/pa/p.go", "package pa\n");
  write(t / "ws/b/go.mod", "module b.ws/b\n\ngo 1.19\n");
  write(t / "ws/b/pb/p.go", "package pb\n");
  write(t / "ws/c/go.mod", "module c.ws/c\n\ngo 1.19\n");
  write(t / "ws/c/pc/p.go", "package pc\n");
}

// One lookup: environment changes, working directory, import path and expected directory.
struct Row {
  const char* name;
  // Whitespace-separated fields; "@" becomes the test's directory, and a field may give an empty
  // value, as in "GOPATH=".
  const char* env;   // NAME=VALUE fields set for the row
  const char* dir;   // the directory of the run, below the test's
  const char* path;  // the import path looked up
  const char* want;  // below the test's directory, "$GOROOT/..." or "" (not found)
};

// Each row starts from setBaseEnv, so no row's settings reach the next.
const Row kRows[] = {
    {"std", "", "main", "fmt", "$GOROOT/src/fmt"},
    {"std nested", "", "main/sub", "net/http", "$GOROOT/src/net/http"},
    {"std form, absent", "", "main", "foo/bar", ""},
    {"main module", "", "main", "ex.com/main/sub", "main/sub"},
    {"main module root", "", "main/sub", "ex.com/main", "main"},
    {"main module, missing", "", "main", "ex.com/main/none", ""},
    {"nested module", "", "main", "ex.com/main/nested", ""},
    {"only ignored files", "", "main", "ex.com/main/ign", ""},
    {"local replace", "", "main", "loc.com/l/lp", "loc/lp"},
    {"replace to module@version", "", "main", "r.com/r/pt", "modcache/tgt.com/t@v1.0.0/pt"},
    {"replaced away", "", "main", "tgt.com/t/pt", ""},
    {"cache", "", "main", "a.com/a/pa", "modcache/a.com/a@v1.0.0/pa"},
    {"cache, upper case", "", "main", "dep.com/Up/pkg", "modcache/dep.com/!up@v1.0.0/pkg"},
    {"cache, no such package", "", "main", "dep.com/Up/none", ""},
    {"not required", "", "main", "nosuch.com/x", ""},
    {"go.sum, zip hash alone", "", "halfsum", "a.com/a/pa", ""},
    {"go.sum, go.mod hash alone", "", "modsum", "a.com/a/pa", ""},
    {"go.sum, wrong zip hash", "", "badsum", "a.com/a/pa", ""},
    {"go.sum, wrong zip hash, -mod=mod", "GOFLAGS=-mod=mod", "badsum", "a.com/a/pa", ""},
    {"go.sum missing", "", "nosum", "a.com/a/pa", ""},
    {"go.sum missing, -mod=mod", "GOFLAGS=-mod=mod", "nosum", "a.com/a/pa", "modcache/a.com/a@v1.0.0/pa"},
    {"go 1.16, another go.mod hash missing", "", "old", "a.com/a/pa", ""},
    {"no go directive, another go.mod hash missing", "", "nogo", "a.com/a/pa", ""},
    {"go 1.17, another go.mod hash missing", "", "new", "a.com/a/pa", "modcache/a.com/a@v1.0.0/pa"},
    {"vendor", "", "vend", "a.com/a/pa", "vend/vendor/a.com/a/pa"},
    {"vendor, unlisted", "", "vend", "x.com/y", "vend/vendor/x.com/y"},
    {"vendor, -mod=mod", "GOFLAGS=-mod=mod", "vend", "a.com/a/pa", "modcache/a.com/a@v1.0.0/pa"},
    {"vendor, -mod=readonly", "GOFLAGS=-mod=readonly", "vend", "x.com/y", ""},
    {"vendor inconsistent", "", "badvend", "ex.com/badvend/sub", ""},
    {"vendor inconsistent, -mod=mod", "GOFLAGS=-mod=mod", "badvend", "ex.com/badvend/sub", "badvend/sub"},
    {"go.work", "", "ws/a/pa", "b.ws/b/pb", "ws/b/pb"},
    {"go.work, module not used", "", "ws/c", "c.ws/c/pc", ""},
    {"go.work, a used module's requirement", "", "ws/b", "a.com/a/pa", "modcache/a.com/a@v1.0.0/pa"},
    {"go.work, GOWORK=off", "GOWORK=off", "ws/a", "b.ws/b/pb", ""},
    {"go.work, GOWORK=off, own module", "GOWORK=off", "ws/c", "c.ws/c/pc", "ws/c/pc"},
    {"go.work, -mod=mod", "GOFLAGS=-mod=mod", "ws/a", "a.ws/a/pa", ""},
    {"go.work, GOWORK names it", "GOWORK=@/ws/go.work", "nomod", "a.ws/a/pa", "ws/a/pa"},
    {"GOROOT vendor", "", "$GOROOT/src/net", "golang.org/x/net/dns/dnsmessage",
     "$GOROOT/src/vendor/golang.org/x/net/dns/dnsmessage"},
    {"GOROOT vendor, outside", "", "main", "golang.org/x/net/dns/dnsmessage", ""},
    {"no go.mod", "", "nomod", "fmt", "$GOROOT/src/fmt"},
    {"no go.mod, GOPATH package", "", "nomod", "g.com/p", ""},
    {"no go.mod, auto", "GO111MODULE=auto", "nomod", "g.com/p", "gopath/src/g.com/p"},
    {"GO111MODULE=on, GOPATH dir", "GO111MODULE=on", "gopath/src/g.com/q", "g.com/p", ""},
    {"GOPATH", "GO111MODULE=off", "main", "g.com/p", "gopath/src/g.com/p"},
    {"GOPATH std", "GO111MODULE=off", "main", "fmt", "$GOROOT/src/fmt"},
    {"GOPATH, no vendor for the asked path", "GO111MODULE=off", "gopath/src/g.com/q", "v.com/w", ""},
    {"GOPATH, no Go files", "GO111MODULE=off", "nomod", "g.com/empty", ""},
    {"GOPATH, test files only", "GO111MODULE=off", "nomod", "g.com/tests", "gopath/src/g.com/tests"},
    {"GOPATH, two packages", "GO111MODULE=off", "nomod", "g.com/twopkg", ""},
    {"GOPATH, constraints exclude", "GO111MODULE=off", "nomod", "g.com/ignored", ""},
    {"GOPATH, underscore file", "GO111MODULE=off", "nomod", "g.com/underscore", ""},
    {"GOPATH, documentation", "GO111MODULE=off", "nomod", "g.com/doc", ""},
    {"GOPATH, cgo", "GO111MODULE=off", "nomod", "g.com/cgo", "gopath/src/g.com/cgo"},
    {"GOPATH, cgo off", "GO111MODULE=off CGO_ENABLED=0", "nomod", "g.com/cgo", ""},
    {"GOPATH, cgo off, long head", "GO111MODULE=off CGO_ENABLED=0", "nomod", "g.com/longcgo", ""},
    {"GOPATH, malformed head", "GO111MODULE=off", "nomod", "g.com/badhead", ""},
    {"GOPATH, NUL in head", "GO111MODULE=off", "nomod", "g.com/nul", ""},
    {"GOPATH, bad body", "GO111MODULE=off", "nomod", "g.com/body", "gopath/src/g.com/body"},
    {"GOPATH, a directory and a link named *.go", "GO111MODULE=off", "nomod", "g.com/kinds", "gopath/src/g.com/kinds"},
    {"GOPATH, dangling link", "GO111MODULE=off", "nomod", "g.com/dangle", ""},
    {"GOPATH, test head past the first bytes", "GO111MODULE=off", "nomod", "g.com/longtest", ""},
    {"GOPATH, missing", "GO111MODULE=off", "nomod", "g.com/none", ""},
    // The go command's settings file, where the environment leaves a value empty.
    {"settings file", "GOENV=@/goenv/off", "main", "ex.com/main/sub", ""},
    {"settings file, the environment wins", "GOENV=@/goenv/off GO111MODULE=on", "main", "ex.com/main/sub",
     "main/sub"},
    {"settings file, GOENV=off", "GOENV=off", "main", "ex.com/main/sub", "main/sub"},
    {"settings file, -mod=mod", "GOENV=@/goenv/modmod", "vend", "a.com/a/pa", "modcache/a.com/a@v1.0.0/pa"},
    {"settings file, the last line of a name", "GOENV=@/goenv/last", "main", "ex.com/main/sub", "main/sub"},
    {"settings file, GOPATH", "GOENV=@/goenv/gopath GOPATH=", "nomod", "g.com/p", "gopath/src/g.com/p"},
    {"settings file under XDG_CONFIG_HOME", "GOENV= XDG_CONFIG_HOME=@/xdg", "main", "ex.com/main/sub", ""},
    {"settings file under HOME", "GOENV= XDG_CONFIG_HOME= HOME=@/home", "main", "ex.com/main/sub", ""},
    {"settings file, a relative GOENV", "GOENV=rel/env", "main", "ex.com/main/sub", ""},
    // Without a build cache the go command finds nothing at all.
    {"build cache off", "GOCACHE=off", "main", "fmt", ""},
    {"build cache not absolute", "GOCACHE=rel/cache", "main", "ex.com/main/sub", ""},
    {"nowhere to put the build cache", "GOCACHE= XDG_CACHE_HOME= HOME=", "main", "fmt", ""},
    {"build cache under XDG_CACHE_HOME", "GOCACHE= XDG_CACHE_HOME=@/xdg HOME=", "main", "fmt", "$GOROOT/src/fmt"},
};

/// A table path: "$GOROOT/..." under GOROOT, "" as it is, else below t.
std::string resolve(const std::string& p, const path& t) {
  // An empty expectation means not found and is kept as "".
  if (p.empty()) return "";
  // substr(7) drops the seven characters of "$GOROOT", so "$GOROOT/src/fmt" becomes goRoot() +
  // "/src/fmt".
  if (p.starts_with("$GOROOT")) return goRoot() + p.substr(7);
  return (t / p).string();
}

TEST(FindPackage, AgreesWithTheGoCommandInEveryLayout) {
  if (!haveGo()) GTEST_SKIP() << "go is not installed";
  helpers::TempDir tmp;
  // canonical resolves links in the temporary path, so the paths built from t are the absolute,
  // clean directories findPackage requires.
  const path t = fs::canonical(tmp.path());
  // The environment is set before makeLayouts because makeLayouts starts the go command, which
  // must use t's caches and stay offline.
  setBaseEnv(t);
  makeLayouts(t);
  // ASSERT inside makeLayouts returns only from that helper, so the test stops here on its
  // failure.
  if (HasFatalFailure()) return;
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    setBaseEnv(t);
    std::string env = r.env;
    // Row fields name paths below the test's directory with "@".
    helpers::replaceAll(env, "@", t.string());
    std::istringstream fields(env);
    for (std::string f; fields >> f;) {
      size_t eq = f.find('=');
      // Each field is NAME=VALUE; everything after the first = is the value, possibly empty.
      setenv(f.substr(0, eq).c_str(), f.substr(eq + 1).c_str(), 1);
    }
    const std::string dir = resolve(r.dir, t);
    const std::string got = findPackage(r.path, dir);
    EXPECT_EQ(got, resolve(r.want, t));
    // Checks the answer against the go command as well as the table, so a wrong table entry shows
    // too.
    EXPECT_EQ(got, goListDir(dir, r.path)) << "the go command differs";
  }
  // Leaves the base environment rather than the last row's settings.
  setBaseEnv(t);
}

TEST(DirImportPath, FromTheModuleOrGopath) {
  helpers::TempDir tmp;
  const path t = fs::canonical(tmp.path());
  setBaseEnv(t);
  write(t / "m/go.mod", "module ex.com/m\n");
  // A module named std gives a directory's place alone, so std/net/http gives net/http and std's
  // root gives "".
  write(t / "std/go.mod", "module std\n");
  // A module line without a path gives no import path.
  write(t / "bad/go.mod", "module\n");
  fs::create_directories(t / "m/a/b");
  fs::create_directories(t / "std/net/http");
  fs::create_directories(t / "gp2/src/h.com/x");
  fs::create_directories(t / "elsewhere");
  // Two GOPATH elements; only gp2 exists, so h.com/x comes from the second.
  setenv("GOPATH", (t.string() + "/gp1:" + t.string() + "/gp2").c_str(), 1);
  struct {
    const char* dir;
    const char* want;
  } rows[] = {
      {"m", "ex.com/m"},       {"m/a/b", "ex.com/m/a/b"}, {"std/net/http", "net/http"},
      {"std", ""},             {"bad", ""},               {"gp2/src/h.com/x", "h.com/x"},
      {"gp2/src", ""},         {"elsewhere", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(dirImportPath((t / r.dir).string()), r.want) << r.dir;
  unsetenv("GOPATH");
  // With GOPATH unset the default is $HOME/go, here t/go.
  setenv("HOME", (t / "gp2/..").lexically_normal().c_str(), 1);
  fs::create_directories(t / "go/src/home.com/y");
  EXPECT_EQ(dirImportPath((t / "go/src/home.com/y").string()), "home.com/y");
}

TEST(GoRoot, FromTheEnvironmentElseTheGoOnPath) {
  helpers::TempDir tmp;
  const path t = fs::canonical(tmp.path());
  const std::string saved_path = getenv("PATH") ? getenv("PATH") : "";
  const char* saved_root = getenv("GOROOT");
  const std::string saved_root_text = saved_root ? saved_root : "";
  // bin/go in a tree of its own, reached through a link from another
  // directory of $PATH.
  write(t / "dist/bin/go", "#!/bin/sh\n");
  // owner_all makes the script executable, so a $PATH search can take it.
  fs::permissions(t / "dist/bin/go", fs::perms::owner_all);
  fs::create_directories(t / "links");
  // goRoot must resolve this link to find dist rather than the links directory.
  fs::create_symlink(t / "dist/bin/go", t / "links/go");
  fs::create_directories(t / "empty");
  unsetenv("GOROOT");
  // The empty directory comes first, so the go found is the link in links.
  setenv("PATH", ((t / "empty").string() + ":" + (t / "links").string() + ":/usr/bin").c_str(), 1);
  EXPECT_EQ(goRoot(), (t / "dist").string());
  // The trailing slashes must be cleaned away in the answer.
  setenv("GOROOT", (t / "else//").c_str(), 1);
  EXPECT_EQ(goRoot(), (t / "else").string());
  unsetenv("GOROOT");
  setenv("PATH", (t / "empty").c_str(), 1);
  // With no go on $PATH and GOROOT unset, the answer is empty.
  EXPECT_EQ(goRoot(), "");
  setenv("PATH", saved_path.c_str(), 1);
  // GOROOT stays unset when it was unset before the test.
  if (saved_root) setenv("GOROOT", saved_root_text.c_str(), 1);
}

TEST(MayImport, FollowsTheInternalRule) {
  struct {
    const char* importer;
    const char* path;
    bool want;
  } rows[] = {
      {"a.com/x/y", "a.com/x/internal/z", true},
      {"a.com/x", "a.com/x/internal", true},
      {"a.com/xy", "a.com/x/internal/z", false},
      {"b.com/q", "a.com/x/internal/z", false},
      {"a.com/x/internal/z/w", "a.com/x/internal/z/internal/v", true},
      {"a.com/x/y", "a.com/x/internal/z/internal/v", false},
      {"a.com/x/internal/z", "a.com/x/internal/z/internal/v", true},
      {"a.com/x", "a.com/x/internalish/z", true},
      {"a.com/x", "a.com/x/my_internal", true},
      {"", "a.com/x/internal/z", true},
      {"b.com/q", "fmt", true},
  };
  for (const auto& r : rows) EXPECT_EQ(mayImport(r.importer, r.path), r.want) << r.importer << " " << r.path;
  // The internal/ rows need $GOROOT/src to tell which first elements belong to std.
  if (goRoot().empty()) GTEST_SKIP() << "no GOROOT";
  // net has no dot and is a directory of $GOROOT/src, so net/http counts as std.
  EXPECT_TRUE(mayImport("net/http", "internal/poll"));
  EXPECT_FALSE(mayImport("example/sub", "internal/poll"));
  // a.com has a dot, so it is never taken as std.
  EXPECT_FALSE(mayImport("a.com/x", "internal/poll"));
}

}  // namespace
}  // namespace gobuild
