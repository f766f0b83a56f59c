#include "emitter/signature.h"

#include <string>
#include <unordered_set>

#include "diag.h"
#include "registry.h"

namespace {

/// An implementation with fewer parameter fields than the method (but at
/// least one) has no name for some positions; rather than guess, stop. A
/// method written by hand gets no stub, so its implementation is not checked.
void check_names() {
  for (const Function* f : types) {
    if (!f->Written.empty()) continue;
    if (f->paramnames.empty() || f->paramnames.size() >= f->paramtypes.size()) continue;
    std::string msg = f->Internal + " in " + f->Found + " declares " +
                      std::to_string(f->paramnames.size()) + " parameters, want " +
                      std::to_string(f->paramtypes.size());
    FATAL(msg);
  }
}

/// Gives a name to every parameter of an implementation that the stub could
/// not forward under its own: unnamed, blank, or "s" (the stub's receiver).
/// The name is argN (N the position), with "_" appended while another
/// parameter of the implementation already has it.
void name_parameters(Function* f) {
  std::vector<std::string>& names = f->paramnames;
  // Only declared names can be in the way: the argN of two positions differ.
  std::unordered_set<std::string> taken(names.begin(), names.end());
  for (size_t i = 0; i < f->paramtypes.size(); ++i) {
    if (!names[i].empty() && names[i] != "_" && names[i] != "s") continue;
    std::string name = "arg" + std::to_string(i);
    while (taken.count(name) != 0) name += '_';
    names[i] = std::move(name);
  }
}

/// Whether a not-implemented stub can hand the error back: its last result
/// is written error, any or interface{}.
bool returnsError(const Function* f) {
  if (f->Results.empty()) return false;
  const std::string& last = f->Results.back();
  return last == "error" || last == "any" || last == "interface{}";
}

/// The body of a stub without implementation: the error as the last
/// result, after the zero values of the others, or a panic with it.
std::string unimplemented(const Function* f) {
  std::string call = "notImplemented(\"" + f->Name + "\")";
  if (!returnsError(f)) return "panic(" + call + ")";
  std::string body = "return ";
  for (size_t j = 0; j + 1 < f->Results.size(); ++j) {
    body += j < f->zeros.size() ? f->zeros[j] : "nil";
    body += ", ";
  }
  return body + call;
}

}  // namespace

void assemble() {
  check_names();
  for (Function* f : types) {
    if (!f->Written.empty()) continue;  // no stub: nothing to complete
    // An implementation that declares no parameters is called without
    // arguments: its positions stay unnamed.
    if (f->paramnames.empty()) {
      f->paramnames.assign(f->paramtypes.size(), std::string());
    } else {
      name_parameters(f);
    }
    for (size_t i = 0; i < f->paramtypes.size(); ++i) {
      const char* sep = i == 0 ? "" : ", ";
      f->Param += sep;
      f->Param += f->paramnames[i];
      f->Param += ' ';
      f->Param += f->paramtypes[i];
      f->Invoke += sep;
      f->Invoke += f->paramnames[i];
      // A variadic parameter is passed on as the list it holds.
      if (f->paramtypes[i].starts_with("...") && !f->paramnames[i].empty()) f->Invoke += "...";
    }
    if (f->Results.size() > 1) f->Result = "(";
    for (size_t j = 0; j < f->Results.size(); ++j) {
      if (j) f->Result += ", ";
      f->Result += f->Results[j];
    }
    if (f->Results.size() > 1) f->Result += ")";
    f->Unimplemented = unimplemented(f);
  }
}
