// Lexical tokens of Go and source positions as plain offsets.
#pragma once

#include <cstdint>
#include <string_view>

namespace gosyntax {

/// A position in a FileSet: the file's base plus a byte offset. 0 means none.
/// 32 bits, so that the commonest nodes (identifiers, literals) are small;
/// a FileSet holds at most 2 GiB of source.
using Pos = int32_t;
inline constexpr Pos NoPos = 0;

/// Tokens, in the order and with the spellings of Go's own token package.
enum class Token : uint8_t {
  ILLEGAL,
  EOF_,
  COMMENT,

  literal_beg,
  IDENT,   // main
  INT,     // 12345
  FLOAT,   // 123.45
  IMAG,    // 123.45i
  CHAR,    // 'a'
  STRING,  // "abc"
  literal_end,

  operator_beg,
  ADD,  // +
  SUB,  // -
  MUL,  // *
  QUO,  // /
  REM,  // %

  AND,      // &
  OR,       // |
  XOR,      // ^
  SHL,      // <<
  SHR,      // >>
  AND_NOT,  // &^

  ADD_ASSIGN,  // +=
  SUB_ASSIGN,  // -=
  MUL_ASSIGN,  // *=
  QUO_ASSIGN,  // /=
  REM_ASSIGN,  // %=

  AND_ASSIGN,      // &=
  OR_ASSIGN,       // |=
  XOR_ASSIGN,      // ^=
  SHL_ASSIGN,      // <<=
  SHR_ASSIGN,      // >>=
  AND_NOT_ASSIGN,  // &^=

  LAND,   // &&
  LOR,    // ||
  ARROW,  // <-
  INC,    // ++
  DEC,    // --

  EQL,     // ==
  LSS,     // <
  GTR,     // >
  ASSIGN,  // =
  NOT,     // !

  NEQ,       // !=
  LEQ,       // <=
  GEQ,       // >=
  DEFINE,    // :=
  ELLIPSIS,  // ...

  LPAREN,  // (
  LBRACK,  // [
  LBRACE,  // {
  COMMA,   // ,
  PERIOD,  // .

  RPAREN,     // )
  RBRACK,     // ]
  RBRACE,     // }
  SEMICOLON,  // ;
  COLON,      // :
  TILDE,      // ~
  operator_end,

  keyword_beg,
  BREAK,
  CASE,
  CHAN,
  CONST,
  CONTINUE,

  DEFAULT,
  DEFER,
  ELSE,
  FALLTHROUGH,
  FOR,

  FUNC,
  GO,
  GOTO,
  IF,
  IMPORT,

  INTERFACE,
  MAP,
  PACKAGE,
  RANGE,
  RETURN,

  SELECT,
  STRUCT,
  SWITCH,
  TYPE,
  VAR,
  keyword_end,
};

/// Go's spelling of a token: "+" for ADD, "func" for FUNC, "IDENT", "EOF", ...
std::string_view token_string(Token t);

/// Binary operator precedence (1 to 5); 0 for every other token.
int precedence(Token t);
inline constexpr int kLowestPrec = 0;
inline constexpr int kUnaryPrec = 6;
inline constexpr int kHighestPrec = 7;

/// The keyword token for a keyword's text, IDENT for any other text.
Token lookup(std::string_view ident);

inline bool is_literal(Token t) { return t > Token::literal_beg && t < Token::literal_end; }

}  // namespace gosyntax
