/*
 * Gives Go's tokens their spellings, binary precedences and keyword lookup. A constexpr table maps
 * each Token's enum value to its spelling, leaving the range markers blank so that token_string
 * can print them as "token(N)". lookup turns identifier text into keyword tokens, which token_test
 * checks by round-tripping every spelling through it.
 */
#include "gosyntax/token.h"

#include <array>

namespace gosyntax {

namespace {

// The table covers every enum value up to and including keyword_end, so the markers have slots
// too.
constexpr size_t kTokenCount = static_cast<size_t>(Token::keyword_end) + 1;

// Built at compile time. Entries not set stay empty string_views, which token_string takes to mean
// "no spelling".
constexpr std::array<std::string_view, kTokenCount> make_spellings() {
  std::array<std::string_view, kTokenCount> s{};
  auto set = [&s](Token t, std::string_view v) { s[static_cast<size_t>(t)] = v; };
  set(Token::ILLEGAL, "ILLEGAL");
  set(Token::EOF_, "EOF");
  set(Token::COMMENT, "COMMENT");
  set(Token::IDENT, "IDENT");
  set(Token::INT, "INT");
  set(Token::FLOAT, "FLOAT");
  set(Token::IMAG, "IMAG");
  set(Token::CHAR, "CHAR");
  set(Token::STRING, "STRING");
  set(Token::ADD, "+");
  set(Token::SUB, "-");
  set(Token::MUL, "*");
  set(Token::QUO, "/");
  set(Token::REM, "%");
  set(Token::AND, "&");
  set(Token::OR, "|");
  set(Token::XOR, "^");
  set(Token::SHL, "<<");
  set(Token::SHR, ">>");
  set(Token::AND_NOT, "&^");
  set(Token::ADD_ASSIGN, "+=");
  set(Token::SUB_ASSIGN, "-=");
  set(Token::MUL_ASSIGN, "*=");
  set(Token::QUO_ASSIGN, "/=");
  set(Token::REM_ASSIGN, "%=");
  set(Token::AND_ASSIGN, "&=");
  set(Token::OR_ASSIGN, "|=");
  set(Token::XOR_ASSIGN, "^=");
  set(Token::SHL_ASSIGN, "<<=");
  set(Token::SHR_ASSIGN, ">>=");
  set(Token::AND_NOT_ASSIGN, "&^=");
  set(Token::LAND, "&&");
  set(Token::LOR, "||");
  set(Token::ARROW, "<-");
  set(Token::INC, "++");
  set(Token::DEC, "--");
  set(Token::EQL, "==");
  set(Token::LSS, "<");
  set(Token::GTR, ">");
  set(Token::ASSIGN, "=");
  set(Token::NOT, "!");
  set(Token::NEQ, "!=");
  set(Token::LEQ, "<=");
  set(Token::GEQ, ">=");
  set(Token::DEFINE, ":=");
  set(Token::ELLIPSIS, "...");
  set(Token::LPAREN, "(");
  set(Token::LBRACK, "[");
  set(Token::LBRACE, "{");
  set(Token::COMMA, ",");
  set(Token::PERIOD, ".");
  set(Token::RPAREN, ")");
  set(Token::RBRACK, "]");
  set(Token::RBRACE, "}");
  set(Token::SEMICOLON, ";");
  set(Token::COLON, ":");
  set(Token::TILDE, "~");
  set(Token::BREAK, "break");
  set(Token::CASE, "case");
  set(Token::CHAN, "chan");
  set(Token::CONST, "const");
  set(Token::CONTINUE, "continue");
  set(Token::DEFAULT, "default");
  set(Token::DEFER, "defer");
  set(Token::ELSE, "else");
  set(Token::FALLTHROUGH, "fallthrough");
  set(Token::FOR, "for");
  set(Token::FUNC, "func");
  set(Token::GO, "go");
  set(Token::GOTO, "goto");
  set(Token::IF, "if");
  set(Token::IMPORT, "import");
  set(Token::INTERFACE, "interface");
  set(Token::MAP, "map");
  set(Token::PACKAGE, "package");
  set(Token::RANGE, "range");
  set(Token::RETURN, "return");
  set(Token::SELECT, "select");
  set(Token::STRUCT, "struct");
  set(Token::SWITCH, "switch");
  set(Token::TYPE, "type");
  set(Token::VAR, "var");
  return s;
}

constexpr auto kSpellings = make_spellings();

}  // namespace

std::string_view token_string(Token t) {
  size_t i = static_cast<size_t>(t);
  // The bound check guards values cast from integers beyond the enum. An empty entry falls through
  // to the marker switch: literal_beg, at index 3, has none and prints "token(3)".
  if (i < kTokenCount && !kSpellings[i].empty()) return kSpellings[i];
  // Go prints "token(N)" for values without a spelling; the markers have none.
  switch (t) {
    case Token::literal_beg: return "token(3)";
    case Token::literal_end: return "token(10)";
    case Token::operator_beg: return "token(11)";
    case Token::operator_end: return "token(60)";
    case Token::keyword_beg: return "token(61)";
    case Token::keyword_end: return "token(87)";
    default: return "token(?)";
  }
}

// Only binary operators have a precedence, and higher binds tighter: in a || b && c, && (2) groups
// before || (1).
int precedence(Token t) {
  switch (t) {
    case Token::LOR: return 1;
    case Token::LAND: return 2;
    case Token::EQL:
    case Token::NEQ:
    case Token::LSS:
    case Token::LEQ:
    case Token::GTR:
    case Token::GEQ: return 3;
    case Token::ADD:
    case Token::SUB:
    case Token::OR:
    case Token::XOR: return 4;
    case Token::MUL:
    case Token::QUO:
    case Token::REM:
    case Token::SHL:
    case Token::SHR:
    case Token::AND:
    case Token::AND_NOT: return 5;
    // Assignment, arrow, unary-only and all other tokens get kLowestPrec, so a binary-expression
    // loop stops at them.
    default: return kLowestPrec;
  }
}

Token lookup(std::string_view s) {
  // Keywords are 2 to 11 lower-case letters; a switch on length and first
  // letter keeps this cheap for the many identifiers that are not keywords.
  if (s.size() < 2 || s.size() > 11 || s[0] < 'b' || s[0] > 'v') return Token::IDENT;
  // Each branch below narrows to at most one candidate, then compares whole texts, so a prefix
  // such as "fo" or "cont" still yields IDENT.
  auto is = [&s](std::string_view k, Token t) { return s == k ? t : Token::IDENT; };
  switch (s[0]) {
    case 'b': return is("break", Token::BREAK);
    case 'c':
      if (s.size() == 4) {
        if (s == "case") return Token::CASE;
        return is("chan", Token::CHAN);
      }
      if (s.size() == 5) return is("const", Token::CONST);
      // Any 'c' text not of length 4 or 5 can only be "continue"; "cat" fails the comparison and
      // gives IDENT.
      return is("continue", Token::CONTINUE);
    case 'd':
      if (s.size() == 7) return is("default", Token::DEFAULT);
      return is("defer", Token::DEFER);
    case 'e': return is("else", Token::ELSE);
    case 'f':
      if (s.size() == 3) return is("for", Token::FOR);
      if (s.size() == 4) return is("func", Token::FUNC);
      // Lengths other than 3 and 4 are tried only against "fallthrough".
      return is("fallthrough", Token::FALLTHROUGH);
    case 'g':
      if (s.size() == 2) return is("go", Token::GO);
      return is("goto", Token::GOTO);
    case 'i':
      if (s.size() == 2) return is("if", Token::IF);
      if (s.size() == 6) return is("import", Token::IMPORT);
      return is("interface", Token::INTERFACE);
    case 'm': return is("map", Token::MAP);
    case 'p': return is("package", Token::PACKAGE);
    case 'r':
      if (s.size() == 5) return is("range", Token::RANGE);
      return is("return", Token::RETURN);
    case 's':
      if (s.size() == 6) {
        if (s == "select") return Token::SELECT;
        if (s == "struct") return Token::STRUCT;
        return is("switch", Token::SWITCH);
      }
      // Every 's' keyword has six letters, so other lengths are identifiers without a comparison,
      // as the "sel" test expects.
      return Token::IDENT;
    case 't': return is("type", Token::TYPE);
    case 'v': return is("var", Token::VAR);
    default: return Token::IDENT;
  }
}

}  // namespace gosyntax
