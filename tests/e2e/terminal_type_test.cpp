// The real program on the terminal types people run: every control function it writes is one
// that TERM's terminfo entry sends (an unset or unknown TERM gets what every ANSI terminal
// has); a terminal that cannot place the cursor is refused before anything is read or written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "support/case_name.h"
#include "support/terminfo_checker.h"

namespace e2e {
namespace {

using testsupport::ControlFunctions;
using testsupport::PrintTo;
using testsupport::TerminfoChecker;

// What every ANSI terminal has, in terminfo's notation: the checker's entry for a TERM that is
// unset or unknown.
const std::vector<std::string> kPlainAnsi = {
    "cup=\\E[%i%p1%d;%p2%dH",
    "home=\\E[H",
    "el=\\E[K",
    "ed=\\E[J",
    "sgr0=\\E[m",
    "bold=\\E[1m",
    "rev=\\E[7m",
    "setaf=\\E[3%p1%dm",
    "setab=\\E[4%p1%dm",
    "clear=\\E[H\\E[J",
};

std::vector<std::string> WithTerm(const char* term) {
  std::vector<std::string> env = testsupport::DefaultEnvironment();
  std::erase_if(env, [](const std::string& v) { return v.starts_with("TERM="); });
  if (term != nullptr) env.push_back(std::string("TERM=") + term);
  return env;
}

TEST(Checker, SplitsOutputIntoControlFunctions) {
  EXPECT_EQ(ControlFunctions("ab\x1b[1;2Hc\r\n\x1b(B\x1b[m\x1b]0;t\a\x1b=x\x0f"),
            (std::vector<std::string>{"\x1b[1;2H", "\r", "\n", "\x1b(B", "\x1b[m", "\x1b]0;t\a",
                                      "\x1b=", "\x0f"}));
  // In an 8-bit character set 0x80-0x9F are C1 controls; in UTF-8 they are parts of text.
  EXPECT_EQ(ControlFunctions("\xc3\x9b", true), std::vector<std::string>{});
  EXPECT_EQ(ControlFunctions("\xc3\x9b", false), std::vector<std::string>{"\x9b"});
}

// The checker itself: what the entries send passes, and a few foreign functions are flagged.
TEST(Checker, FindsEveryTabStopFunction) {
  EXPECT_EQ(testsupport::TabStopFunctions("a\tb\x1bH\x1b[3g\x1b[g\x1b[Z\x1b[2I\x1b[5G\x1b[H\r\n"),
            (std::vector<std::string>{"\\x09", "\\EH", "\\E[3g", "\\E[g", "\\E[Z", "\\E[2I"}));
}

TEST(Checker, FlagsWhatTheEntryDoesNotSend) {
  struct Case {
    const char* term;
    const char* output;
    std::vector<std::string> foreign;
  };
  const Case cases[] = {
      {"xterm-256color",
       "\x1b[H\x1b[2H\x1b[r\x1b[K\x1b[0K\x1b[25;80H\x1b[?25l\x1b[1;24r\x1b[33;44mtext\x1b[38;5;"
       "200m\r\n\b",
       {}},
      {"xterm-256color",
       "\x1b[2;3f\x1b[38;5;300m\x1b[?2026h",
       {"\\E[2;3f", "\\E[38;5;300m", "\\E[?2026h"}},
      {"vt100", "\x1b[5;9H\x1b[7m\x1b[m\x1b[c\x1b[?2026$p", {}},
      {"vt100", "\x1b[33m\x1b[?25l\x1b[5X\x1b[5G", {"\\E[33m", "\\E[?25l", "\\E[5X", "\\E[5G"}},
      {"ansi", "\x1b[r\x1b[8;8r\x1b[2K\x1b[1K", {"\\E[r", "\\E[8;8r", "\\E[2K"}},
      // The mouse modes one by one where the entry has a mouse (XM, kmous), nowhere else, and
      // no other tracking mode.
      {"xterm-256color", "\x1b[?1000h\x1b[?1006h\x1b[?1006l\x1b[?1000l\x1b[?1003h", {"\\E[?1003h"}},
      {"linux", "\x1b[?1000h\x1b[?1006h\x1b[?1006l\x1b[?1000l", {}},
      {"vt220", "\x1b[?1000h\x1b[?1006l", {"\\E[?1000h", "\\E[?1006l"}},
      // Codes count one by one: linux has bold and 30-37 but not 90-97.
      {"linux", "\x1b[0;1;31;42m\x1b[91m\x1b[1;94m", {"\\E[91m", "\\E[1;94m"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + ": " + testsupport::Readable(c.output));
    EXPECT_EQ(TerminfoChecker::ForTerm(c.term).Foreign(c.output), c.foreign);
  }
  const TerminfoChecker plain = TerminfoChecker::FromCapabilities(kPlainAnsi);
  EXPECT_EQ(plain.Foreign("\x1b[3;4H\x1b[1m\x1b[37m\x1b[44m\x1b[K\x1b[J"),
            std::vector<std::string>{});
  EXPECT_EQ(plain.Foreign("\x1b[?25l\x1b[1;24r\x1b[94m\x1b[5X"),
            (std::vector<std::string>{"\\E[?25l", "\\E[1;24r", "\\E[94m", "\\E[5X"}));
  // A C1 byte in an 8-bit character set is flagged like any other control.
  EXPECT_EQ(plain.Foreign("\x9b"
                          "1m",
                          false),
            std::vector<std::string>{"\\x9b"});
}

struct TermType {
  const char* name;
  const char* term;  // null: TERM unset
  bool known;        // terminfo has the entry
};

class Honest : public testing::TestWithParam<TermType> {};

// Start, Down x 20, PgDn x 3, PgUp and Escape: all that is written is the entry's, and none of
// it sets, clears or moves by the user's tab stops.
TEST_P(Honest, EveryControlFunctionIsOneTheEntrySends) {
  const TermType type = GetParam();
  const TempDir dir;
  auto options = Options(dir.path());
  options.env = WithTerm(type.term);
  WriteFile(dir.path() / "drucker.dat", Collection(Numbered(80)));
  ProgramRun run(options);
  // Colour or not, the list shows entries 1-16 at first and 38-53 after the keys.
  ASSERT_TRUE(run.WaitFor([&] { return run.Mentions("Drucker 16 "); })) << run.Joined();
  for (const std::string& keys :
       {Times(20, key::kDown), Times(3, key::kPgDn), std::string(key::kPgUp)}) {
    run.Keys(keys);
    ASSERT_TRUE(run.Pty().WaitInputRead(kDeadline));
  }
  ASSERT_TRUE(run.WaitFor([&] { return run.Mentions("Drucker 38 "); })) << run.Joined();
  run.Keys(key::kEscape);
  EXPECT_EQ(run.End(), ExitStatus::Exited(0));
  run.ExpectTerminalBack();
  const TerminfoChecker checker = type.known ? TerminfoChecker::ForTerm(type.term)
                                             : TerminfoChecker::FromCapabilities(kPlainAnsi);
  const std::vector<std::string> foreign = checker.Foreign(run.Pty().Output());
  EXPECT_TRUE(foreign.empty()) << testing::PrintToString(foreign);
  const std::vector<std::string> tabs = testsupport::TabStopFunctions(run.Pty().Output());
  EXPECT_TRUE(tabs.empty()) << testing::PrintToString(tabs);
}

INSTANTIATE_TEST_SUITE_P(Terminals, Honest,
                         testing::Values(TermType{"vt100", "vt100", true},
                                         TermType{"vt220", "vt220", true},
                                         TermType{"ansi", "ansi", true},
                                         TermType{"linux", "linux", true},
                                         TermType{"screen_256color", "screen-256color", true},
                                         TermType{"tmux_256color", "tmux-256color", true},
                                         TermType{"xterm_256color", "xterm-256color", true},
                                         TermType{"unset", nullptr, false},
                                         TermType{"unknown", "no-such-terminal", false}),
                         testsupport::CaseName());

// TERM=dumb has no cursor addressing: one line on standard error naming it, status 1, not a
// byte to the terminal, and no file touched (without drucker.dat a run would stop with 2).
TEST(NoCursorAddressing, IsRefusedBeforeAnythingIsReadOrWritten) {
  const TempDir dir;
  auto options = Options(dir.path());
  options.env = WithTerm("dumb");
  options.stderr_path = (dir.path() / "stderr").string();
  ProgramRun run(options);
  EXPECT_EQ(run.End(), ExitStatus::Exited(1));
  EXPECT_EQ(run.Pty().Output(), "");
  std::ifstream err(options.stderr_path);
  const std::string text{std::istreambuf_iterator<char>(err), {}};
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("TERM=dumb"), std::string::npos) << text;
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "drucker.tdt"));
  run.ExpectTerminalBack();
}

}  // namespace
}  // namespace e2e
