// The completions for bash, zsh and fish: bash's loads cleanly on bash-completion and completes
// the long options, file names for their values and the collection's names for --select
// (never expanded by the shell); each real shell, typed into under tmux, completes a name with
// blanks and an umlaut to one quoted word; each is installed where its shell looks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "support/case_name.h"
#include "support/tmux_session.h"

namespace e2e {
namespace {

using testsupport::CaseName;
using testsupport::PrintTo;

const std::filesystem::path kCompletions =
    std::filesystem::path(DAT2TDT_SOURCE_DIR) / "completions";
const std::string kScript = (kCompletions / "dat2tdt.bash").string();
// The bash-completion package's helpers, which the script builds on.
constexpr const char* kBashCompletion = "/usr/share/bash-completion/bash_completion";

// bash without start-up files, in `dir`, running `commands` after bash-completion and the
// completion are loaded.
testsupport::DetachedRun Bash(const std::filesystem::path& dir, const std::string& commands) {
  testsupport::PtyOptions options;
  options.argv = {"/bin/bash",
                  "--norc",
                  "--noprofile",
                  "-c",
                  R"(source "$1" && source "$0" && )" + commands,
                  kScript,
                  kBashCompletion};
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
  // The line as typed: bash splits "--file=x" into "--file", "=", "x" with no blanks between.
  std::string command = "COMP_WORDS=('" DAT2TDT_BINARY "'";
  std::string line = DAT2TDT_BINARY;
  std::string before;
  for (const std::string& w : GetParam().words) {
    command += " '";
    command += w;
    command += '\'';
    line += (w == "=" || before == "=" ? "" : " ") + w;
    before = w;
  }
  command += "); COMP_LINE='" + line +
             "'; COMP_POINT=${#COMP_LINE}; COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _dat2tdt; "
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
                   "--backup\n--backup=\n--check\n--compile=\n--dump\n--file=\n--force\n--help\n"
                   "--list\n--no-mouse\n--output=\n--select=\n--show=\n--suffix=\n--version\n"},
        Completing{"OnePrefix", {"--li"}, "--list\n"},
        Completing{"TwoPrefixes", {"--d"}, "--dump\n"},
        Completing{"FileValue", {"--file", "=", "and"}, "andere.dat\n"},
        Completing{"ShortFileValue", {"-f", "dr"}, "drucker.dat\n"},
        Completing{"NamesOfTheCollection",
                   {"--select", "=", "Epson"},
                   "Epson $(touch hacked)\nEpson FX-80\n"},
        Completing{"NamesOfTheNamedCollection", {"-f", "andere.dat", "-s", ""}, "Andere\n"},
        // What the user typed is unquoted by hand, never evaluated.
        Completing{"EscapedBlank", {"--show", "=", "Epson\\ F"}, "Epson FX-80\n"},
        Completing{"QuotedBlank", {"-s", "\"Epson $("}, "Epson $(touch hacked)\n"},
        Completing{"BackupControls", {"--backup", "=", "n"}, "never\nnil\nnone\nnumbered\n"}),
    CaseName());

// Each shell as a user has it, the program on PATH as dat2tdt, started under tmux.
struct Shell {
  const char* name;
  std::string start;  // the shell command line, given the test directory as $D
};

class CompletionShell : public ::testing::TestWithParam<Shell> {};

