// Terminal capabilities from the terminfo database, and the plain terminal without an entry.
#include "terminal/term_caps.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

namespace terminal {
namespace {

TEST(TermCaps, FromTheTerminfoEntry) {
  struct Case {
    const char* term;
    bool sixteen_colours, bce, ech, scroll_region, cursor_shape;
  };
  // Entries of ncurses-base, which every Debian system has.
  const Case cases[] = {
      {"xterm-256color", true, true, true, true, true},
      {"linux", false, true, true, true, false},
      {"screen", false, false, false, true, false},
      {"vt100", false, false, false, false, false},  // a region, but no insert/delete line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const TermCaps caps = CapsFromTerminfo(c.term, false);
    EXPECT_EQ(caps.colors >= 16, c.sixteen_colours);
    EXPECT_EQ(caps.bce, c.bce);
    EXPECT_EQ(caps.ech, c.ech);
    EXPECT_EQ(caps.scroll_region, c.scroll_region);
    EXPECT_EQ(caps.cursor_shape, c.cursor_shape);
    EXPECT_FALSE(caps.utf8);
  }
}

TEST(TermCaps, WithoutAnEntryAPlainAnsiTerminal) {
  for (const char* term : {static_cast<const char*>(nullptr), "", "no-such-terminal-type"}) {
    SCOPED_TRACE(term == nullptr ? "null" : term);
    const TermCaps caps = CapsFromTerminfo(term, true);
    EXPECT_EQ(caps.colors, 8);
    EXPECT_FALSE(caps.bce || caps.ech || caps.scroll_region || caps.cursor_shape);
    EXPECT_TRUE(caps.utf8);
  }
}

// Another part of the process may have its own terminal set up; it stays current and whole.
TEST(TermCaps, LeavesTheCurrentTerminalAlone) {
  int err = 0;
  ASSERT_EQ(setupterm("vt100", -1, &err), OK);
  TERMINAL* const mine = cur_term;
  CapsFromTerminfo("xterm-256color", true);
  EXPECT_EQ(cur_term, mine);
  EXPECT_LT(tigetnum("colors"), 8) << "still vt100's entry";
  del_curterm(cur_term);
}

}  // namespace
}  // namespace terminal
