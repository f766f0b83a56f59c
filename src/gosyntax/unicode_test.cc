/*
 * Checks the rune classes, including the Unicode 13 cut-off, the strictness of UTF-8 decoding,
 * space splitting, export checks and quote's escaping against fixed expected strings.
 */
#include "gosyntax/unicode.h"

#include <gtest/gtest.h>

#include "gosyntax/quote.h"

namespace gosyntax {
namespace {

TEST(Unicode, Classes) {
  EXPECT_TRUE(is_letter('a'));
  EXPECT_TRUE(is_letter(U'\u00e4'));
  EXPECT_TRUE(is_letter(U'\u65e5'));
  EXPECT_TRUE(is_letter(U'\u02b0'));  // Lm
  EXPECT_FALSE(is_letter('_'));
  EXPECT_FALSE(is_letter(U'\u0663'));
  EXPECT_TRUE(is_digit(U'\u0663'));
  EXPECT_FALSE(is_digit(U'\u00b2'));  // No, not Nd
  EXPECT_TRUE(is_upper(U'\u00c4'));
  EXPECT_FALSE(is_upper(U'\u01c5'));  // Lt
  EXPECT_EQ(to_lower(U'\u00c4'), U'\u00e4');
  EXPECT_EQ(to_lower('Q'), U'q');
  // Simple mapping gives one rune. U+0130 lowers to plain 'i' without the combining dot a full
  // mapping would add.
  EXPECT_EQ(to_lower(U'\u0130'), U'i');  // simple mapping
  EXPECT_FALSE(is_letter(0x110000));
  // Classes are those of Unicode 13: later additions are unassigned.
  EXPECT_FALSE(is_letter(U'\u0870'));
  EXPECT_FALSE(is_upper(U'\u2c2f'));
  EXPECT_EQ(to_lower(U'\u2c2f'), U'\u2c2f');
  EXPECT_FALSE(is_print(U'\U0001FAE0'));
}

TEST(Unicode, DecodeRune) {
  using R = std::pair<char32_t, int>;
  EXPECT_EQ(decode_rune(""), (R{0xFFFD, 0}));
  EXPECT_EQ(decode_rune("a"), (R{'a', 1}));
  EXPECT_EQ(decode_rune("\xc3\xa4x"), (R{0xE4, 2}));
  EXPECT_EQ(decode_rune("\xf0\x9f\x98\x80"), (R{0x1F600, 4}));
  EXPECT_EQ(decode_rune("\xef\xbf\xbd"), (R{0xFFFD, 3}));
  // Lone continuation bytes, overlong forms, a surrogate, values above U+10FFFF, a lead byte above
  // F4 and truncated sequences must all yield U+FFFD with length 1.
  for (std::string_view bad : {"\x80", "\xc0\xaf", "\xc1\xbf", "\xe0\x80\xaf", "\xed\xa0\x80",
                               "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xe2\x82", "\xc3"}) {
    EXPECT_EQ(decode_rune(bad), (R{0xFFFD, 1})) << quote(bad);
  }
}

TEST(Unicode, SpaceAndFields) {
  for (char32_t r : {U' ', U'\t', U'\n', U'\v', U'\f', U'\r', U'\u0085', U'\u00a0', U'\u2003', U'\u3000'}) {
    EXPECT_TRUE(is_space(r)) << static_cast<uint32_t>(r);
  }
  for (char32_t r : {U'x', U'\u200b', U'\ufeff', U'\u001c'}) EXPECT_FALSE(is_space(r)) << static_cast<uint32_t>(r);
  using V = std::vector<std::string_view>;
  // The em space U+2003 (e2 80 83) separates fields like ASCII space, and quotes get no special
  // treatment.
  EXPECT_EQ(fields("  module\t\"a b\"\xe2\x80\x83x "), (V{"module", "\"a", "b\"", "x"}));
  EXPECT_EQ(fields(" \u00a0 "), V{});
  EXPECT_EQ(fields("\xff\xfe"), V{"\xff\xfe"});  // invalid bytes are no space
}

TEST(Unicode, IsExported) {
  EXPECT_TRUE(is_exported("Foo"));
  EXPECT_TRUE(is_exported("\xc3\x84x"));  // Ä
  EXPECT_FALSE(is_exported("foo"));
  EXPECT_FALSE(is_exported("_Foo"));
  EXPECT_FALSE(is_exported(""));
  EXPECT_FALSE(is_exported("\xc3"));
  EXPECT_FALSE(is_exported("\xe6\x97\xa5"));  // Lo
}

TEST(Quote, MatchesReference) {
  // Text and quoted form as the reference prints a raw string's value.
  std::string_view text =
      "`a\x01\x7f\t\v\"\\ \u00a0\u00ad\u00e9\u2028\U0001F600\ue000\u0378\u0301\u200b\U000E0001"
      "\u3000\u00a1\u00ff\u0085\U0010FFFF\U0001F3FB\u08A0\u1F00\u0e3f\u2060\ufffd`";
  EXPECT_EQ(quote(text),
            "\"`a\\x01\\u007f\\t\\v\\\"\\\\ \\u00a0\\u00ad\u00e9\\u2028\U0001F600\\ue000\\u0378"
            "\u0301\\u200b\\U000e0001\\u3000\u00a1\u00ff\\u0085\\U0010ffff\U0001F3FB\u08A0\u1F00"
            "\u0e3f\\u2060\ufffd`\"");
  // quote escapes runes newer than Unicode 13, since the class functions count them as
  // unprintable.
  EXPECT_EQ(quote("\U0001FAE0\u0870\u2c2f"), "\"\\U0001fae0\\u0870\\u2c2f\"");
  // The explicit length keeps the leading NUL, which would otherwise end the literal.
  EXPECT_EQ(quote(std::string_view("\x00\a\b\f\n\r\xff\xc3", 8)),
            "\"\\x00\\a\\b\\f\\n\\r\\xff\\xc3\"");
  std::string out = "x=";
  append_quoted(out, "");
  EXPECT_EQ(out, "x=\"\"");
}

}  // namespace
}  // namespace gosyntax
