/*
 * Formats and orders syntax errors. str puts the position before the message unless the position
 * has no file name and is not valid. sort orders stably by file, line, column, then message. text
 * reports the first error and how many follow it.
 */
#include "gosyntax/errors.h"

#include <algorithm>

namespace gosyntax {

std::string Error::str() const {
  if (pos.Filename.empty() && !pos.valid()) return msg;
  std::string s;
  pos.append_to(s);
  s += ": ";
  s += msg;
  return s;
}

void ErrorList::add(const Position& pos, std::string msg) {
  list.push_back(Error{pos, std::move(msg)});
}

void ErrorList::sort() {
  // Being stable, the sort leaves errors that are equal in all four keys in the order they were
  // added.
  std::stable_sort(list.begin(), list.end(), [](const Error& a, const Error& b) {
    if (a.pos.Filename != b.pos.Filename) return a.pos.Filename < b.pos.Filename;
    if (a.pos.Line != b.pos.Line) return a.pos.Line < b.pos.Line;
    if (a.pos.Column != b.pos.Column) return a.pos.Column < b.pos.Column;
    return a.msg < b.msg;
  });
}

std::string ErrorList::text() const {
  if (list.empty()) return "";
  std::string s = list.front().str();
  if (list.size() > 1) {
    s += " (and ";
    s += std::to_string(list.size() - 1);
    s += " more errors)";
  }
  return s;
}

}  // namespace gosyntax
