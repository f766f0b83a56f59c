#include "diag.h"

#include <unistd.h>

#include <charconv>

void writeStderr(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(2, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<size_t>(n));
  }
}

namespace {

// The diagnostic line is built here: reporting that memory ran out must not
// allocate. A longer line is written in parts.
constexpr size_t kLineBuffer = size_t{1} << 16;
char line_buffer[kLineBuffer];
size_t line_length = 0;

void flushLine() {
  writeStderr({line_buffer, line_length});
  line_length = 0;
}

void put(char c) {
  if (line_length == kLineBuffer) flushLine();
  line_buffer[line_length++] = c;
}

void put(std::string_view s) {
  for (char c : s) put(c);
}

}  // namespace

void fatal_at(const char* file, int line, std::string_view msg) {
  // Nothing is allocated here: this also reports that memory ran out.
  std::string_view base = file;
  if (size_t slash = base.rfind('/'); slash != std::string_view::npos) base.remove_prefix(slash + 1);
  char number[16];
  char* end = std::to_chars(number, number + sizeof number, line).ptr;
  put(base);
  put(':');
  put({number, static_cast<size_t>(end - number)});
  put(": ");
  // Control bytes, which could move the cursor, recolour or retitle the
  // terminal or start a forged second line, are written as \xNN; the
  // message's own final line feed ends the line.
  for (size_t i = 0; i < msg.size(); ++i) {
    auto c = static_cast<unsigned char>(msg[i]);
    bool final_newline = c == '\n' && i + 1 == msg.size();
    if ((c < 0x20 && !final_newline) || c == 0x7f) {
      static constexpr char hex[] = "0123456789abcdef";
      put("\\x");
      put(hex[c >> 4]);
      put(hex[c & 15]);
    } else {
      put(static_cast<char>(c));
    }
  }
  if (msg.empty() || msg.back() != '\n') put('\n');
  flushLine();
  // No destructors or exit handlers: the phases may be mid-way through
  // anything, and whatever was written to files stays as written.
  ::_exit(1);
}
