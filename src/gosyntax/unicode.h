// Unicode character classes and UTF-8 decoding with Go's semantics.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gosyntax {

/// General category L*.
bool is_letter(char32_t r);
/// General category Nd.
bool is_digit(char32_t r);
/// General category Lu.
bool is_upper(char32_t r);
/// Letters, marks, numbers, punctuation, symbols and U+0020.
bool is_print(char32_t r);
/// White space as Go's unicode.IsSpace has it (Latin-1 spaces and Z*).
bool is_space(char32_t r);
/// Simple lower-case mapping.
char32_t to_lower(char32_t r);

/// Decodes one UTF-8 rune: the rune (0xFFFD on error) and its byte length
/// (1 on error, 0 for empty input).
std::pair<char32_t, int> decode_rune(std::string_view s);
/// Appends the UTF-8 encoding of r, a code point up to U+10FFFF.
void append_rune(std::string& out, char32_t r);

/// Whether the first rune of name is an upper-case letter.
bool is_exported(std::string_view name);

/// The runs of s between white space (is_space), as Go's strings.Fields.
std::vector<std::string_view> fields(std::string_view s);

}  // namespace gosyntax
