/*
 * Tests of dump_tree. Each test builds a tree by hand with TreeBuilder's arena `a` and its
 * helpers, dumps it into a temporary file and compares the text with the expected lines. One file
 * set is shared by all of them; it holds "decl.go", whose lines begin at offsets 0, 10 and 20. The
 * tests cover positions, quoting, back-references, absent fields, line directives, buffer flushes,
 * marks on records of a second arena, failing writes and deep nesting.
 */
#include "gosyntax/dump.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "gosyntax/arena.h"
#include "gosyntax/tree_builder_test.h"
#include "helpers.h"

namespace gosyntax {
namespace {

/// Dumps root into a temporary file and returns the text.
std::string dump_text(const FileSet& fset, const Node* root, int* rc = nullptr) {
  // mkstemp replaces the trailing XXXXXX in place, so the template must be a writable array. The
  // file is unlinked once read back, so each call leaves nothing behind.
  char path[] = "/tmp/dump_test_XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  // When rc is given, it receives what dump_tree returned: 0, or the errno of the first failed
  // write.
  int r = dump_tree(fd, fset, root);
  if (rc != nullptr) *rc = r;
  close(fd);
  // A file that cannot be read back compares as an empty text.
  std::string out = helpers::slurp(path).value_or("");
  unlink(path);
  return out;
}

class DumpTest : public ::testing::Test, protected TreeBuilder {
 protected:
  // With lines at offsets 0, 10 and 20, offset 0 is 1:1, offset 8 is 1:9, offset 12 is 2:3 and
  // offset 21 is 3:2, as the expectations below show.
  DumpTest() {
    file_ = fset_.add_file("decl.go", 200);
    file_->add_line(0);
    file_->add_line(10);
    file_->add_line(20);
  }
  // Turns a byte offset in decl.go into a position of the file set.
  Pos at(int64_t offset) { return file_->pos(offset); }

