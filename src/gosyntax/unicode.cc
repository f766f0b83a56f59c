/*
 * Classifies runes by Unicode general category and decodes and encodes UTF-8, matching Go's
 * library behaviour. ASCII takes fast paths. Other runes get their category from ICU, except that
 * runes added after Unicode 13.0 or above U+10FFFF count as unassigned (Cn), so they are never
 * letters, digits, printable or space. decode_rune consumes one byte on any malformed input, which
 * lets fields and other callers resynchronise.
 */
#include "gosyntax/unicode.h"

#include <unicode/uchar.h>

namespace gosyntax {

namespace {

// Character classes follow Unicode 13.0, the version of the Go toolchain
// whose behaviour we match: characters added later count as unassigned.
inline bool known(char32_t r) {
  UVersionInfo age;
  u_charAge(static_cast<UChar32>(r), age);
  // Only versions up to 13.0 pass; a rune from 13.1 or later is treated as unassigned.
  return age[0] < 13 || (age[0] == 13 && age[1] == 0);
}

inline uint32_t gc_mask(char32_t r) {
  // Values above U+10FFFF are settled without asking ICU.
  if (r > 0x10FFFF || !known(r)) return U_GC_CN_MASK;
  return U_GET_GC_MASK(static_cast<UChar32>(r));
}

}  // namespace

bool is_letter(char32_t r) {
  // OR with 0x20 folds upper to lower case: 'Q' (0x51) becomes 0x71, 'q'. Neighbours such as '['
  // land outside a–z.
  if (r < 0x80) return (r | 0x20) >= 'a' && (r | 0x20) <= 'z';
  return (gc_mask(r) & U_GC_L_MASK) != 0;
}

bool is_digit(char32_t r) {
  if (r < 0x80) return r >= '0' && r <= '9';
  return (gc_mask(r) & U_GC_ND_MASK) != 0;
}

bool is_upper(char32_t r) {
  if (r < 0x80) return r >= 'A' && r <= 'Z';
  return (gc_mask(r) & U_GC_LU_MASK) != 0;
}

bool is_print(char32_t r) {
  if (r < 0x80) return r >= 0x20 && r < 0x7F;
  // In Latin-1, 0x80–0xA0 and the soft hyphen 0xAD are not printable.
  if (r <= 0xFF) return r >= 0xA1 && r != 0xAD;
  constexpr uint32_t kMask = U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK | U_GC_P_MASK | U_GC_S_MASK;
  // Above 0xFF no space separator counts, so U+3000 is not printable although it is a space.
  return (gc_mask(r) & kMask) != 0;
}

bool is_space(char32_t r) {
  switch (r) {
    case '\t': case '\n': case '\v': case '\f': case '\r': case ' ': case 0x85: case 0xA0:
      return true;
    default:
      // Latin-1 runes are space only if the switch lists them, so U+001C is not. Above 0xFF any Z
      // category counts, but U+200B and U+FEFF (format characters) do not.
      return r > 0xFF && (gc_mask(r) & U_GC_Z_MASK) != 0;
  }
}

char32_t to_lower(char32_t r) {
  if (r < 0x80) return (r >= 'A' && r <= 'Z') ? r + 0x20 : r;
  // Unassigned or out-of-range runes map to themselves, so U+2C2F stays as it is.
  if (r > 0x10FFFF || !known(r)) return r;
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(r)));
}

std::pair<char32_t, int> decode_rune(std::string_view s) {
  constexpr char32_t kError = 0xFFFD;
  size_t n = s.size();
  // Length 0 only for empty input, so a loop that advances by the length stops only at the end.
  if (n == 0) return {kError, 0};
  auto b = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned c0 = b(0);
  if (c0 < 0x80) return {c0, 1};
  // A lone continuation byte (80–BF), C0 and C1 (which could only start overlong two-byte forms)
  // and F5–FF (beyond U+10FFFF) are errors at once.
  if (c0 < 0xC2 || c0 > 0xF4) return {kError, 1};
  auto cont = [](unsigned c) { return c >= 0x80 && c <= 0xBF; };
  if (c0 < 0xE0) {
    if (n < 2 || !cont(b(1))) return {kError, 1};
    return {((c0 & 0x1F) << 6) | (b(1) & 0x3F), 2};
  }
  // Second-byte ranges exclude overlong forms, surrogates and values above U+10FFFF.
  unsigned lo = 0x80, hi = 0xBF;
  if (c0 == 0xE0) lo = 0xA0;
  if (c0 == 0xED) hi = 0x9F;
  if (c0 == 0xF0) lo = 0x90;
  if (c0 == 0xF4) hi = 0x8F;
  // The second byte is checked before any later byte is needed. A truncated "\xe2\x82" thus fails
  // at the third byte with length 1, not 2.
  if (n < 2 || b(1) < lo || b(1) > hi) return {kError, 1};
  if (c0 < 0xF0) {
    if (n < 3 || !cont(b(2))) return {kError, 1};
    return {((c0 & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F), 3};
  }
  if (n < 4 || !cont(b(2)) || !cont(b(3))) return {kError, 1};
  // "\xf0\x9f\x98\x80" gives 0x1F<<12 | 0x18<<6 | 0 = 0x1F600.
  return {((c0 & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F), 4};
}

void append_rune(std::string& out, char32_t r) {
  // The length follows the value range, one to four bytes. U+00E4 becomes 0xC0|3 and 0x80|0x24,
  // that is C3 A4.
  if (r < 0x80) {
    out.push_back(static_cast<char>(r));
  } else if (r < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (r >> 6)));
    out.push_back(static_cast<char>(0x80 | (r & 0x3F)));
  } else if (r < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (r >> 12)));
    out.push_back(static_cast<char>(0x80 | ((r >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (r & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (r >> 18)));
    out.push_back(static_cast<char>(0x80 | ((r >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((r >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (r & 0x3F)));
  }
}

bool is_exported(std::string_view name) {
  // An empty name or an invalid byte decodes as U+FFFD, which is not upper case.
  return is_upper(decode_rune(name).first);
}

std::vector<std::string_view> fields(std::string_view s) {
  std::vector<std::string_view> out;
  size_t start = std::string_view::npos;
  // start is npos between fields. Each step advances by at least one byte, since the remaining
  // text is never empty inside the loop.
  for (size_t i = 0; i < s.size();) {
    auto [r, n] = decode_rune(s.substr(i));
    // Malformed bytes decode as U+FFFD, which is not space, so they join a field.
    bool space = is_space(r);
    if (space && start != std::string_view::npos) {
      out.push_back(s.substr(start, i - start));
      start = std::string_view::npos;
    } else if (!space && start == std::string_view::npos) {
      start = i;
    }
    i += static_cast<size_t>(n);
  }
  // A field running to the end of s has no closing space and is added here.
  if (start != std::string_view::npos) out.push_back(s.substr(start));
  return out;
}

}  // namespace gosyntax
