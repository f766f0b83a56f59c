// Source positions: files with line tables, and the sets that own them.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gosyntax/arena.h"
#include "gosyntax/token.h"

namespace gosyntax {

/// A resolved position: file name, byte offset, 1-based line and column.
struct Position {
  std::string_view Filename;
  int64_t Offset = 0;
  int Line = 0;
  int Column = 0;

  bool valid() const { return Line > 0; }
  /// "file:line:col", "file:line" when Column is 0, "line:col" without a
  /// file name, "-" when invalid.
  std::string str() const;
  void append_to(std::string& out) const;
};

/// One source file of a FileSet: its base, size and line table, plus the
/// alternative positions set by line directives.
class SourceFile {
 public:
  SourceFile(std::string_view name, Pos base, int64_t size);

  std::string_view name() const { return name_; }
  Pos base() const { return base_; }
  int64_t size() const { return size_; }

  /// Makes room for n line starts.
  void reserve_lines(size_t n) { lines_.reserve(n); }
  /// Records the offset of a line start; offsets must increase.
  void add_line(int64_t offset) {
    if ((lines_.empty() || lines_.back() < offset) && offset < size_) lines_.push_back(static_cast<int32_t>(offset));
  }
  /// Records that the text from offset on belongs to filename at line:column
  /// (column 0: no column information).
  void add_line_column_info(int64_t offset, std::string_view filename, int line, int column);

  Pos pos(int64_t offset) const {
    if (offset < 0) offset = 0;
    if (offset > size_) offset = size_;
    return base_ + offset;
  }
  int64_t offset(Pos p) const;
  /// The position of p; honours line directives when adjusted.
  Position position(Pos p, bool adjusted = true) const;
  /// The adjusted position of p, found quickly when positions are asked in
  /// nearly increasing order: *hint keeps the index of the line found last.
  Position position(Pos p, int* hint) const;

  bool has_line_directives() const { return !infos_.empty(); }
  /// The positions of the first byte of line (1-based) and of the first
  /// byte past it: the next line's start, or one past the end of the file.
  std::pair<Pos, Pos> line_span(int line) const {
    size_t i = static_cast<size_t>(line - 1);
    int64_t end = i + 1 < lines_.size() ? lines_[i + 1] : size_ + 1;
    return {base_ + static_cast<Pos>(lines_[i]), base_ + static_cast<Pos>(end)};
  }

 private:
  struct LineInfo {
    int64_t offset;
    std::string_view filename;
    int line;
    int column;
  };

  std::string name_;
  Pos base_;
  int64_t size_;
  HugeVector<int32_t> lines_;  // offsets: a file holds less than 2 GiB
  std::vector<LineInfo> infos_;
  std::deque<std::string> names_;  // storage for directive file names
};

/// A set of source files sharing one position space.
class FileSet {
 public:
  FileSet() = default;
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;

  /// Adds a file; the first gets base 1, each next one base+size+1 of the last.
  SourceFile* add_file(std::string_view filename, int64_t size);
  /// Whether a file of size bytes fits the 32-bit position space that is
  /// left (2 GiB of source in all, minus a byte per file).
  bool has_room(int64_t size) const { return size >= 0 && size < int64_t{INT32_MAX} - next_base_; }
  const SourceFile* file(Pos p) const;
  /// The adjusted position of p; an invalid Position for NoPos.
  Position position(Pos p) const;
  /// As above, with a line hint (see SourceFile::position).
  Position position(Pos p, int* hint) const;

 private:
  std::vector<std::unique_ptr<SourceFile>> files_;
  Pos next_base_ = 1;
};

}  // namespace gosyntax
