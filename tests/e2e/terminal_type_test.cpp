// The real program on the terminal types people run and one of each family terminfo knows:
// every control function it writes is one that TERM's terminfo entry sends (an unset or unknown
// TERM gets what every ANSI terminal has); a terminal that cannot place the cursor is refused
// before anything is read or written; no entry, however hostile its parameterized strings,
// crashes the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "support/case_name.h"
#include "support/terminfo_checker.h"
#include "support/terminfo_screen.h"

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

// Start, Down x 20, PgDn x 3, PgUp (the entry's own key strings) and Escape: all that is
// written is the entry's, none of it sets, clears or moves by the user's tab stops, and no file
// is written.
TEST_P(Honest, EveryControlFunctionIsOneTheEntrySends) {
  const TermType type = GetParam();
  const TempDir dir;
  auto options = Options(dir.path());
  options.env = WithTerm(type.term);
  WriteFile(dir.path() / "drucker.dat", Collection(Numbered(80)));
  ProgramRun run(options);
  const auto key_of = [&](const char* cap, std::string_view otherwise) {
    const std::string k = type.known ? testsupport::EntryKey(type.term, cap) : std::string();
    return k.empty() ? std::string(otherwise) : k;
  };
  // Some row shows `text`, as libvterm reads the output (the ANSI terminals) or through the
  // entry's own strings (the others).
  const auto wrote = [&](std::string_view text) {
    if (!type.known || run.Mentions(text)) return run.Mentions(text);
    testsupport::TerminfoScreen screen(type.term, 25, 80);
    screen.Feed(run.Pty().Output());
    for (int row = 0; row < 25; ++row) {
      if (screen.Row(row).find(text) != std::string::npos) return true;
    }
    return false;
  };
  // Colour or not, the list shows entries 1-16 at first and 38-53 after the keys.
  ASSERT_TRUE(run.WaitFor([&] { return wrote("Drucker 16 "); })) << run.Joined();
  for (const std::string& keys : {Times(20, key_of("kcud1", key::kDown)),
                                  Times(3, key_of("knp", key::kPgDn)), key_of("kpp", key::kPgUp)}) {
    run.Keys(keys);
    ASSERT_TRUE(run.Pty().WaitInputRead(kDeadline));
  }
  ASSERT_TRUE(run.WaitFor([&] { return wrote("Drucker 38 "); })) << run.Joined();
  run.Keys(key::kEscape);
  EXPECT_EQ(run.End(), ExitStatus::Exited(0));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "drucker.tdt"));
  run.ExpectTerminalBack();
  const TerminfoChecker checker = type.known ? TerminfoChecker::ForTerm(type.term)
                                             : TerminfoChecker::FromCapabilities(kPlainAnsi);
  const std::vector<std::string> foreign = checker.Foreign(run.Pty().Output());
  EXPECT_TRUE(foreign.empty()) << testing::PrintToString(foreign);
  // No tab stop is used: for an entry, none of its own tab functions (on VT52 ESC H is home);
  // without one, none of ECMA-48's.
  std::vector<std::string> tabs;
  if (!type.known) {
    tabs = testsupport::TabStopFunctions(run.Pty().Output());
  } else {
    const std::vector<std::string> sent = ControlFunctions(run.Pty().Output());
    for (const char* cap : {"ht", "hts", "tbc", "cbt"}) {
      const std::string tab = testsupport::EntryKey(type.term, cap);
      if (!tab.empty() && std::find(sent.begin(), sent.end(), tab) != sent.end()) {
        tabs.emplace_back(cap);
      }
    }
  }
  EXPECT_TRUE(tabs.empty()) << testing::PrintToString(tabs);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, Honest,
    testing::Values(TermType{"vt100", "vt100", true}, TermType{"vt220", "vt220", true},
                    TermType{"ansi", "ansi", true}, TermType{"linux", "linux", true},
                    TermType{"screen_256color", "screen-256color", true},
                    TermType{"tmux_256color", "tmux-256color", true},
                    TermType{"xterm_256color", "xterm-256color", true},
                    TermType{"vt52", "vt52", true}, TermType{"adm3a", "adm3a", true},
                    TermType{"wy60", "wy60", true}, TermType{"tvi925", "tvi925", true},
                    TermType{"d210", "d210", true}, TermType{"hp2621", "hp2621", true},
                    TermType{"amiga_8bit", "amiga-8bit", true},
                    TermType{"cit101e", "cit101e", true}, TermType{"att505", "att505", true},
                    TermType{"dku7102", "dku7102", true}, TermType{"att4424", "att4424", true},
                    TermType{"ansi_mini", "ansi-mini", true}, TermType{"excel62", "excel62", true},
                    TermType{"xterm_hp", "xterm-hp", true}, TermType{"unset", nullptr, false},
                    TermType{"unknown", "no-such-terminal", false}),
    testsupport::CaseName());

