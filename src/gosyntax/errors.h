// Syntax error lists.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "gosyntax/position.h"

namespace gosyntax {

struct Error {
  Position pos;
  std::string msg;
  /// pos.str() + ": " + msg
  std::string str() const;
};

class ErrorList {
 public:
  std::vector<Error> list;

  void add(const Position& pos, std::string msg);
  size_t size() const { return list.size(); }
  bool empty() const { return list.empty(); }
  /// Orders by file name, line, column, then message.
  void sort();
  /// "" when empty; the first error, plus " (and N more errors)" when N > 0.
  std::string text() const;
};

}  // namespace gosyntax
