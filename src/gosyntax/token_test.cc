#include "gosyntax/token.h"

#include <gtest/gtest.h>

namespace gosyntax {
namespace {

TEST(Token, SpellingsAndKeywords) {
  for (int i = 0; i <= static_cast<int>(Token::keyword_end); ++i) {
    Token t = static_cast<Token>(i);
    if (is_keyword(t)) {
      EXPECT_EQ(lookup(token_string(t)), t) << token_string(t);
    } else {
      EXPECT_EQ(lookup(token_string(t)), Token::IDENT) << token_string(t);
    }
  }
  EXPECT_EQ(token_string(Token::EOF_), "EOF");
  EXPECT_EQ(token_string(Token::AND_NOT_ASSIGN), "&^=");
  EXPECT_EQ(token_string(Token::TILDE), "~");
  EXPECT_EQ(token_string(Token::FALLTHROUGH), "fallthrough");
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
