/*
 * Turns positions in the position space shared by a FileSet into file name, byte offset, line and
 * column. FileSet::add_file gives each SourceFile its own range of that space, and file() finds
 * the SourceFile that owns a Pos by binary search over the bases. The SourceFile then finds the
 * line in its sorted table of line starts and can remap the result through the line directives it
 * has recorded. The hinted lookup avoids the binary search when queries come in nearly increasing
 * order. Position::append_to renders the result as text.
 */
#include "gosyntax/position.h"

#include <algorithm>
#include <charconv>

namespace gosyntax {

namespace {

// A 24-byte buffer holds any int64_t (at most 19 digits and a sign), so the error code can be
// ignored.
void append_int(std::string& out, int64_t v) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;
  out.append(buf, end);
}

// Index of the last element <= x, or -1.
template <class T, class A, class Key>
int search(const std::vector<T, A>& v, int64_t x, Key key) {
  auto it = std::upper_bound(v.begin(), v.end(), x,
                             [&key](int64_t a, const T& b) { return a < key(b); });
  return static_cast<int>(it - v.begin()) - 1;
}

int search(const HugeVector<int32_t>& v, int64_t x) {
  return static_cast<int>(std::upper_bound(v.begin(), v.end(), x) - v.begin()) - 1;
}

}  // namespace

void Position::append_to(std::string& out) const {
  size_t start = out.size();
  out.append(Filename);
  if (valid()) {
    if (!Filename.empty()) out.push_back(':');
    append_int(out, Line);
    if (Column != 0) {
      out.push_back(':');
      append_int(out, Column);
    }
  }
  // Writes "-" only when nothing else was written, so Position{"a.go",0,0,0} gives "a.go" without
  // a dash.
  if (out.size() == start) out.push_back('-');
}

std::string Position::str() const {
  std::string s;
  append_to(s);
  return s;
}

SourceFile::SourceFile(std::string_view name, Pos base, int64_t size)
    : name_(name), base_(base), size_(size) {
  lines_.push_back(0);
}

void SourceFile::add_line_column_info(int64_t offset, std::string_view filename, int line,
                                      int column) {
  // Directives need strictly increasing offsets no greater than size_, and any other directive is
  // dropped silently.
  if ((infos_.empty() || infos_.back().offset < offset) && offset <= size_) {
    // The stored view must outlive the argument, so it points into name_, into the previous entry,
    // or into a copy in names_; deque elements do not move on emplace_back.
    std::string_view stored;
    if (filename == name_) {
      stored = name_;
    } else if (!infos_.empty() && infos_.back().filename == filename) {
      stored = infos_.back().filename;
    } else {
      names_.emplace_back(filename);
      stored = names_.back();
    }
    infos_.push_back(LineInfo{offset, stored, line, column});
  }
}

int64_t SourceFile::offset(Pos p) const {
  // Clamps p into [0, size_], so a Pos from outside the file maps to its start or its end.
  int64_t o = p - base_;
  if (o < 0) o = 0;
  if (o > size_) o = size_;
  return o;
}

Position SourceFile::position(Pos p, int* hint) const {
  // With directives present, or for NoPos, the hint is neither used nor updated.
  if (!infos_.empty() || p == NoPos) return position(p, true);
  int64_t off = offset(p);
  int n = static_cast<int>(lines_.size());
  int i = *hint;
  auto holds = [&](int k) { return k >= 0 && k < n && lines_[k] <= off && (k + 1 == n || off < lines_[k + 1]); };
  if (!holds(i)) i = holds(i + 1) ? i + 1 : search(lines_, off);  // lines_[0] is 0: i >= 0
  *hint = i;
  return Position{name_, off, i + 1, static_cast<int>(off - lines_[i] + 1)};
}

Position SourceFile::position(Pos p, bool adjusted) const {
  Position pos;
  if (p == NoPos) return pos;
  int64_t off = offset(p);
  pos.Offset = off;
  pos.Filename = name_;
  int i = search(lines_, off);  // lines_[0] is 0: i >= 0
  pos.Line = i + 1;
  pos.Column = static_cast<int>(off - lines_[i] + 1);
  if (adjusted && !infos_.empty()) {
    int j = search(infos_, off, [](const LineInfo& l) { return l.offset; });
    if (j >= 0) {
      const LineInfo& alt = infos_[j];
      pos.Filename = alt.filename;
      int k = search(lines_, alt.offset);
      if (k >= 0) {
        // d counts the lines between the directive's line and p. The column is shifted only on the
        // directive's own line; otherwise the raw column stays.
        int d = pos.Line - (k + 1);
        pos.Line = alt.line + d;
        if (alt.column == 0) {
          pos.Column = 0;
        } else if (d == 0) {
          pos.Column = alt.column + static_cast<int>(off - alt.offset);
        }
      }
    }
  }
  return pos;
}

SourceFile* FileSet::add_file(std::string_view filename, int64_t size) {
  files_.push_back(std::make_unique<SourceFile>(filename, next_base_, size));
  // The extra byte keeps each file's end-of-file Pos apart from the next file's base.
  next_base_ += size + 1;
  return files_.back().get();
}

const SourceFile* FileSet::file(Pos p) const {
  if (p == NoPos) return nullptr;
  // files_ is appended in increasing base order, so this finds the last file whose base is at or
  // below p.
  auto it = std::upper_bound(files_.begin(), files_.end(), p,
                             [](Pos a, const std::unique_ptr<SourceFile>& f) { return a < f->base(); });
  if (it == files_.begin()) return nullptr;
  const SourceFile* f = (it - 1)->get();
  if (p > f->base() + f->size()) return nullptr;
  return f;
}

Position FileSet::position(Pos p) const {
  const SourceFile* f = file(p);
  if (f == nullptr) return Position{};
  return f->position(p, true);
}

Position FileSet::position(Pos p, int* hint) const {
  const SourceFile* f = file(p);
  if (f == nullptr) return Position{};
  return f->position(p, hint);
}

}  // namespace gosyntax
