/*
 * Checks position text, the limit of the 32-bit position space, file lookup with line tables, line
 * directives, and ErrorList ordering and text.
 */
#include "gosyntax/position.h"

#include <gtest/gtest.h>

#include "gosyntax/errors.h"

namespace gosyntax {
namespace {

TEST(Position, Text) {
  EXPECT_EQ((Position{}).str(), "-");
  EXPECT_EQ((Position{"a.go", 0, 3, 7}).str(), "a.go:3:7");
  EXPECT_EQ((Position{"a.go", 0, 3, 0}).str(), "a.go:3");
  EXPECT_EQ((Position{"", 0, 3, 7}).str(), "3:7");
  EXPECT_EQ((Position{"a.go", 0, 0, 0}).str(), "a.go");
}

TEST(FileSet, RoomIsLimitedToThirtyTwoBitPositions) {
  FileSet fset;
  EXPECT_TRUE(fset.has_room(1000));
  // The next base becomes 2^31-998, which leaves INT32_MAX minus that base, 997 bytes: 500 fits
  // and 1000 does not.
  fset.add_file("a.go", (int64_t{1} << 31) - 1000);
  EXPECT_TRUE(fset.has_room(500));
  EXPECT_FALSE(fset.has_room(1000));
  EXPECT_FALSE(fset.has_room(int64_t{1} << 32));
}

TEST(FileSet, BasesLinesAndLookup) {
  FileSet fset;
  SourceFile* a = fset.add_file("a.go", 10);
  SourceFile* b = fset.add_file("b.go", 5);
  EXPECT_EQ(a->base(), 1);
  // b's base is 12, which is a's base 1 plus its size 10 plus 1.
  EXPECT_EQ(b->base(), 12);
  a->add_line(4);
  a->add_line(4);   // repeated offsets are ignored
  a->add_line(3);   // so are decreasing ones
  a->add_line(10);  // and the end of the file
  EXPECT_EQ(fset.file(1), a);
  EXPECT_EQ(fset.file(11), a);  // the end of a file still belongs to it
  EXPECT_EQ(fset.file(12), b);
  // b spans 12 to 17 (its base plus size 5), so 18 belongs to no file.
  EXPECT_EQ(fset.file(18), nullptr);
  EXPECT_EQ(fset.file(NoPos), nullptr);
  EXPECT_EQ(fset.position(a->pos(0)).str(), "a.go:1:1");
  // Offset 6 is on the line that starts at 4, so the column is 6-4+1=3.
  EXPECT_EQ(fset.position(a->pos(6)).str(), "a.go:2:3");
  EXPECT_EQ(fset.position(a->pos(3)).str(), "a.go:1:4");
  EXPECT_EQ(fset.position(a->pos(4)).str(), "a.go:2:1");
  EXPECT_EQ(fset.position(a->pos(10)).str(), "a.go:2:7");
  EXPECT_EQ(fset.position(b->pos(2)).str(), "b.go:1:3");
  EXPECT_EQ(fset.position(NoPos).str(), "-");
  EXPECT_EQ(a->offset(a->pos(6)), 6);
}

TEST(SourceFile, LineDirectives) {
  FileSet fset;
  SourceFile* f = fset.add_file("x.go", 40);
  for (int64_t off : {10, 20, 30}) f->add_line(off);
  f->add_line_column_info(10, "d.go", 100, 5);  // line 2 starts at d.go:100:5
  f->add_line_column_info(25, "e.go", 7, 0);    // no column from the middle of line 3 on
  f->add_line_column_info(25, "z.go", 1, 1);    // not after the last one: ignored
  EXPECT_EQ(fset.position(f->pos(3)).str(), "x.go:1:4");
  // Offset 12 is on the directive's own line, so the column is 5+(12-10)=7.
  EXPECT_EQ(fset.position(f->pos(12)).str(), "d.go:100:7");
  // Offset 22 is one line below the directive's line, so the line is 101 and the column stays raw:
  // 22-20+1=3.
  EXPECT_EQ(fset.position(f->pos(22)).str(), "d.go:101:3");
  // A directive with column 0 makes the column 0, so only "file:line" is printed.
  EXPECT_EQ(fset.position(f->pos(26)).str(), "e.go:7");
  EXPECT_EQ(fset.position(f->pos(33)).str(), "e.go:8");
  EXPECT_EQ(f->position(f->pos(33), false).str(), "x.go:4:4");
}

TEST(ErrorList, SortAndText) {
  ErrorList l;
  EXPECT_EQ(l.text(), "");
  l.add(Position{"b.go", 0, 1, 1}, "z");
  l.add(Position{"a.go", 0, 2, 1}, "y");
  l.add(Position{"a.go", 0, 2, 1}, "x");
  l.add(Position{"a.go", 0, 1, 9}, "w");
  l.add(Position{"a.go", 0, 10, 1}, "v");
  l.sort();
  std::string order;
  for (const Error& e : l.list) order += e.msg;
  // Expects the list sorted by file, then line and column, with errors at the same position
  // ordered by message.
  EXPECT_EQ(order, "wxyvz");
  EXPECT_EQ(l.text(), "a.go:1:9: w (and 4 more errors)");
  ErrorList two;
  two.add(Position{"a.go", 0, 3, 0}, "m");
  EXPECT_EQ(two.text(), "a.go:3: m");
  two.add(Position{}, "n");
  EXPECT_EQ(two.text(), "a.go:3: m (and 1 more errors)");
  // An invalid position leaves only the message.
  EXPECT_EQ(two.list[1].str(), "n");
}

}  // namespace
}  // namespace gosyntax
