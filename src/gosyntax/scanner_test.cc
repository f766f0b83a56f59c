#include "gosyntax/scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gosyntax/source.h"

namespace gosyntax {
namespace {

// Scans src completely and returns every error, sorted, one per line ("ok"
// when there is none), as the reference prints an error list.
std::string lexical_errors(std::string_view filename, std::string_view src) {
  FileSet fset;
  Arena arena;
  ErrorList errors;
  Scanner s;
  s.init(fset.add_file(filename, static_cast<int64_t>(src.size())), src, &errors, 0, &arena);
  Pos pos;
  std::string_view lit;
  while (s.scan(&pos, &lit) != Token::EOF_) {
  }
  errors.sort();
  if (errors.empty()) return "ok\n";
  std::string out;
  for (const Error& e : errors.list) out += e.str() + "\n";
  return out;
}

// Each tests/testdata/lexical/NAME.go comes with NAME.txt, the reference's
// error list for that file, named by its path below lexical/ (line directives
// resolve relative names against that path's directory).
TEST(Scanner, LexicalErrorFixtures) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  fs::path root = fs::path(TESTDATA_DIR) / "lexical";
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.path().extension() == ".go") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_GT(files.size(), 50u);
  for (const fs::path& go : files) {
    std::string src, want, err;
    ASSERT_TRUE(read_file(go.string(), &src, &err)) << err;
    fs::path txt = go;
    txt.replace_extension(".txt");
    ASSERT_TRUE(read_file(txt.string(), &want, &err)) << err;
    std::string name = go.lexically_relative(root).string();
    EXPECT_EQ(lexical_errors(name, src), want) << name;
  }
}

// Tokens as "TOKEN lit" lines, with positions when with_pos.
std::string tokens(std::string_view src, unsigned mode, bool with_pos = false,
                   std::string_view filename = "x.go") {
  FileSet fset;
  Arena arena;
  ErrorList errors;
  Scanner s;
  s.init(fset.add_file(filename, static_cast<int64_t>(src.size())), src, &errors, mode, &arena);
  std::string out;
  for (;;) {
    Pos pos;
    std::string_view lit;
    Token t = s.scan(&pos, &lit);
    if (with_pos) out += fset.position(pos).str() + " ";
    out += token_string(t);
    if (!lit.empty()) {
      out += " ";
      out += lit == "\n" ? "\\n" : lit;
    }
    out += "|";
    if (t == Token::EOF_) break;
  }
  return out;
}