// Tab after a part of a name: the shell's line holds the whole name as one word, its blanks
// quoted; after a part that is quoted already, and with an umlaut; several names: what they
// share.
TEST_P(CompletionShell, CompletesANameWithBlanksToOneQuotedWord) {
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat",
            Collection({Record().Name("HP LaserJet II"), Record().Name("HP LaserJet 4L"),
                        Record().Name("B\x81rodrucker 24")}));
  std::filesystem::create_directory(dir.path() / "bin");
  std::filesystem::create_symlink(DAT2TDT_BINARY, dir.path() / "bin" / "dat2tdt");
  WriteFile(dir.path() / "bashrc",
            std::string("source ") + kBashCompletion + "\nsource " + kScript + "\nPS1='$ '\n");
  // zsh finds a completion by its file's name, _dat2tdt, as the install names it.
  std::filesystem::create_directories(dir.path() / "zsh" / "functions");
  std::filesystem::copy_file(kCompletions / "dat2tdt.zsh",
                             dir.path() / "zsh" / "functions" / "_dat2tdt");
  WriteFile(dir.path() / "zsh" / ".zshrc",
            "fpath=(" + (dir.path() / "zsh" / "functions").string() +
                " $fpath)\nautoload -Uz compinit && compinit -u -D\nPS1='$ '\n");
  const std::string command = "D='" + dir.path().string() + "' && export PATH=\"$D/bin:$PATH\" " +
                              "LANG=C.UTF-8 LC_ALL= && exec " + GetParam().start;
  testsupport::TmuxSession tmux(command, dir.path(), 100, 20);
  const auto line = [&](const std::string& typed, const std::string& completed) {
    tmux.Press("C-u");
    tmux.Type(typed);
    tmux.Press("Tab");
    // A row as tmux gives it, without its trailing blanks: exactly the prompt and the line.
    std::string row = "\n$ ";
    row.append(completed, 0, completed.find_last_not_of(' ') + 1);
    row += '\n';
    return tmux.WaitFor(
        [&] {
          std::string shown = "\n";
          shown += tmux.Capture();
          return shown.find(row) != std::string::npos;
        },
        kDeadline);
  };
  ASSERT_TRUE(
      tmux.WaitFor([&] { return testsupport::RowWith(tmux.Capture(), "$") >= 0; }, kDeadline))
      << tmux.Capture();
  EXPECT_TRUE(line("dat2tdt --select=B\xc3\xbc", "dat2tdt --select=B\xc3\xbcrodrucker\\ 24"))
      << tmux.Capture();
  EXPECT_TRUE(line("dat2tdt -s HP\\ LaserJet\\ 4", "dat2tdt -s HP\\ LaserJet\\ 4L"))
      << tmux.Capture();
  EXPECT_TRUE(line("dat2tdt --show=HP", "dat2tdt --show=HP\\ LaserJet\\ ")) << tmux.Capture();
}

INSTANTIATE_TEST_SUITE_P(
    Shells, CompletionShell,
    ::testing::Values(Shell{"Bash", "bash --rcfile \"$D/bashrc\" -i"},
                      Shell{"Zsh", "env ZDOTDIR=\"$D/zsh\" zsh -i"},
                      Shell{"Fish",
                            "fish --no-config -C 'set -g fish_autosuggestion_enabled 0; "
                            "source " +
                                (kCompletions / "dat2tdt.fish").string() +
                                "; function fish_prompt; echo -n \"\\$ \"; end'"}),
    CaseName());

// make install puts each completion where its shell looks for it, beside the program and its
// man page.
TEST(CompletionInstall, GoesWhereEachShellLooks) {
  const TempDir prefix;
  testsupport::PtyOptions options;
  options.argv = {"/usr/bin/cmake", "--install", DAT2TDT_BUILD_DIR, "--prefix",
                  prefix.path().string()};
  options.env = testsupport::DefaultEnvironment();
  const auto run = testsupport::RunWithoutTerminal(options, kDeadline);
  ASSERT_EQ(run.status, ExitStatus::Exited(0)) << run.err;
  EXPECT_EQ(testsupport::ReadFile(prefix.path() / "share/bash-completion/completions/dat2tdt"),
            testsupport::ReadFile(kScript));
  EXPECT_EQ(testsupport::ReadFile(prefix.path() / "share/zsh/site-functions/_dat2tdt"),
            testsupport::ReadFile(kCompletions / "dat2tdt.zsh"));
  EXPECT_EQ(testsupport::ReadFile(prefix.path() / "share/fish/vendor_completions.d/dat2tdt.fish"),
            testsupport::ReadFile(kCompletions / "dat2tdt.fish"));
  EXPECT_TRUE(std::filesystem::exists(prefix.path() / "bin/dat2tdt"));
  EXPECT_TRUE(std::filesystem::exists(prefix.path() / "share/man/man1/dat2tdt.1"));
  EXPECT_TRUE(std::filesystem::exists(prefix.path() / "share/man/man5/drucker.dat.5"));
  EXPECT_TRUE(std::filesystem::exists(prefix.path() / "share/man/de/man1/dat2tdt.1"));
  EXPECT_TRUE(std::filesystem::exists(prefix.path() / "share/dat2tdt/drucker.dat"));
}

}  // namespace
}  // namespace e2e
