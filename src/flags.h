// The four settings and the command-line reader that sets them.
#pragma once

#include <string>
#include <string_view>

#include "gobuild/buildtags.h"

/// The settings, set from -t, -d, -u and -o and only read afterwards.
extern std::string typ;  ///< name of the interface type (default "Server")
extern std::string def;  ///< the file that declares the type
extern std::string use;  ///< directory of the implementing package
extern std::string out;  ///< path of the generated file

/// The platform the implementing package is compiled for, from the
/// environment as the go command reads it ($GOOS, $GOARCH, $CGO_ENABLED and
/// the -tags of $GOFLAGS): it decides which of its files are read.
extern gobuild::BuildContext target;

/// Start-up: declares the settings with their defaults and reads the
/// target from the environment. Runs once, before the command line is read.
void init();

/// How reading the command line ended.
enum class FlagsRead { ok, help, error };

/// Reads the arguments after argument zero into the settings. Stops at the
/// first non-flag, "-", empty argument or after "--". On error *msg holds the
/// message (without line feed). Writes nothing.
FlagsRead readFlags(int argc, const char* const* argv, std::string* msg);

/// The flag summary: two lines per setting, ordered by flag name.
std::string flagSummary();

/// Reads the command line; on a command-line error or a help request writes
/// the message, the usage header and the summary to standard error and ends
/// the process with exit status 2.
void readCommandLine(int argc, const char* const* argv);