TEST(Scanner, TokensAndLiterals) {
  struct Case {
    std::string_view src;
    unsigned mode;
    std::string_view want;
  };
  const Case cases[] = {
      // Keywords carry their text; operators have none; ';' and newlines differ.
      {"package p; func", 0, "package package|IDENT p|; ;|func func|EOF|"},
      {"x\n", 0, "IDENT x|; \\n|EOF|"},
      {"x", 0, "IDENT x|; \\n|EOF|"},
      {"x\n", Scanner::DontInsertSemis, "IDENT x|EOF|"},
      {"+ += ++ - -= -- * *= / /= % %= & &= && &^ &^= | |= || ^ ^= << <<= >> >>= <- "
       "== < > = ! != <= >= := ... ( [ { , . ) ] } : ~",
       0,
       "+|+=|++|-|-=|--|*|*=|/|/=|%|%=|&|&=|&&|&^|&^=||||=||||^|^=|<<|<<=|>>|>>=|<-|"
       "==|<|>|=|!|!=|<=|>=|:=|...|(|[|{|,|.|)|]|}|:|~|EOF|"},
      // Tokens after which a newline ends the statement.
      {"a\n1\n1.5\n1i\n'a'\n\"s\"\n`r`\nbreak\ncontinue\nfallthrough\nreturn\n++\n--\n)\n]\n}\n", 0,
       "IDENT a|; \\n|INT 1|; \\n|FLOAT 1.5|; \\n|IMAG 1i|; \\n|CHAR 'a'|; \\n|STRING \"s\"|; \\n|"
       "STRING `r`|; \\n|break break|; \\n|continue continue|; \\n|fallthrough fallthrough|; \\n|"
       "return return|; \\n|++|; \\n|--|; \\n|)|; \\n|]|; \\n|}|; \\n|EOF|"},
      {"(\n[\n{\n,\n+\nfunc\n", 0, "(|[|{|,|+|func func|EOF|"},
      // Numbers: a '.' followed by a digit starts a number, ".." is two periods.
      {".5 x.y .. ... 0x1p-2 1e+3 0b1_0 0o7 0X_f 1.e2", 0,
       "FLOAT .5|IDENT x|.|IDENT y|.|.|...|FLOAT 0x1p-2|FLOAT 1e+3|INT 0b1_0|INT 0o7|INT 0X_f|"
       "FLOAT 1.e2|; \\n|EOF|"},
      // Comments are skipped unless asked for; a comment ending the line
      // comes after the newline's semicolon.
      {"x // c\ny", 0, "IDENT x|; \\n|IDENT y|; \\n|EOF|"},
      {"x // c\ny", Scanner::ScanComments, "IDENT x|; \\n|COMMENT // c|IDENT y|; \\n|EOF|"},
      {"x /* a */ /* b\n */ y", Scanner::ScanComments,
       "IDENT x|; \\n|COMMENT /* a */|COMMENT /* b\n */|IDENT y|; \\n|EOF|"},
      {"x /* a */ y", Scanner::ScanComments, "IDENT x|COMMENT /* a */|IDENT y|; \\n|EOF|"},
      {"x /* a */", Scanner::ScanComments, "IDENT x|; \\n|COMMENT /* a */|EOF|"},
      {"( /* a\n */ y", Scanner::ScanComments, "(|COMMENT /* a\n */|IDENT y|; \\n|EOF|"},
      // Carriage returns are dropped from raw strings and comments, except
      // where that would close a block comment early.
      {"`a\r\nb\r` /*c\r\n*\r/*/ // d\r\n", Scanner::ScanComments,
       "STRING `a\nb`|; \\n|COMMENT /*c\n*\r/*/|COMMENT // d|EOF|"},
      {"/*\r/ */", Scanner::ScanComments, "COMMENT /*/ */|EOF|"},
      // Unicode identifiers; a non-ASCII digit cannot start one.
      {"\xc3\xa4\xd9\xa3 _x9 \xe6\x97\xa5\xe6\x9c\xac", 0,
       "IDENT \xc3\xa4\xd9\xa3|IDENT _x9|IDENT \xe6\x97\xa5\xe6\x9c\xac|; \\n|EOF|"},
      {"\xd9\xa3", 0, "ILLEGAL \xd9\xa3|EOF|"},
      // Illegal characters keep the pending newline state and read as
      // themselves; an invalid byte reads as U+FFFD.
      {"x #\n", 0, "IDENT x|ILLEGAL #|; \\n|EOF|"},
      {"# \xff", 0, "ILLEGAL #|ILLEGAL \xef\xbf\xbd|EOF|"},
      {"\xef\xbb\xbfx \xef\xbb\xbf", 0, "IDENT x|ILLEGAL \xef\xbb\xbf|; \\n|EOF|"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tokens(c.src, c.mode), c.want) << c.src;
  }
}

// Comments, strings and blanks are passed a word at a time: whatever ends
// such a run is found wherever it falls in a word.
TEST(Scanner, RunsEndAtEveryPlaceInAWord) {
  const std::pair<std::string, std::string> kinds[] = {{"//", "\n"}, {"/*", "*/"}, {"\"", "\""}, {"`", "`"}};
  for (size_t pad = 0; pad < 18; ++pad) {
    SCOPED_TRACE(pad);
    const std::string a(pad, 'a'), col = std::to_string(pad + 4);
    for (const auto& [open, close] : kinds) {
      // A NUL, and a byte that is no UTF-8, reported at their columns.
      EXPECT_EQ(lexical_errors("x.go", "( " + open + a + std::string(1, '\0') + "bbbbbbbbb" + close),
                "x.go:1:" + std::to_string(pad + 3 + open.size()) + ": illegal character NUL\n")
          << open;
      EXPECT_EQ(lexical_errors("x.go", "( " + open + a + "\xff" + "bbbbbbbbb" + close),
                "x.go:1:" + std::to_string(pad + 3 + open.size()) + ": illegal UTF-8 encoding\n")
          << open;
    }
    // The delimiter that ends each, and the token after it.
    const std::string after = std::to_string(pad + 6);
    EXPECT_EQ(tokens("/*" + a + "*/x", 0, true),
              "x.go:1:" + std::to_string(pad + 5) + " IDENT x|x.go:1:" + after + " ; \\n|x.go:1:" + after + " EOF|");
    EXPECT_EQ(tokens("\"" + a + "\\\"\" x", 0), "STRING \"" + a + "\\\"\"|IDENT x|; \\n|EOF|");
    EXPECT_EQ(tokens("`" + a + "\n\r" + a + "` x", 0), "STRING `" + a + "\n" + a + "`|IDENT x|; \\n|EOF|");
    EXPECT_EQ(tokens("// " + a + "\r\n" + a + "x", Scanner::ScanComments, true),
              "x.go:1:1 COMMENT // " + a + "|x.go:2:1 IDENT " + a + "x|x.go:2:" +
                  std::to_string(pad + 2) + " ; \\n|x.go:2:" + std::to_string(pad + 2) + " EOF|");
    EXPECT_EQ(tokens("/* " + a + "\xc3\xa4*/", Scanner::ScanComments), "COMMENT /* " + a + "\xc3\xa4*/|EOF|");
    // Blanks before a token, on one line and across lines.
    EXPECT_TRUE(tokens(" \t\r" + std::string(pad, ' ') + "x", 0, true).starts_with("x.go:1:" + col + " IDENT x|"));
    EXPECT_TRUE(tokens(std::string(pad, ' ') + "\n" + std::string(pad, '\t') + "x", 0, true)
                    .starts_with("x.go:2:" + std::to_string(pad + 1) + " IDENT x|"));
  }
}

