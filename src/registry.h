// The method records that the three phases share.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

/// One method of the interface. The fields with a capital are read by the
/// stub template; paramtypes and paramnames only by the generator's steps.
struct Function {
  std::string Name;      ///< the method's name as declared
  std::string Internal;  ///< Name with its first byte lowered; key in byname
  std::vector<std::string> paramtypes;  ///< rendered type per parameter field
  std::vector<std::string> paramnames;  ///< implementation's name per field
  std::vector<std::string> Results;     ///< rendered type per result field
  std::string Param;     ///< the stub's parameter list
  std::string Result;    ///< the stub's result text
  std::string Invoke;    ///< argument list of the forwarding call
  std::string Found;     ///< file holding the implementation, or empty
};

/// Makes a record with every field empty. Records are owned by the registry,
/// never move and live until the process ends, so the pointers held by
/// types, byname and par stay valid whatever happens to those containers.
Function* newFunction();

/// Every record, in declaration order until doTypes sorts it by Name.
extern std::vector<Function*> types;

/// Records by Internal name; a later record replaces an earlier one.
extern std::unordered_map<std::string, Function*> byname;

/// The declaring file's package as the generated file refers to it: the
/// path it is imported by and the name its exported types are qualified
/// with. Set by doTypes before any type is rendered.
extern std::string importPath;
extern std::string qualifier;

/// The stub template's root value.
struct par {
  std::string Type;               ///< receiver type of the stubs (typ)
  std::vector<Function*>* Stuff;  ///< types itself, in its sorted order
  std::string Import;             ///< importPath
};