// A terminal without cursor addressing (dumb) and a printer (hc): one line on standard error
// naming it, status 1, not a byte to the terminal, and no file touched (without drucker.dat a
// run would stop with 2).
TEST(NoScreen, IsRefusedBeforeAnythingIsReadOrWritten) {
  const struct {
    const char* term;
    const char* line;
  } cases[] = {
      {"dumb", "dat2tdt: das Terminal (TERM=dumb) kann den Cursor nicht setzen\n"},
      {"1730-lm", "dat2tdt: das Terminal (TERM=1730-lm) ist ein Drucker, kein Bildschirm\n"},
      {"citoh", "dat2tdt: das Terminal (TERM=citoh) ist ein Drucker, kein Bildschirm\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    const TempDir dir;
    auto options = Options(dir.path());
    options.env = WithTerm(c.term);
    options.stderr_path = (dir.path() / "stderr").string();
    ProgramRun run(options);
    EXPECT_EQ(run.End(), ExitStatus::Exited(1));
    EXPECT_EQ(run.Pty().Output(), "");
    EXPECT_EQ(testsupport::ReadFile(options.stderr_path), c.line);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "drucker.tdt"));
    run.ExpectTerminalBack();
  }
}

// A parameterized capability of xterm-256color replaced by a hostile string: one that takes a
// string (%s, %l) where the program passes numbers, or a parameter beyond those it passes.
struct Hostile {
  const char* cap;
  std::string value;  // in terminfo's notation
  const char* kind;   // for the entry's name
};

const std::vector<Hostile>& HostileStrings() {
  static const std::vector<Hostile> strings = [] {
    std::vector<Hostile> v;
    // Each capability the program expands, with the number of parameters it passes.
    const struct {
      const char* cap;
      int passed;
    } expanded[] = {{"cup", 2}, {"csr", 2},   {"hpa", 1},   {"vpa", 1}, {"cuu", 1},
                    {"cud", 1}, {"cuf", 1},   {"cub", 1},   {"ech", 1}, {"dl", 1},
                    {"il", 1},  {"setaf", 1}, {"setab", 1}, {"sgr", 9}, {"Ss", 1}};
    for (const auto& e : expanded) {
      v.push_back({e.cap, "\\E[%p1%sEVIL", "s"});
      v.push_back({e.cap, "\\E[%p1%l%dEVIL", "l"});
      // Nine is all tiparm has: sgr cannot be given one more.
      if (e.passed < 9) {
        v.push_back({e.cap, "\\E[%p" + std::to_string(e.passed + 1) + "%dEVIL", "beyond"});
      }
    }
    return v;
  }();
  return strings;
}

std::string EntryName(const Hostile& h) {
  return std::string("hostile-") + h.cap + "-" + h.kind;
}

void PrintTo(const Hostile& h, std::ostream* os) {
  *os << h.cap << "=" << h.value;
}

// Every hostile entry, compiled with tic into a directory of the test's own.
const std::filesystem::path& HostileTerminfo() {
  static const TempDir dir;
  static const bool compiled = [] {
    std::string base;
    if (FILE* in = ::popen("infocmp -x -1 xterm-256color", "r")) {
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        base.append(buffer, n);
      ::pclose(in);
    }
    std::ofstream source(dir.path() / "hostile.src");
    for (const Hostile& h : HostileStrings()) {
      std::istringstream lines(base);
      std::string line;
      bool first = true;
      while (std::getline(lines, line)) {
        if (line.empty() || line.front() == '#') continue;
        if (first) {
          source << EntryName(h) << "|hostile " << h.cap << ",\n";
          first = false;
        } else if (line.starts_with(std::string("\t") + h.cap + "=")) {
          source << "\t" << h.cap << "=" << h.value << ",\n";
        } else {
          source << line << "\n";
        }
      }
    }
    source.close();
    const std::string tic = "tic -x -o " + dir.path().string() + " " +
                            (dir.path() / "hostile.src").string() + " 2>/dev/null";
    return std::system(tic.c_str()) == 0;
  }();
  EXPECT_TRUE(compiled) << "tic failed";
  return dir.path();
}

class HostileEntry : public testing::TestWithParam<Hostile> {};

// The capability counts as absent: the list runs without it (a hostile cup leaves xterm's hpa
// and vpa to address the cursor; a terminal left without any is refused as TERM=dumb is).
TEST_P(HostileEntry, IsTakenAsAbsentAndCrashesNothing) {
  const Hostile& h = GetParam();
  const std::filesystem::path& terminfo = HostileTerminfo();
  const TempDir dir;
  const TempDir aside;
  WriteFile(dir.path() / "drucker.dat", Collection(Numbered(3)));
  auto options = Options(dir.path());
  options.env = WithTerm(EntryName(h).c_str());
  options.env.push_back("TERMINFO=" + terminfo.string());
  options.stderr_path = (aside.path() / "stderr").string();
  ProgramRun run(options);
  // Without setaf or setab the list is drawn in monochrome, without cup by xterm's hpa and vpa;
  // either way it is up.
  ASSERT_TRUE(run.WaitFor([&run] { return run.Mentions("Drucker 3"); }))
      << testsupport::ReadFile(options.stderr_path);
  run.Keys("x");
  EXPECT_EQ(run.End(), ExitStatus::Exited(0));
  EXPECT_EQ(testsupport::ReadFile(options.stderr_path), "");
  EXPECT_EQ(run.Pty().Output().find("EVIL"), std::string::npos) << "the hostile string was sent";
  run.ExpectTerminalBack();
}

std::string HostileName(const testing::TestParamInfo<Hostile>& info) {
  std::string name = std::string(info.param.cap) + "_" + info.param.kind;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Terminals, HostileEntry, testing::ValuesIn(HostileStrings()), HostileName);

}  // namespace
}  // namespace e2e
