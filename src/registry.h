// The method records that the three phases share.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// One method of the interface. The fields with a capital are read by the
/// stub text's builder (expand); paramtypes and paramnames only by the
/// generator's steps.
struct Function {
  std::string Name;      ///< the method's name as declared
  std::string Internal;  ///< Name with its first byte lowered; key in byname
  std::vector<std::string> paramtypes;  ///< rendered type per parameter name
  std::vector<std::string> paramnames;  ///< implementation's name per parameter
  std::vector<std::string> Results;     ///< rendered type per result name
  std::vector<std::string> zeros;       ///< zero value per entry of Results
  std::string Param;     ///< the stub's parameter list
  std::string Result;    ///< the stub's result text
  std::string Invoke;    ///< argument list of the forwarding call
  std::string Unimplemented;  ///< the body of a stub without implementation
  std::string Found;     ///< file holding the implementation, or empty
  /// File of the scanned package that already declares the exported method
  /// on the receiver type, or empty. Such a record gets no stub.
  std::string Written;
  /// The qualifiers Q of the qualified names Q.N in the rendered types of
  /// paramtypes and Results, and whether any name there was qualified with
  /// ownQualifier (the declaring package).
  std::set<std::string> qualifiers;
  bool ownPackage = false;
};

/// Makes a record with every field empty. Records are owned by the registry,
/// never move and live until the process ends, so the pointers held by
/// types, byname and par stay valid whatever happens to those containers.
Function* newFunction();

/// Every record, in declaration order until doTypes sorts it by Name.
extern std::vector<Function*> types;

/// Records by Internal name; a later record replaces an earlier one. Like
/// types, empty when the process starts.
extern std::unordered_map<std::string, Function*> byname;

/// The declaring file's package as the generated file refers to it: the
/// path it is imported by and the name its exported types are qualified
/// with. Set by doTypes before any type is rendered.
extern std::string importPath;
extern std::string ownQualifier;

/// One import of the declaring file: its explicit name (empty when none)
/// and its path.
struct Import {
  std::string name;
  std::string path;
};

/// The declaring file's imports, in the order written; set by doTypes.
extern std::vector<Import> declaredImports;

/// The name of the implementing package, which the generated file belongs
/// to; set by doUses.
extern std::string implPackage;

/// In a rendered type, a name that another package's file gives to the
/// package of import path `path` (`qualifier` as that file writes it):
/// mention(path, qualifier) stands where the generated file's own name for
/// the path goes, which the emitter settles once every stub is known. The
/// bytes 0x01 to 0x03 that frame it are never part of a rendered type.
std::string mention(std::string_view path, std::string_view qualifier);
inline constexpr char kMentionStart = '\x01', kMentionQualifier = '\x02', kMentionEnd = '\x03';

/// What the stub text is built from (expand).
struct par {
  std::string Type;               ///< receiver type of the stubs (typ)
  std::vector<Function*>* Stuff;  ///< the records that get a stub, in types' order
  std::string Imports;            ///< the import declaration, or empty
  std::string Package;            ///< the package clause's name (implPackage)
};
