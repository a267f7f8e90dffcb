// The bash completion: it loads cleanly, completes the long options, file names for their
// values and the collection's names for --select (never expanded by the shell), and is
// installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "support/case_name.h"

namespace e2e {
namespace {

using testsupport::CaseName;
using testsupport::PrintTo;

const std::string kScript =
    (std::filesystem::path(DAT2TDT_SOURCE_DIR) / "completions" / "dat2tdt.bash").string();

// bash without start-up files, in `dir`, running `commands` after the completion is loaded.
testsupport::DetachedRun Bash(const std::filesystem::path& dir, const std::string& commands) {
  testsupport::PtyOptions options;
  options.argv = {"/bin/bash", "--norc", "--noprofile", "-c", "source \"$0\" && " + commands,
                  kScript};
  options.env = testsupport::DefaultEnvironment();
  options.cwd = dir.string();
  return testsupport::RunWithoutTerminal(options, kDeadline);
}

TEST(Completion, LoadsCleanlyAndRegistersForTheCommand) {
  const TempDir dir;
  const auto run = Bash(dir.path(), "complete -p dat2tdt");
  EXPECT_EQ(run.status, ExitStatus::Exited(0));
  EXPECT_EQ(run.out, "complete -F _dat2tdt dat2tdt\n");
  EXPECT_EQ(run.err, "");
}

struct Completing {
  const char* name;
  std::vector<std::string> words;  // after the command; the last is being completed
  std::string replies;             // one per line
};

class CompletionTest : public ::testing::TestWithParam<Completing> {};

// The words are handed to the completion function as bash would split the command line.
TEST_P(CompletionTest, OffersTheseWords) {
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat",
            Collection({Record().Name("Epson FX-80"), Record().Name("Epson $(touch hacked)"),
                        Record().Name("Star")}));
  WriteFile(dir.path() / "andere.dat", Collection({Record().Name("Andere")}));
  std::string command = "COMP_WORDS=('" DAT2TDT_BINARY "'";
  for (const std::string& w : GetParam().words) {
    command += " '";
    command += w;
    command += '\'';
  }
  command +=
      "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _dat2tdt; "
      "printf '%s\\n' \"${COMPREPLY[@]}\" | sort";
  const auto run = Bash(dir.path(), command);
  EXPECT_EQ(run.status, ExitStatus::Exited(0));
  EXPECT_EQ(run.out, GetParam().replies);
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "hacked"));
}

INSTANTIATE_TEST_SUITE_P(
    E2e, CompletionTest,
    ::testing::Values(
        Completing{"AllLongOptions",
                   {""},
                   "--compile=\n--dump\n--file=\n--force\n--help\n--list\n--no-mouse\n"
                   "--output=\n"
                   "--select=\n--version\n"},
        Completing{"OnePrefix", {"--li"}, "--list\n"},
        Completing{"TwoPrefixes", {"--d"}, "--dump\n"},
        Completing{"FileValue", {"--file", "=", "and"}, "andere.dat\n"},
        Completing{"ShortFileValue", {"-f", "dr"}, "drucker.dat\n"},
        Completing{"NamesOfTheCollection",
                   {"--select", "=", "Epson"},
                   "Epson $(touch hacked)\nEpson FX-80\n"},
        Completing{"NamesOfTheNamedCollection", {"-f", "andere.dat", "-s", ""}, "Andere\n"}),
    CaseName());

// make install puts the completion where bash-completion looks for it, beside the program and
// its man page.
TEST(CompletionInstall, GoesWhereBashCompletionLooks) {
  const TempDir prefix;
  testsupport::PtyOptions options;
  options.argv = {"/usr/bin/cmake", "--install", DAT2TDT_BUILD_DIR, "--prefix",
                  prefix.path().string()};
  options.env = testsupport::DefaultEnvironment();
  const auto run = testsupport::RunWithoutTerminal(options, kDeadline);
  ASSERT_EQ(run.status, ExitStatus::Exited(0)) << run.err;
  EXPECT_EQ(testsupport::ReadFile(prefix.path() / "share/bash-completion/completions/dat2tdt"),
            testsupport::ReadFile(kScript));
  EXPECT_TRUE(std::filesystem::exists(prefix.path() / "bin/dat2tdt"));
  EXPECT_TRUE(std::filesystem::exists(prefix.path() / "share/man/man1/dat2tdt.1"));
}

}  // namespace
}  // namespace e2e
