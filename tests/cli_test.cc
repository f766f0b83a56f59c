// The command line of the built binary: what reaches standard error and
// standard output, the exit status, and that nothing is written when the
// run stops before the phases.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "helpers.h"

namespace {

namespace fs = std::filesystem;

// The flag summary, as the reference tool prints it.
const std::string kSummary = helpers::slurp(TESTDATA_DIR "/cli/summary").value_or("");
const std::string kUsage = "Usage of stubsmith:\n" + kSummary;

// "@" in an argument stands for the fixture project's directory.
const std::string kProject = TESTDATA_DIR "/cli/project";

struct Case {
  std::string name;
  std::vector<std::string> args;
  std::string err;  // exact standard error
  int status;
  int stubs = -1;  // stubs expected in the generated file; -1: not checked
  std::string arg0 = "stubsmith";
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> cases() {
  const std::vector<std::string> valid = {"-t", "Server", "-d", "@/api.go", "-u", "@/impl",
                                          "-o", "stubs.go"};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = valid;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  // The fixture declares Server with two methods and no interface Nope.
  return {
      {"NoArguments", {}, kSummary, 2},
      // A //go:generate line that forgets a flag must fail the generate step.
      {"OutputForgotten", {"-d", "@/api.go", "-u", "@/impl"}, kSummary, 2},
      {"DeclaringFileForgotten", {"-u", "@/impl", "-o", "stubs.go"}, kSummary, 2},
      {"ImplementationForgotten", {"-d", "@/api.go", "-o", "stubs.go"}, kSummary, 2},
      {"AllSettingsGiven", valid, "", 0, 2},
      {"RepeatedFlagKeepsLaterValue", with({"-t", "Nope"}), "", 0, 0},
      {"RepeatedFlagKeepsLaterValueAgain", {"-t=Nope", "--t=Server", "-d", "@/api.go", "-u",
                                            "@/impl", "-o", "stubs.go"}, "", 0, 2},
      {"MixedFlagForms", {"--t=Server", "-d=@/api.go", "--u", "@/impl", "-o", "stubs.go"}, "", 0},
      {"EmptyValueAfterEquals", {"-d=", "-u", "@/impl", "-o", "stubs.go"}, kSummary, 2},
      {"EmptyArgumentAsValue", {"-t", "", "-d", "@/api.go", "-u", "@/impl", "-o", "stubs.go"},
       kSummary, 2},
      {"LaterFlagEmptiesSetting", with({"-d="}), kSummary, 2},
      {"ValueTakenWhateverItHolds", {"-d", "-u", "x", "-o", "y", "-t", "z"}, kSummary, 2},
      {"NonFlagEndsReading", {"-t", "T", "file.go", "-d", "f", "-u", "p", "-o", "o"}, kSummary, 2},
      {"DoubleDashEndsReading", {"-t", "T", "--", "-d", "f", "-u", "p", "-o", "o"}, kSummary, 2},
      {"LoneDashEndsReading", {"-t", "T", "-", "-d", "f", "-u", "p", "-o", "o"}, kSummary, 2},
      {"EmptyArgumentEndsReading", {"-t", "T", "", "-d", "f", "-u", "p", "-o", "o"}, kSummary, 2},
      {"UndefinedFlag", {"-x"}, "flag provided but not defined: -x\n" + kUsage, 2},
      {"UndefinedFlagWithValue", {"--x=1"}, "flag provided but not defined: -x\n" + kUsage, 2},
      {"UndefinedAfterValidSettings", with({"-x"}), "flag provided but not defined: -x\n" + kUsage, 2},
      {"NamesAreCaseSensitive", {"-T", "I"}, "flag provided but not defined: -T\n" + kUsage, 2},
      {"HelpPrefixIsNotHelp", {"-hx"}, "flag provided but not defined: -hx\n" + kUsage, 2},
      {"CapitalHIsNotHelp", {"-H"}, "flag provided but not defined: -H\n" + kUsage, 2},
      {"LastFlagWithoutValue", {"-o"}, "flag needs an argument: -o\n" + kUsage, 2},
      {"ValidSettingsThenFlagWithoutValue", with({"--o"}),
       "flag needs an argument: -o\n" + kUsage, 2},
      {"TripleDash", {"---d"}, "bad flag syntax: ---d\n" + kUsage, 2},
      {"DashEquals", {"-=x"}, "bad flag syntax: -=x\n" + kUsage, 2},
      {"DoubleDashEquals", {"--=x", "-t", "T"}, "bad flag syntax: --=x\n" + kUsage, 2},
      {"HelpShort", {"-h"}, kUsage, 2},
      {"HelpLong", {"-help"}, kUsage, 2},
      {"HelpDoubleDash", {"--help"}, kUsage, 2},
      {"HelpWithValue", {"-h=1"}, kUsage, 2},
      {"HelpAfterValidSettings", with({"-h"}), kUsage, 2},
      {"UsageNamesArgumentZeroAsGiven", {"-h"}, "Usage of ./bin/stub smith:\n" + kSummary, 2,
       -1, "./bin/stub smith"},
  };
}

// Runs the binary with the case's argument zero and arguments in dir.
helpers::RunResult runBinary(const Case& c, const fs::path& dir) {
  std::vector<std::string> args;
  for (std::string a : c.args) {
    if (size_t at = a.find('@'); at != std::string::npos) a.replace(at, 1, kProject);
    args.push_back(a);
  }
  return helpers::runStubsmith(args, dir, c.arg0);
}

class CommandLine : public testing::TestWithParam<Case> {};

TEST_P(CommandLine, StderrAndExitStatus) {
  const Case& c = GetParam();
  helpers::TempDir base;
  const fs::path dir = base.path() / "run";
  fs::create_directory(dir);

  helpers::RunResult r = runBinary(c, dir);

  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, c.status);
  // Stopped before the phases: no output file. (/tmp/ast is not checked
  // here: any process on the machine may write it meanwhile.)
  if (!c.err.empty()) {
    EXPECT_TRUE(fs::is_empty(dir));
  } else {
    std::string generated = helpers::slurp(dir / "stubs.go").value_or("");
    EXPECT_FALSE(generated.empty());
    if (c.stubs >= 0) {
      int stubs = 0;
      for (size_t at = generated.find("\nfunc "); at != std::string::npos;
           at = generated.find("\nfunc ", at + 1))
        ++stubs;
      EXPECT_EQ(stubs, c.stubs) << generated;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
