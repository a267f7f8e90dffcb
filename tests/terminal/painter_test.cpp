// The painter's scrolls and full repaints: the bytes of each way of moving rows and erasing,
// with what the terminal has, and what the terminal state is known to be afterwards.
#include "terminal/output/painter.h"

#include <gtest/gtest.h>

#include <string>

#include "test_terminals.h"

namespace terminal {
namespace {

struct ScrollCase {
  const char* name;
  const TermCaps& caps;
  TermState before;
  Scroll scroll;
  const char* bytes;
  int row, col;  // where the terminal's cursor is known to be; col -1: unknown
};

TEST(Painter, ScrollBytesAndTheCursorAfterwards) {
  const TermState home;
  TermState coloured;
  coloured.pen = {3, 4, 0};
  const TermCaps& xterm = Xterm();
  TermCaps only_one_line = xterm;  // DL and IL only of one line, no RI
  only_one_line.dl = only_one_line.il = {};
  only_one_line.ri.clear();
  // The moves to the first column are CUPs: as short as VPA there, and they come first. No
  // scroll is made with a line feed: tmux keeps each line fed out of a region as scrollback.
  const ScrollCase cases[] = {
      // Down to the page's bottom no region is needed: DL pulls blanks up from below. Where DL
      // leaves the column differs between terminals, so it is unknown afterwards.
      {"up to the bottom: DL without a region", xterm, home, {5, 24, 1}, "\x1b[6H\x1b[M", 5, -1},
      {"up by three to the bottom", xterm, home, {5, 24, 3}, "\x1b[6H\x1b[3M", 5, -1},
      {"up by one in a region: DL", xterm, home, {4, 19, 1}, "\x1b[5;20r\x1b[5H\x1b[M\x1b[r", 0, 0},
      {"up by three in a region: DL",
       xterm,
       home,
       {4, 19, 3},
       "\x1b[5;20r\x1b[5H\x1b[3M\x1b[r",
       0,
       0},
      {"down by one: RI on the top margin",
       xterm,
       home,
       {4, 19, -1},
       "\x1b[5;20r\x1b[5H\x1bM\x1b[r",
       0,
       0},
      {"down by three: IL", xterm, home, {4, 19, -3}, "\x1b[5;20r\x1b[5H\x1b[3L\x1b[r", 0, 0},
      {"down by two with IL of one line only",
       only_one_line,
       home,
       {4, 19, -2},
       "\x1b[5;20r\x1b[5H\x1b[L\x1b[L\x1b[r",
       0,
       0},
      // Rows scroll in the default colours: the pen goes back first.
      {"coloured pen reset first", xterm, coloured, {5, 24, 1}, "\x1b[m\x1b[6H\x1b[M", 5, -1},
  };
  const Picture want{};
  const CellTranslator cells(xterm, false, Utf8Glyphs());
  const ShownRows before{};
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(CanScroll(c.caps, TermSize{}, c.scroll));
    TermState term = c.before;
    std::string out;
    Painter painter(want, cells, c.caps, TermSize{}, term, before, out);
    painter.ApplyScroll(c.scroll);
    EXPECT_EQ(out, c.bytes);
    EXPECT_EQ(term.row, c.row);
    EXPECT_EQ(term.col, c.col);
    EXPECT_EQ(term.pen, Pen{});
  }
}

// Only scrolls the terminal can make are made.
TEST(Painter, ScrollsTheTerminalCannotMake) {
  struct Case {
    const char* name;
    TermCaps caps;
    TermSize size;
    Scroll scroll;
    bool can;
  };
  const Case cases[] = {
      {"vt100: no DL", Entry("vt100"), {}, {5, 24, 1}, false},
      {"vt100: RI in a region", Entry("vt100"), {}, {4, 19, -1}, true},
      {"ansi: no region", Entry("ansi"), {}, {4, 19, 1}, false},
      {"ansi: DL to the bottom", Entry("ansi"), {}, {4, 24, 1}, true},
      {"unknown type: none", PlainAnsi(), {}, {4, 24, 1}, false},
      {"a taller terminal without ED: what is below could come up",
       [] {
         TermCaps c = Xterm();
         c.ed.clear();
         return c;
       }(),
       {40, 80},
       {4, 24, 1},
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CanScroll(c.caps, c.size, c.scroll), c.can) << c.name;
  }
}

// A full repaint erases from the second row to the end and the first row on its own: an erase
// from the home position is what tmux (scroll-on-clear) pushes into its scrollback. What the
// terminal cannot erase is unknown and painted cell by cell.
TEST(Painter, FullResetErasesWithoutTheHomePosition) {
  struct Case {
    const char* name;
    TermCaps caps;
    const char* bytes;
    bool first_blank, rest_blank;
  };
  TermCaps no_ed = Xterm();
  no_ed.ed.clear();
  const Case cases[] = {
      {"xterm", Xterm(), "\x1b[m\x1b[2H\x1b[J\x1b[H\x1b[K", true, true},
      // vt100's entry pads its erases; the padding is not sent. Without colours its sgr0
      // (with SI) ends the attributes.
      {"vt100", Entry("vt100"), "\x1b[m\x0f\x1b[2H\x1b[J\x1b[H\x1b[K", true, true},
      {"without ED", no_ed, "\x1b[m\x1b[H\x1b[K", true, false},
  };
  const Picture want{};
  const CellTranslator cells(Xterm(), false, Utf8Glyphs());
  const ShownRows before{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TermState term;
    std::string out;
    Picture shown{};
    Painter painter(want, cells, c.caps, TermSize{}, term, before, out);
    painter.FullReset(shown);
    EXPECT_EQ(out, c.bytes);
    EXPECT_TRUE(Equal(shown[0], c.first_blank ? BlankRow() : UnknownRow()));
    EXPECT_TRUE(Equal(shown[24], c.rest_blank ? BlankRow() : UnknownRow()));
  }
}

}  // namespace
}  // namespace terminal
