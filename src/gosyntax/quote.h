// Go-style quoting of texts.
#pragma once

#include <string>
#include <string_view>

namespace gosyntax {

/// Appends s as a double-quoted Go string literal (strconv.Quote, %q).
void append_quoted(std::string& out, std::string_view s);
std::string quote(std::string_view s);

/// Sets *out to the value of a Go string literal, quoted or raw
/// (strconv.Unquote); false when lit is not one.
bool unquote(std::string_view lit, std::string* out);

}  // namespace gosyntax
