// Terminal capabilities from the terminfo database: only what an entry has counts, in the form
// it gives; without an entry, the plain ANSI terminal.
#include "terminal/term_caps.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "test_terminals.h"

namespace terminal {
namespace {

TEST(TermCaps, FromTheTerminfoEntry) {
  struct Case {
    const char* term;
    int colors;
    bool bce, ech, csr, dl, hpa, vpa, cuf;
    const char* ri;
    const char* hide;
    const char* show;
    const char* underline;
    Margin margin;
  };
  // Entries of ncurses-base, which every Debian system has.
  const Case cases[] = {
      {"xterm-256color", 16, true, true, true, true, true, true, true, "\x1bM", "\x1b[?25l",
       "\x1b[?12l\x1b[?25h", "\x1b[3 q", Margin::kWaits},
      {"linux", 8, true, true, true, true, true, true, true, "\x1bM", "\x1b[?25l\x1b[?1c",
       "\x1b[?25h\x1b[?0c", "", Margin::kWaits},
      {"screen-256color", 16, false, false, true, true, true, true, true, "\x1bM", "\x1b[?25l",
       "\x1b[34h\x1b[?25h", "", Margin::kWaits},
      {"tmux-256color", 16, false, false, true, true, true, true, true, "\x1bM", "\x1b[?25l",
       "\x1b[34h\x1b[?25h", "\x1b[3 q", Margin::kWaits},
      {"vt220", 0, false, true, true, true, false, false, true, "\x1bM", "\x1b[?25l", "\x1b[?25h",
       "", Margin::kWaits},
      // vt100 pads: "\E[K$<3>" comes as "\E[K".
      {"vt100", 0, false, false, true, false, false, false, true, "\x1bM", "", "", "",
       Margin::kWaits},
      {"ansi", 8, false, true, false, true, true, true, true, "", "", "", "", Margin::kWraps},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    EntryKind kind = EntryKind::kUnknown;
    const TermCaps caps = CapsFromTerminfo(c.term, &kind);
    EXPECT_EQ(kind, EntryKind::kScreen);
    EXPECT_TRUE(caps.cup.Ecma());
    EXPECT_EQ(caps.colors, c.colors);
    EXPECT_EQ(caps.bce, c.bce);
    EXPECT_EQ(static_cast<bool>(caps.ech), c.ech);
    EXPECT_EQ(static_cast<bool>(caps.csr), c.csr);
    EXPECT_EQ(static_cast<bool>(caps.dl), c.dl);
    EXPECT_EQ(static_cast<bool>(caps.hpa), c.hpa);
    EXPECT_EQ(static_cast<bool>(caps.vpa), c.vpa);
    EXPECT_EQ(static_cast<bool>(caps.cuf), c.cuf);
    EXPECT_EQ(caps.ri, c.ri);
    EXPECT_EQ(caps.el, "\x1b[K");
    EXPECT_EQ(caps.ed, "\x1b[J");
    EXPECT_EQ(caps.cursor_hide, c.hide);
    EXPECT_EQ(caps.cursor_show, c.show);
    EXPECT_EQ(caps.cursor_underline, c.underline);
    EXPECT_EQ(caps.margin, c.margin);
  }
}

// Each SGR code counts where some capability of the entry sends it.
TEST(TermCaps, SgrCodesOfTheEntry) {
  const TermCaps xterm = CapsFromTerminfo("xterm-256color");
  for (const int code : {0, 1, 4, 5, 7, 24, 27, 30, 37, 39, 40, 47, 49, 90, 97}) {
    EXPECT_TRUE(xterm.Sgr(code)) << code;
  }
  for (const int code : {22, 25, 100}) EXPECT_FALSE(xterm.Sgr(code)) << code;
  const TermCaps vt100 = CapsFromTerminfo("vt100");
  for (const int code : {0, 1, 4, 5, 7}) EXPECT_TRUE(vt100.Sgr(code)) << code;
  for (const int code : {24, 30, 39, 40}) EXPECT_FALSE(vt100.Sgr(code)) << code;
  const TermCaps linux_console = CapsFromTerminfo("linux");
  for (const int code : {0, 1, 24, 27, 30, 37, 39, 40, 47, 49}) {
    EXPECT_TRUE(linux_console.Sgr(code)) << code;
  }
  for (const int code : {22, 90, 97}) EXPECT_FALSE(linux_console.Sgr(code)) << code;
}

// Three ways to meet a terminal type: an entry of a screen, which may or may not address the
// cursor; a printer (hc), which setupterm refuses; no entry, or a generic one (gn), which
// setupterm answers as for an unknown name.
TEST(TermCaps, ScreenPrinterOrUnknown) {
  struct Case {
    const char* term;
    EntryKind kind;
    bool addressing;
  };
  const Case cases[] = {
      {"dumb", EntryKind::kScreen, false},
      {"vt52", EntryKind::kScreen, true},
      {"adm3a", EntryKind::kScreen, true},
      {"hp2621", EntryKind::kScreen, true},
      {"1730-lm", EntryKind::kPrinter, false},
      {"citoh", EntryKind::kPrinter, false},
      {"unknown", EntryKind::kUnknown, true},
      {"dialup", EntryKind::kUnknown, true},
      {"no-such-terminal", EntryKind::kUnknown, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    EntryKind kind = EntryKind::kScreen;
    EXPECT_EQ(CapsFromTerminfo(c.term, &kind).Addressing(), c.addressing);
    EXPECT_EQ(kind, c.kind);
  }
}

// Addressing as any entry has it: cup of any form, or hpa with vpa, or home with moves down and
// to the right; and each form counts as ECMA-48's only where it expands to it.
TEST(TermCaps, AnyCursorAddressing) {
  const auto entry = [](std::string_view caps) {
    TermCaps t;
    const auto has = [&](std::string_view name) {
      return caps.find(std::string(name) + ",") != std::string_view::npos;
    };
    if (has("cup")) t.cup = ParamCap("\x1b=%p1%' '%+%c%p2%' '%+%c");
    if (has("hpa")) t.hpa = ParamCap("\x1b&a%p1%dC");
    if (has("vpa")) t.vpa = ParamCap("\x1b&a%p1%dY");
    if (has("home")) t.home = "\x1bH";
    if (has("cud1")) t.cud1 = "\n";
    if (has("cuf1")) t.cuf1 = "\x0c";
    return t;
  };
  EXPECT_TRUE(entry("cup,").Addressing());
  EXPECT_TRUE(entry("hpa,vpa,").Addressing());
  EXPECT_FALSE(entry("hpa,").Addressing());
  EXPECT_TRUE(entry("home,cud1,cuf1,").Addressing());
  EXPECT_FALSE(entry("home,cud1,").Addressing());
  EXPECT_FALSE(entry("cud1,cuf1,").Addressing());
  EXPECT_TRUE(Entry("excel62").cup.Ecma()) << "%i first, the same bytes";
  for (const char* term : {"vt52", "cit101e", "att505", "dku7102", "amiga-8bit", "hp2621"}) {
    EXPECT_FALSE(CapsFromTerminfo(term).cup.Ecma()) << term;
  }
  const TermCaps hp = Entry("hp2621");
  EXPECT_FALSE(hp.cud) << "none in the entry";
  EXPECT_EQ(hp.hpa.Expand(9), "\x1b&a9C");
  EXPECT_EQ(hp.vpa.Expand(24), "\x1b&a24Y");
}

// Without colours, the one attribute: the first of rev, smso, bold and smul that the entry can
// also end; none where the entry has none, or where an attribute takes a cell (xmc).
TEST(TermCaps, EmphasisTheEntryHas) {
  struct Case {
    const char* term;
    const char* on;
    const char* off;
  };
  const Case cases[] = {
      {"vt100", "\x1b[7m", "\x1b[m\x0f"},
      {"att4424", "\x1b}",
       "\x1bX\x1b~\x1bZ\x1b"
       "4\x1b(B"},
      {"hp2621", "\x1b&dD", "\x1b&d@"},  // smso and its rmso: no rev
      {"ansi-mini", "", ""},
      {"vt52", "", ""},
      {"tvi925", "", ""},  // xmc#1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const TermCaps caps = Entry(c.term);
    EXPECT_EQ(caps.emphasis, c.on);
    EXPECT_EQ(caps.emphasis_off, c.off);
  }
}

TEST(TermCaps, WithoutAnEntryThePlainAnsiTerminal) {
  for (const char* term : {static_cast<const char*>(nullptr), "", "no-such-terminal-type"}) {
    SCOPED_TRACE(term == nullptr ? "null" : term);
    EntryKind kind = EntryKind::kScreen;
    const TermCaps caps = CapsFromTerminfo(term, &kind);
    EXPECT_EQ(kind, EntryKind::kUnknown);
    EXPECT_TRUE(caps.cup.Ecma());
    EXPECT_EQ(caps.colors, 8);
    EXPECT_FALSE(caps.bce || caps.ech || caps.csr || caps.dl || caps.il || caps.hpa || caps.vpa ||
                 caps.cuu || caps.cud || caps.cuf || caps.cub);
    EXPECT_TRUE(caps.keys.empty() && caps.keypad_on.empty());
    EXPECT_TRUE(caps.ri.empty() && caps.cursor_hide.empty() && caps.cursor_underline.empty());
    EXPECT_EQ(caps.el, "\x1b[K");
    EXPECT_EQ(caps.ed, "\x1b[J");
    EXPECT_EQ(caps.margin, Margin::kUnknown);
    for (const int code : {0, 1, 7, 30, 37, 40, 47}) EXPECT_TRUE(caps.Sgr(code)) << code;
    for (const int code : {4, 5, 39, 49, 90}) EXPECT_FALSE(caps.Sgr(code)) << code;
  }
}

// The mouse counts where the entry has kmous or the XM extension, each alone too (entries
// compiled for the test); an entry without either, or no entry, has none.
TEST(TermCaps, MouseWhereTheEntrySaysSo) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("dat2tdt-terminfo-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string source = (dir / "mice.src").string();
  {
    std::ofstream out(source);
    out << "mouse-kmous|kmous alone,\n\tcup=\\E[%i%p1%d;%p2%dH, kmous=\\E[M,\n"
        << "mouse-xm|XM alone,\n\tcup=\\E[%i%p1%d;%p2%dH, XM=\\E[?1000%?%p1%{1}%=%th%el%;,\n";
  }
  const std::string tic = "tic -x -o " + dir.string() + " " + source + " 2>/dev/null";
  ASSERT_EQ(std::system(tic.c_str()), 0);
  ::setenv("TERMINFO", dir.c_str(), 1);
  const struct {
    const char* term;
    bool mouse;
  } cases[] = {
      {"mouse-kmous", true}, {"mouse-xm", true},      {"xterm-256color", true},
      {"linux", true},       {"tmux-256color", true}, {"vt100", false},
      {"vt220", false},      {"ansi", false},         {"no-such-terminal-type", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    EXPECT_EQ(CapsFromTerminfo(c.term).mouse, c.mouse);
  }
  ::unsetenv("TERMINFO");
  std::filesystem::remove_all(dir);
}

// Another part of the process may have its own terminal set up; it stays current and whole.
TEST(TermCaps, LeavesTheCurrentTerminalAlone) {
  int err = 0;
  ASSERT_EQ(setupterm("vt100", -1, &err), OK);
  TERMINAL* const mine = cur_term;
  CapsFromTerminfo("xterm-256color");
  EXPECT_EQ(cur_term, mine);
  EXPECT_LT(tigetnum("colors"), 8) << "still vt100's entry";
  del_curterm(cur_term);
}

}  // namespace
}  // namespace terminal
