/*
 * Writes and reads Go string literals. append_quoted copies runs of printable ASCII at once,
 * passes printable UTF-8 runes through unchanged, and turns quotes, backslashes, control
 * characters, non-printable runes and invalid bytes into escapes. unquote takes a raw or
 * interpreted literal back to its bytes and returns false on any malformed form.
 */
#include "gosyntax/quote.h"

#include <cstdint>

#include "gosyntax/unicode.h"

namespace gosyntax {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Writes exactly the given number of lowercase hex digits, most significant first, dropping higher
// bits: v=0x1F with 2 digits gives "1f".
void append_hex(std::string& out, char32_t v, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(kHex[(v >> shift) & 0xF]);
}

}  // namespace

void append_quoted(std::string& out, std::string_view s) {
  out.push_back('"');
  size_t i = 0;
  while (i < s.size()) {
    // Printable ASCII runs go in at once.
    size_t j = i;
    while (j < s.size()) {
      unsigned char b = static_cast<unsigned char>(s[j]);
      // A run ends at a control byte, at DEL or any non-ASCII byte, or at a byte that needs a
      // backslash.
      if (b < 0x20 || b >= 0x7F || b == '"' || b == '\\') break;
      ++j;
    }
    if (j > i) {
      out.append(s.data() + i, j - i);
      i = j;
      // Without this check, s[i] below would read past the end once the run has taken the rest of
      // the text.
      if (i == s.size()) break;
    }
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    char32_t r = c;
    int w = 1;
    if (c >= 0x80) {
      auto [dr, dw] = decode_rune(s.substr(i));
      r = dr;
      w = dw;
      // Width 1 with U+FFFD marks an undecodable byte, escaped as \x with its value; a correctly
      // encoded U+FFFD is three bytes wide and is not taken here.
      if (r == 0xFFFD && w == 1) {
        out += "\\x";
        append_hex(out, c, 2);
        ++i;
        continue;
      }
      if (is_print(r)) {
        out.append(s.substr(i, static_cast<size_t>(w)));
        i += static_cast<size_t>(w);
        continue;
      }
    }
    // Reached by ASCII controls, DEL and non-printable runes; i moves past the whole rune before
    // its escape is chosen.
    i += static_cast<size_t>(w);
    switch (r) {
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\v': out += "\\v"; break;
      default:
        if (r < ' ') {
          out += "\\x";
          append_hex(out, r, 2);
        } else if (r < 0x10000) {
          out += "\\u";
          append_hex(out, r, 4);
        } else {
          out += "\\U";
          append_hex(out, r, 8);
        }
    }
  }
  out.push_back('"');
}

std::string quote(std::string_view s) {
  std::string out;
  append_quoted(out, s);
  return out;
}

bool unquote(std::string_view lit, std::string* out) {
  out->clear();
  // Fewer than two bytes cannot hold an opening and a closing delimiter.
  if (lit.size() < 2) return false;
  if (lit.front() == '`') {
    if (lit.back() != '`') return false;
    std::string_view body = lit.substr(1, lit.size() - 2);
    // A backtick inside the body would end a raw literal early; carriage returns are dropped from
    // what is kept.
    if (body.find('`') != std::string_view::npos) return false;
    for (char c : body)
      if (c != '\r') out->push_back(c);
    return true;
  }
  if (lit.front() != '"' || lit.back() != '"') return false;
  std::string_view s = lit.substr(1, lit.size() - 2);
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    // An unescaped quote or line feed cannot occur inside an interpreted literal.
    if (c == '"' || c == '\n') return false;
    if (c != '\\') {
      out->push_back(c);
      i++;
      continue;
    }
    // A backslash as the last byte has no escape letter after it.
    if (++i >= s.size()) return false;
    char e = s[i++];
    switch (e) {
      case 'a': out->push_back('\a'); break;
      case 'b': out->push_back('\b'); break;
      case 'f': out->push_back('\f'); break;
      case 'n': out->push_back('\n'); break;
      case 'r': out->push_back('\r'); break;
      case 't': out->push_back('\t'); break;
      case 'v': out->push_back('\v'); break;
      case '\\': out->push_back('\\'); break;
      case '"': out->push_back('"'); break;
      case 'x': case 'u': case 'U': {
        int n = e == 'x' ? 2 : e == 'u' ? 4 : 8;
        if (i + static_cast<size_t>(n) > s.size()) return false;
        uint32_t v = 0;
        for (int k = 0; k < n; k++) {
          int h = hex(s[i + static_cast<size_t>(k)]);
          if (h < 0) return false;
          v = v << 4 | static_cast<uint32_t>(h);
        }
        i += static_cast<size_t>(n);
        if (e == 'x') {
          // A \x escape yields one raw byte, not a rune: \xff appends byte 0xFF, not its two-byte
          // UTF-8 form.
          out->push_back(static_cast<char>(v));
          break;
        }
        if (v > 0x10FFFF || (v >= 0xD800 && v < 0xE000)) return false;
        append_rune(*out, v);
        break;
      }
      default: {
        // An octal escape is exactly three digits with e as the first: \101 gives 65, while \400
        // gives 256 and is refused below.
        if (e < '0' || e > '7' || i + 2 > s.size()) return false;
        uint32_t v = static_cast<uint32_t>(e - '0');
        for (int k = 0; k < 2; k++) {
          char d = s[i++];
          if (d < '0' || d > '7') return false;
          v = v << 3 | static_cast<uint32_t>(d - '0');
        }
        if (v > 255) return false;
        out->push_back(static_cast<char>(v));
      }
    }
  }
  return true;
}

}  // namespace gosyntax