TEST(Scanner, Positions) {
  EXPECT_EQ(tokens("a\n\tb /* x\n */ c\n", 0, true),
            "x.go:1:1 IDENT a|x.go:1:2 ; \\n|x.go:2:2 IDENT b|x.go:2:4 ; \\n|x.go:3:5 IDENT c|"
            "x.go:3:6 ; \\n|x.go:3:7 EOF|");
  // The end of the file is no line start of its own: EOF after a final
  // newline stays on the last line. A semicolon at the end stands there too.
  EXPECT_EQ(tokens("a", 0, true), "x.go:1:1 IDENT a|x.go:1:2 ; \\n|x.go:1:2 EOF|");
  // Relative directive names are taken from the directory of the file.
  EXPECT_EQ(tokens("//line a.go:3\nx\n//line ../../b.go:4\ny\n//line /abs/c.go:5:2\nz", 0, true,
                   "sub/x.go"),
            "sub/a.go:3 IDENT x|sub/a.go:3 ; \\n|../b.go:4 IDENT y|../b.go:4 ; \\n|"
            "/abs/c.go:5:2 IDENT z|/abs/c.go:5:3 ; \\n|/abs/c.go:5:3 EOF|");
  EXPECT_EQ(tokens("//line ../b.go:4\ny", 0, true, "/tmp/lp/sub//x.go"),
            "/tmp/lp/b.go:4 IDENT y|/tmp/lp/b.go:4 ; \\n|/tmp/lp/b.go:4 EOF|");
}

// Identifier positions as the reference's syntax-tree dump shows them for a
// file full of line directives.
TEST(Scanner, DirectivePositionsMatchReference) {
  std::string_view src =
      "package p\n\n//line a.go:10\nvar x = 1\n\n/*line b.go:20:5*/ var y = 2\n"
      "var z = /*line :30:7*/ 3\n\n//line ../c.go:40\nfunc f() {\n\t//line :50\n\t_ = x\n"
      "\t/*line d.go:1:1*/ _ = y; _ = z\n}\nvar w = \"s\"\n//line :60:3\nvar v = `a\nb`\n";
  FileSet fset;
  Arena arena;
  ErrorList errors;
  Scanner s;
  s.init(fset.add_file("dd/sub/t.go", static_cast<int64_t>(src.size())), src, &errors, 0, &arena);
  std::string got;
  for (;;) {
    Pos pos;
    std::string_view lit;
    Token t = s.scan(&pos, &lit);
    if (t == Token::EOF_) break;
    if (t == Token::IDENT) got += fset.position(pos).str() + " " + std::string(lit) + "\n";
  }
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(got,
            "dd/sub/t.go:1:9 p\ndd/sub/a.go:10 x\ndd/sub/b.go:20:10 y\ndd/sub/b.go:21:5 z\n"
            "dd/c.go:40 f\ndd/c.go:42 _\ndd/c.go:42 x\ndd/sub/d.go:1:2 _\ndd/sub/d.go:1:6 y\n"
            "dd/sub/d.go:1:9 _\ndd/sub/d.go:1:13 z\ndd/sub/d.go:3:5 w\ndd/sub/d.go:60:7 v\n");
}

}  // namespace
}  // namespace gosyntax
