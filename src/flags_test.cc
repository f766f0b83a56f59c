/*
 * Tests the command-line reader, the target read from the environment and the flag summary.
 * readArgs reruns init before each case, so the settings start at their defaults. It also puts a
 * program name first, because readFlags starts at argument one. Value cases check all four
 * settings after a successful read, and stop cases check the result and the message. The init test
 * sets and then unsets the four environment variables, and the summary is compared with a stored
 * file.
 */
#include "flags.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "helpers.h"

namespace {

struct Read {
  FlagsRead result;
  std::string msg;
};

// Taken by value, so putting the program name first leaves the caller's list alone.
Read readArgs(std::vector<const char*> args) {
  init();
  args.insert(args.begin(), "stubsmith");
  Read r{FlagsRead::ok, ""};
  // args.data() is a const char**, which converts to the const char* const* that readFlags takes.
  r.result = readFlags(static_cast<int>(args.size()), args.data(), &r.msg);
  return r;
}

struct ValueCase {
  std::vector<const char*> args;
  std::string typ, def, use, out;
};

TEST(ReadFlags, SetsValues) {
  // Reading stops without an error at a non-flag, "--", "-" or an empty argument, so flags after
  // it keep their defaults. A repeated flag keeps its last value.
  const ValueCase cases[] = {
      {{}, "Server", "", "", ""},
      {{"-t", "I", "-d", "a.go", "-u", "impl", "-o", "x.go"}, "I", "a.go", "impl", "x.go"},
      {{"-t=I", "--d", "a.go", "--u=impl", "-o=x.go"}, "I", "a.go", "impl", "x.go"},
      {{"-t", "A", "-t", "B"}, "B", "", "", ""},
      {{"-t=a=b"}, "a=b", "", "", ""},
      {{"-d="}, "Server", "", "", ""},
      {{"-t", ""}, "", "", "", ""},
      {{"-t", "-d=x"}, "-d=x", "", "", ""},
      // The value is the next argument whatever it holds; x then ends the reading.
      {{"-d", "-u", "x", "-o", "y", "-t", "z"}, "Server", "-u", "", ""},
      {{"-t", "T", "file.go", "-d", "f"}, "T", "", "", ""},
      {{"-t", "T", "--", "-d", "f"}, "T", "", "", ""},
      {{"-t", "T", "-", "-d", "f"}, "T", "", "", ""},
      {{"-t", "T", "", "-d", "f"}, "T", "", "", ""},
      {{"-d", "a", "-d", "b", "-"}, "Server", "b", "", ""},
  };
  for (const ValueCase& c : cases) {
    std::string shown;
    // The brackets make empty arguments visible in the trace.
    for (const char* a : c.args) shown.append(" [").append(a).append("]");
    SCOPED_TRACE(shown);
    Read r = readArgs(c.args);
    EXPECT_EQ(r.result, FlagsRead::ok);
    EXPECT_EQ(typ, c.typ);
    EXPECT_EQ(def, c.def);
    EXPECT_EQ(use, c.use);
    EXPECT_EQ(out, c.out);
  }
}

struct StopCase {
  std::vector<const char*> args;
  FlagsRead result;
  std::string msg;
};

TEST(ReadFlags, StopsOnErrorsAndHelp) {
  // Only the first stopping point counts: -h before -x asks for help, while -x before -h is an
  // error. "-hx" is not help, since only "h" and "help" match, and "--t" reaches the end without a
  // value.
  const StopCase cases[] = {
      {{"-x"}, FlagsRead::error, "flag provided but not defined: -x"},
      {{"--x=1"}, FlagsRead::error, "flag provided but not defined: -x"},
      {{"-T"}, FlagsRead::error, "flag provided but not defined: -T"},
      {{"-hx"}, FlagsRead::error, "flag provided but not defined: -hx"},
      {{"-H"}, FlagsRead::error, "flag provided but not defined: -H"},
      {{"-d", "f", "-o"}, FlagsRead::error, "flag needs an argument: -o"},
      {{"--t"}, FlagsRead::error, "flag needs an argument: -t"},
      {{"---d"}, FlagsRead::error, "bad flag syntax: ---d"},
      {{"-=x"}, FlagsRead::error, "bad flag syntax: -=x"},
      {{"--=x"}, FlagsRead::error, "bad flag syntax: --=x"},
      {{"-h"}, FlagsRead::help, ""},
      {{"-help"}, FlagsRead::help, ""},
      {{"--help"}, FlagsRead::help, ""},
      {{"-h=1"}, FlagsRead::help, ""},
      {{"-h", "-x"}, FlagsRead::help, ""},
      {{"-x", "-h"}, FlagsRead::error, "flag provided but not defined: -x"},
  };
  for (const StopCase& c : cases) {
    // Only the first argument is traced; the messages tell the rest apart.
    SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
    Read r = readArgs(c.args);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.msg, c.msg);
  }
}

TEST(Init, ReadsTheTargetFromTheEnvironment) {
  setenv("GOOS", "windows", 1);
  setenv("GOARCH", "arm64", 1);
  setenv("CGO_ENABLED", "0", 1);
  // GOFLAGS also holds other flags. build_context takes only the -tags field and splits it at
  // commas.
  setenv("GOFLAGS", "-mod=mod -tags=a,b", 1);
  init();
  EXPECT_EQ(target.goos, "windows");
  EXPECT_EQ(target.goarch, "arm64");
  EXPECT_FALSE(target.cgo);
  EXPECT_EQ(target.tags, (std::vector<std::string>{"a", "b"}));
  for (const char* name : {"GOOS", "GOARCH", "CGO_ENABLED", "GOFLAGS"}) unsetenv(name);
  init();
  // The host's GOOS comes from build_context with null arguments rather than a fixed name, so the
  // test passes on any machine.
  EXPECT_EQ(target.goos, gobuild::build_context(nullptr, nullptr, nullptr, nullptr).goos);
  EXPECT_TRUE(target.cgo);
  EXPECT_TRUE(target.tags.empty());
}

TEST(FlagSummary, ListsSettingsByNameWithTheDefaultOnT) {
  // init rebuilds the table and resets the defaults, so reads in earlier tests do not change the
  // summary.
  init();
  // What the reference tool prints when a setting is empty.
  EXPECT_EQ(flagSummary(), helpers::slurp(TESTDATA_DIR "/cli/summary"));
}

}  // namespace
