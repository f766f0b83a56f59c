/*
 * Checks that every keyword and token spelling round-trips through lookup and token_string, and
 * that binary precedences follow Go's five levels.
 */
#include "gosyntax/token.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace gosyntax {
namespace {

// Go's 25 keywords look up to their tokens, and those spell them; the
// spelling of every other token looks up as an identifier.
TEST(Token, SpellingsAndKeywords) {
  const std::set<std::string_view> keywords = {
      "break",   "case",   "chan",   "const",  "continue", "default", "defer",  "else",   "fallthrough",
      "for",     "func",   "go",     "goto",   "if",       "import",  "interface", "map", "package",
      "range",   "return", "select", "struct", "switch",   "type",    "var"};
  // Guards the list itself, since the loop below skips exactly these texts.
  ASSERT_EQ(keywords.size(), 25u);
  for (std::string_view k : keywords) EXPECT_EQ(token_string(lookup(k)), k);
  // Goes over every enum value, markers included. A marker spells "token(N)", which starts with
  // 't' but is not "type", so it too must look up as IDENT.
  for (int i = 0; i <= static_cast<int>(Token::keyword_end); ++i) {
    Token t = static_cast<Token>(i);
    if (keywords.count(token_string(t)) != 0) continue;
    EXPECT_EQ(lookup(token_string(t)), Token::IDENT) << token_string(t);
  }
  EXPECT_EQ(token_string(Token::EOF_), "EOF");
  EXPECT_EQ(token_string(Token::AND_NOT_ASSIGN), "&^=");
  EXPECT_EQ(token_string(Token::TILDE), "~");
  EXPECT_EQ(token_string(Token::FALLTHROUGH), "fallthrough");
  // Keywords are case-sensitive: a capitalised "Func" is an identifier.
  EXPECT_EQ(lookup("Func"), Token::IDENT);
  EXPECT_EQ(lookup("sel"), Token::IDENT);
}

TEST(Token, Precedence) {
  EXPECT_EQ(precedence(Token::LOR), 1);
  EXPECT_EQ(precedence(Token::LAND), 2);
  EXPECT_EQ(precedence(Token::GEQ), 3);
  EXPECT_EQ(precedence(Token::XOR), 4);
  EXPECT_EQ(precedence(Token::AND_NOT), 5);
  EXPECT_EQ(precedence(Token::ASSIGN), 0);
  EXPECT_EQ(precedence(Token::ARROW), 0);
}

}  // namespace
}  // namespace gosyntax
