// The lexical scanner for Go source text.
#pragma once

#include <cstdint>
#include <string>
#include <memory>
#include <string_view>

#include "gosyntax/arena.h"
#include "gosyntax/text_pool.h"
#include "gosyntax/errors.h"
#include "gosyntax/position.h"
#include "gosyntax/token.h"

namespace gosyntax {

struct StopTable;  // the bytes that end a run of plain ones

class Scanner {
 public:
  enum Mode : unsigned {
    ScanComments = 1,
    DontInsertSemis = 2,
    /// Texts of identifiers, literals and comments are copies in the arena
    /// (see TextPool), not views of the source.
    CopyTexts = 4,
    /// Only the start of src will be scanned: room is made for the line
    /// table of a few lines, not of all of it.
    HeadOnly = 8,
  };

  /// Prepares to scan src, the contents of file. Errors go to *errors;
  /// literals that need rewriting are copied into *arena.
  void init(SourceFile* file, std::string_view src, ErrorList* errors, unsigned mode,
            Arena* arena);
  /// The next token, its position and its literal text:
  ///  - identifiers, keywords, numbers, runes and strings: their source text;
  ///  - comments (ScanComments only): the text without the final newline;
  ///    raw strings and comments holding '\r' lose it (a copy in the arena);
  ///  - SEMICOLON: ";" when written, "\n" when a newline or the end of the
  ///    file ends the statement (a comment ending the line yields the
  ///    semicolon first, at the comment's position, then the comment);
  ///  - ILLEGAL: the offending character (U+FFFD's bytes for invalid UTF-8);
  ///  - operators and EOF: empty.
  Token scan(Pos* pos, std::string_view* lit);

 private:
  void next();
  void next_slow();
  void skip_plain(const StopTable& stop);
  unsigned char peek() const;
  void error(int64_t offset, std::string msg);
  std::string_view scan_comment();
  bool find_line_end();
  void update_line_info(int64_t next, int64_t offs, std::string_view text);
  std::string_view scan_identifier();
  Token scan_word(std::string_view* lit, bool* insert_semi);
  Token scan_operator(int32_t ch, Pos pos, std::string_view* lit, bool* insert_semi);
  Token scan_number(std::string_view* lit);
  int digits(int base, int64_t* invalid);
  bool scan_escape(int32_t quote);
  std::string_view scan_rune();
  std::string_view scan_string();
  std::string_view scan_raw_string();
  void skip_whitespace();
  Token switch2(Token t0, Token t1);
  Token switch3(Token t0, Token t1, int32_t ch2, Token t2);
  Token switch4(Token t0, Token t1, int32_t ch2, Token t2, Token t3);
  std::string_view strip_cr(std::string_view s, bool comment);

  SourceFile* file_ = nullptr;
  std::string dir_;  // directory of the file name, with its trailing slash
  std::string_view src_;
  ErrorList* errors_ = nullptr;
  Arena* arena_ = nullptr;
  unsigned mode_ = 0;
  std::unique_ptr<TextPool> texts_;  // with CopyTexts

  int32_t ch_ = ' ';         // current character; -1 at the end
  int64_t offset_ = 0;       // offset of ch_
  int64_t rd_offset_ = 0;    // offset after ch_
  int64_t line_offset_ = 0;  // offset of the current line
  bool insert_semi_ = false;
};

}  // namespace gosyntax
