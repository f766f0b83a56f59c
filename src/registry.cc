/*
 * Keeps every method record in one deque that is never freed and whose growth never moves
 * elements, so pointers held in types and byname stay valid; also builds framed mentions.
 */
#include "registry.h"

#include <deque>

namespace {
// A deque never moves its elements when it grows.
std::deque<Function>& records() {
  static auto* owner = new std::deque<Function>;
  return *owner;
}
}  // namespace

std::vector<Function*> types;
std::unordered_map<std::string, Function*> byname;
std::string importPath;
std::string ownQualifier;
std::vector<Import> declaredImports;
std::string implPackage;

Function* newFunction() { return &records().emplace_back(); }

std::string mention(std::string_view path, std::string_view qualifier) {
  // For example, path "a/b" with qualifier "b" gives \x01a/b\x02b\x03.
  std::string m(1, kMentionStart);
  m += path;
  m += kMentionQualifier;
  m += qualifier;
  m += kMentionEnd;
  return m;
}
