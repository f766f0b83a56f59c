// Stopping the run with a diagnostic line.
#pragma once

#include <string_view>

/// Writes "<base name of file>:<line>: <msg>" and a line feed (none when msg
/// already ends with one) to standard error in one write, then ends the
/// process with exit status 1. Every failure after the command line goes here.
/// The line is always one line: every byte of msg below 0x20 but its final
/// line feed, and 0x7f, is written as \x and two lower-case hex digits.
[[noreturn]] void fatal_at(const char* file, int line, std::string_view msg);

/// Writes text to standard error in one write (continuing only after a
/// partial write); a failed write is ignored.
void writeStderr(std::string_view text);

/// Stops the run, naming the reporting statement's file and line.
#define FATAL(msg) ::fatal_at(__FILE__, __LINE__, (msg))
