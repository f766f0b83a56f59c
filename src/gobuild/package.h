// The Go files of one package directory, read and parsed only as far as the
// lookups of a run need them.
#pragma once

#include <sys/stat.h>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gosyntax/arena.h"
#include "gosyntax/ast.h"
#include "gobuild/buildtags.h"
#include "gosyntax/position.h"

namespace gobuild {

/// A top-level type declaration and the file that holds it.
struct TypeDecl {
  const gosyntax::TypeSpec* spec = nullptr;
  const gosyntax::File* file = nullptr;
  const std::string* path = nullptr;  ///< the file's directory joined with its name
};

/// The files of a directory that go build compiles for a target (its file
/// name rules and build constraints; tests never), in file-name order. A
/// file that cannot be read or does not parse is passed over. Nothing is
/// read before the first lookup; each file is read once and parsed at most
/// once, when a lookup could find its name there. Texts and trees live as
/// long as the process: a run reads a package once and keeps it.
class Package {
 public:
  /// dir is joined with each name as written ("." and "/" alone included).
  /// The file that *skip describes, when given, is never read (whatever its
  /// name); only_package, when not empty, passes over files of another
  /// package clause. Texts are those the process read once (see gofiles.h).
  Package(std::string dir, const BuildContext& target, std::string only_package = "",
          const struct stat* skip = nullptr);
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  /// The first top-level type spec named name in the files, in file order;
  /// spec is null when there is none.
  TypeDecl findType(std::string_view name);

  const std::string& dir() const { return dir_; }

 private:
  struct Source {
    std::string name;       // in the directory
    std::string_view text;  // kept by the process's read of it
    std::string path;       // set once parsed
    bool parsed = false;
    gosyntax::File* file = nullptr;  // null when it does not parse or is not compiled
    std::unordered_map<std::string_view, const gosyntax::TypeSpec*> types;
  };
  void list();
  void parse(Source& s);

  std::string dir_;
  const BuildContext& target_;
  std::string only_package_;
  std::optional<struct stat> skip_;
  bool listed_ = false;
  std::deque<Source> sources_;
  gosyntax::FileSet fset_;
};

/// The top-level type specs of a file, in order (in each declaration, in
/// the order written).
std::vector<const gosyntax::TypeSpec*> typeSpecs(const gosyntax::File* f);

/// Whether Go source text may declare the type name: it holds name as a
/// whole word (not next to a letter, digit, underscore or non-ASCII byte)
/// where a type spec's name can stand, that is after the keyword
/// type, "type (", ";", the end of a block comment, or at the start of a
/// line (white space between them aside), and followed on its line by
/// something that can begin a type, "=" or "[". A file that declares name
/// always passes; most that only use it do not.
bool mayDeclare(std::string_view text, std::string_view name);

/// The name an import path suggests for its package: its last element, or
/// the one before when the last is a major version ("v" and digits), with a
/// leading "go-" dropped and cut at the first character that cannot be in a
/// Go identifier.
std::string suggestedName(std::string_view path);

}  // namespace gobuild