  FileSet fset_;
  SourceFile* file_;
};

// The Ident's Obj is nil and so absent, which leaves three field lines. Each line starts with its
// number right-aligned in six columns and two blanks.
TEST_F(DumpTest, RecordWithPositionAndText) {
  Ident* x = id("x", at(0));
  EXPECT_EQ(dump_text(fset_, x),
            "     0  *ast.Ident {\n"
            "     1  .  NamePos: decl.go:1:1\n"
            "     2  .  Name: \"x\"\n"
            "     3  }\n");
}

// Fields print in the descriptor's order, not the order they are set here: Unresolved is set
// before Scope_ but printed after it.
TEST_F(DumpTest, LevelsBackReferencesAndFilter) {
  // A file whose declared name is also in its unresolved list, an object
  // met twice, a nil list (absent), an empty list and a zero position.
  File* f = a.make<File>();
  f->Package = at(0);
  f->Name = id("p", at(8));
  Ident* use = id("a\"b\\c\td\x7f", at(12));
  Object* obj = a.make<Object>();
  obj->Kind = ObjKind::Var;
  obj->Name = "v";
  obj->Data = ObjData{true, 3};
  use->Obj = obj;
  // The nil Results field is absent, so it gets no line. The zero Return position prints as "-".
  ReturnStmt* ret = a.make<ReturnStmt>();  // Results stays nil
  ExprStmt* es = a.make<ExprStmt>();
  es->X = use;
  BlockStmt* body = a.make<BlockStmt>();
  body->List_ = list<Stmt>({es, ret});
  FuncDecl* fd = a.make<FuncDecl>();
  fd->Name = id("f", at(21));
  fd->Name->Obj = obj;
  fd->Body = body;
  fd->Type = a.make<FuncType>();
  fd->Type->Params = a.make<FieldList>();
  fd->Type->Params->List_.nonnil = true;  // empty, not nil
  f->Decls = list<Decl>({fd});
  f->Unresolved = list<Ident>({use, nullptr});
  Scope* sc = a.make<Scope>();
  sc->Objects.nonnil = true;
  f->Scope_ = sc;

  EXPECT_EQ(dump_text(fset_, f),
            "     0  *ast.File {\n"
            "     1  .  Package: decl.go:1:1\n"
            "     2  .  Name: *ast.Ident {\n"
            "     3  .  .  NamePos: decl.go:1:9\n"
            "     4  .  .  Name: \"p\"\n"
            "     5  .  }\n"
            "     6  .  Decls: []ast.Decl (len = 1) {\n"
            "     7  .  .  0: *ast.FuncDecl {\n"
            "     8  .  .  .  Name: *ast.Ident {\n"
            "     9  .  .  .  .  NamePos: decl.go:3:2\n"
            "    10  .  .  .  .  Name: \"f\"\n"
            "    11  .  .  .  .  Obj: *ast.Object {\n"
            "    12  .  .  .  .  .  Kind: var\n"
            "    13  .  .  .  .  .  Name: \"v\"\n"
            "    14  .  .  .  .  .  Data: 3\n"
            "    15  .  .  .  .  }\n"
            "    16  .  .  .  }\n"
            "    17  .  .  .  Type: *ast.FuncType {\n"
            "    18  .  .  .  .  Func: -\n"
            "    19  .  .  .  .  Params: *ast.FieldList {\n"
            "    20  .  .  .  .  .  Opening: -\n"
            "    21  .  .  .  .  .  List: []*ast.Field (len = 0) {}\n"
            "    22  .  .  .  .  .  Closing: -\n"
            "    23  .  .  .  .  }\n"
            "    24  .  .  .  }\n"
            "    25  .  .  .  Body: *ast.BlockStmt {\n"
            "    26  .  .  .  .  Lbrace: -\n"
            "    27  .  .  .  .  List: []ast.Stmt (len = 2) {\n"
            "    28  .  .  .  .  .  0: *ast.ExprStmt {\n"
            "    29  .  .  .  .  .  .  X: *ast.Ident {\n"
            "    30  .  .  .  .  .  .  .  NamePos: decl.go:2:3\n"
            "    31  .  .  .  .  .  .  .  Name: \"a\\\"b\\\\c\\td\\u007f\"\n"
            "    32  .  .  .  .  .  .  .  Obj: *(obj @ 11)\n"
            "    33  .  .  .  .  .  .  }\n"
            "    34  .  .  .  .  .  }\n"
            "    35  .  .  .  .  .  1: *ast.ReturnStmt {\n"
            "    36  .  .  .  .  .  .  Return: -\n"
            "    37  .  .  .  .  .  }\n"
            "    38  .  .  .  .  }\n"
            "    39  .  .  .  .  Rbrace: -\n"
            "    40  .  .  .  }\n"
            "    41  .  .  }\n"
            "    42  .  }\n"
            "    43  .  Scope: *ast.Scope {\n"
            "    44  .  .  Objects: map[string]*ast.Object (len = 0) {}\n"
            "    45  .  }\n"
            "    46  .  Unresolved: []*ast.Ident (len = 2) {\n"
            "    47  .  .  0: *(obj @ 29)\n"
            "    48  .  .  1: nil\n"
            "    49  .  }\n"
            "    50  }\n");
}

// The directive's column is 0, so a position at or after offset 20 has no column and takes the
// path that prints Position's own text, "other.go:7". The Ident at offset 12 lies before the
// directive and keeps decl.go:2:3.
TEST_F(DumpTest, ScalarsMapsAndLineDirectives) {
  // "//line other.go:7" (no column) takes effect at offset 20.
  file_->add_line_column_info(20, "other.go", 7, 0);
  ChanType* ch = a.make<ChanType>();
  ch->Begin = at(21);
  ch->Dir = SEND | RECV;
  ch->Value = id("T", at(12));
  CompositeLit* cl = a.make<CompositeLit>();
  cl->Type = ch;
  cl->Incomplete = true;
  Object* o1 = a.make<Object>();
  o1->Kind = ObjKind::Con;
  o1->Name = "b";
  Scope* sc = a.make<Scope>();
  ObjectEntry* entries = a.array<ObjectEntry>(2);
  entries[0] = ObjectEntry{"a", o1};
  entries[1] = ObjectEntry{"b", o1};
  sc->Objects = ObjectMap{entries, 2, true};
  BasicLit* lit = a.make<BasicLit>();
  lit->Kind = Token::STRING;
  // The value holds quotes and a backslash, so it is not plain and goes through append_quoted,
  // which escapes each of them.
  lit->Value = "\"\\n\"";
  KeyValueExpr* kv = a.make<KeyValueExpr>();
  kv->Key = lit;
  kv->Value = cl;
  EXPECT_EQ(dump_text(fset_, kv),
            "     0  *ast.KeyValueExpr {\n"
            "     1  .  Key: *ast.BasicLit {\n"
            "     2  .  .  ValuePos: -\n"
            "     3  .  .  Kind: STRING\n"
            "     4  .  .  Value: \"\\\"\\\\n\\\"\"\n"
            "     5  .  }\n"
            "     6  .  Colon: -\n"
            "     7  .  Value: *ast.CompositeLit {\n"
            "     8  .  .  Type: *ast.ChanType {\n"
            "     9  .  .  .  Begin: other.go:7\n"
            "    10  .  .  .  Arrow: -\n"
            "    11  .  .  .  Dir: 3\n"
            "    12  .  .  .  Value: *ast.Ident {\n"
            "    13  .  .  .  .  NamePos: decl.go:2:3\n"
            "    14  .  .  .  .  Name: \"T\"\n"
            "    15  .  .  .  }\n"
            "    16  .  .  }\n"
            "    17  .  .  Lbrace: -\n"
            "    18  .  .  Rbrace: -\n"
            "    19  .  .  Incomplete: true\n"
            "    20  .  }\n"
            "    21  }\n");
  // Marks outlive a dump. This second dump uses a scope and object that the first dump never
  // reached, so its back-reference counts lines of this dump only.
  EXPECT_EQ(dump_text(fset_, sc),
            "     0  *ast.Scope {\n"
            "     1  .  Objects: map[string]*ast.Object (len = 2) {\n"
            "     2  .  .  \"a\": *ast.Object {\n"
            "     3  .  .  .  Kind: const\n"
            "     4  .  .  .  Name: \"b\"\n"
            "     5  .  .  }\n"
            "     6  .  .  \"b\": *(obj @ 2)\n"
            "     7  .  }\n"
            "     8  }\n");
}

TEST_F(DumpTest, LargeDumpStreamsAndNumbersWiden) {
  // Over a million lines: the buffer is flushed many times and line numbers
  // outgrow their six columns.
  const int n = 260000;
  Node** items = a.array<Node*>(n);
  for (int i = 0; i < n; ++i) items[i] = id("identifier", at(1));
  BlockStmt* b = a.make<BlockStmt>();
  b->List_ = List<Stmt>{items, n, true};
  std::string out = dump_text(fset_, b);
  // The size of one element's opening line at six-column width. Each element has four lines, so
  // out.size() is far above this bound.
  const size_t per = std::string("     0  .  .  0: *ast.Ident {\n").size();
  EXPECT_GT(out.size(), n * per);
  // Element i opens on line 3 + 4i.
  EXPECT_NE(out.find("\n999999  .  .  249999: *ast.Ident {\n"), std::string::npos);
  EXPECT_NE(out.find("\n1000000  .  .  .  NamePos: decl.go:1:2\n"), std::string::npos);
  size_t last = out.rfind('\n', out.size() - 2);
  EXPECT_EQ(out.substr(last + 1), std::to_string(4 * n + 5) + "  }\n");
}

// Objects with i % 3 == 0 come from the tree's arena and the rest from `other`. Each object is
// referenced by two consecutive Idents.
TEST_F(DumpTest, RecordsOfAnotherArenaAreMarked) {
  // Objects from a second arena, far from the tree, each met twice: the
  // second meeting is a back-reference to the first.
  Arena other;
  const int n = 3000;
  Node** items = a.array<Node*>(2 * n);
  for (int i = 0; i < n; ++i) {
    Object* obj = (i % 3 == 0 ? a : other).make<Object>();
    obj->Kind = ObjKind::Var;
    obj->Name = "v";
    for (int k = 0; k < 2; ++k) {
      Ident* v = id("v", at(1));
      v->Obj = obj;
      items[2 * i + k] = v;
    }
  }
  BlockStmt* b = a.make<BlockStmt>();
  b->List_ = List<Stmt>{items, 2 * n, true};
  std::string out = dump_text(fset_, b);
  size_t refs = 0;
  // Each match moves k past its own start, so every "Obj: *(obj @ " is counted once. There must be
  // exactly one per object, from its second meeting.
  for (size_t k = 0; (k = out.find("Obj: *(obj @ ", k)) != std::string::npos; ++k) ++refs;
  EXPECT_EQ(refs, size_t{n});
}

// Writes to /dev/full fail with ENOSPC. The small dump is buffered until finish, so its single
// flush is the write that fails.
TEST_F(DumpTest, FailingWriteEndsSilently) {
  int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  Ident* x = id("x", at(0));
  EXPECT_EQ(dump_tree(fd, fset_, x), ENOSPC);
  // A text of several buffers, met once a write has failed, is dropped a
  // buffer at a time like the rest, never copied whole into one.
  std::string name(size_t{3} << 20, 'a');
  EXPECT_EQ(dump_tree(fd, fset_, id(name, at(0))), ENOSPC);
  close(fd);
  // Here the write fails with EBADF. The result depends only on that failure, so it does not
  // matter that x already carries a mark from the first dump.
  EXPECT_EQ(dump_tree(-1, fset_, x), EBADF);
}

// A thousand ParenExprs put the inner Ident's fields at level 1001, far beyond the 32 levels of
// dots copied at once. The expected text is one blank (the end of the number's two) followed by
// 1001 copies of ".  ".
TEST_F(DumpTest, DeepNestingDumps) {
  Node* x = id("x", at(1));
  for (int i = 0; i < 1000; ++i) {
    ParenExpr* p = a.make<ParenExpr>();
    p->X = x;
    x = p;
  }
  std::string out = dump_text(fset_, x);
  EXPECT_NE(out.find(std::string(" ") + [] {
                       std::string s;
                       for (int i = 0; i < 1001; ++i) s += ".  ";
                       return s;
                     }() + "Name: \"x\"\n"),
            std::string::npos);
}

}  // namespace
}  // namespace gosyntax
