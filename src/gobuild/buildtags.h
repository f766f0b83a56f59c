// Which files of a directory go build compiles: the rules of file names,
// of platform suffixes and of build constraints, for one target platform.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gobuild {

/// The platform and tags a build is for.
struct BuildContext {
  std::string goos;
  std::string goarch;
  bool cgo = true;
  std::vector<std::string> tags;  ///< those given with -tags
};

/// The context the go command sets up from its environment: goos and goarch
/// (the machine's own when null or empty), cgo_enabled (cgo unless "0") and
/// goflags, whose -tags=a,b and --tags=a,b fields add tags (every such field
/// counts). Any argument may be null.
BuildContext build_context(const char* goos, const char* goarch, const char* cgo_enabled,
                           const char* goflags);

/// Whether a build tag holds: the target's GOOS (also linux under android,
/// solaris under illumos, darwin under ios) and GOARCH, unix on Unix
/// systems, gc, cgo when enabled, the release tags go1.1 to go1.99, the
/// toolchain's default experiments, and the tags of the context.
bool match_tag(const BuildContext& ctx, std::string_view tag);

/// Whether a file name's platform elements admit it: the last elements of
/// its name, cut at the first ".", split at "_" (before that a trailing
/// "_test"), being a known GOOS, a known GOARCH, or a GOOS then a GOARCH,
/// must hold as tags. Names without such elements are admitted.
bool good_os_arch_file(const BuildContext& ctx, std::string_view name);

/// Whether the build constraints at the head of a file admit it: the
/// //go:build line among the leading comments, or without one every
/// "// +build" line of the leading comments that a blank line separates
/// from the rest of the file. header is the start of the file as go build
/// reads it (see compiled). A malformed //go:build line, or a second one,
/// admits the file, whose parse then reports what it can.
bool should_build(const BuildContext& ctx, std::string_view header);

/// Whether go build compiles the Go file of this name (a base name) for
/// ctx: not a test, not named with a leading "_" or ".", admitted by its
/// platform elements and by the constraints in its text. compiled_source is
/// given the text. compiled_file examines the entry at path: one that is
/// not a regular file (a directory, a FIFO, a device, a dangling link) is
/// taken whatever its platform elements, and so is a regular file that
/// cannot be read (unreadable, too large, or holding a NUL byte in the part
/// read), so that its parse reports the failure; a regular file whose name
/// rules it out is not opened; of the others only as much is read as go
/// build does (the package clause and imports, or the whole file when they
/// are malformed).
bool compiled_source(const BuildContext& ctx, std::string_view name, std::string_view text);
/// The part of compiled_source that the name alone decides.
bool compiled_name(const BuildContext& ctx, std::string_view name);
bool compiled_file(const BuildContext& ctx, std::string_view name, const std::string& path);

}  // namespace gobuild
