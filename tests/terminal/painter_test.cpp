// The painter's scrolls: the bytes of each way of moving rows, and what the terminal state is
// known to be afterwards.
#include "terminal/painter.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

constexpr TermCaps kXterm{16, true, true, true, true, true};

struct ScrollCase {
  const char* name;
  TermState before;
  Scroll scroll;
  const char* bytes;
  int row, col;  // where the terminal's cursor is known to be; col -1: unknown
};

TEST(Painter, ScrollBytesAndTheCursorAfterwards) {
  const TermState home;
  TermState coloured;
  coloured.pen = {3, 4, 0};
  // The moves to the first column are CUPs: as short as VPA there, and they come first.
  const ScrollCase cases[] = {
      // Down to the page's bottom no region is needed: DL pulls blanks up from below. Where DL
      // leaves the column differs between terminals, so it is unknown afterwards.
      {"up to the bottom: DL without a region", home, {5, 24, 1}, "\x1b[6H\x1b[M", 5, -1},
      {"up by three to the bottom", home, {5, 24, 3}, "\x1b[6H\x1b[3M", 5, -1},
      // Inside a region: a line feed on its bottom margin is shorter than moving and DL.
      {"up by one in a region: LF", home, {4, 19, 1}, "\x1b[5;20r\x1b[20H\n\x1b[r", 0, 0},
      {"up by three in a region: DL", home, {4, 19, 3}, "\x1b[5;20r\x1b[5H\x1b[3M\x1b[r", 0, 0},
      {"down by one: RI on the top margin",
       home,
       {4, 19, -1},
       "\x1b[5;20r\x1b[5H\x1bM\x1b[r",
       0,
       0},
      {"down by three: IL", home, {4, 19, -3}, "\x1b[5;20r\x1b[5H\x1b[3L\x1b[r", 0, 0},
      // Rows scroll in the default colours: the pen goes back first.
      {"coloured pen reset first", coloured, {5, 24, 1}, "\x1b[m\x1b[6H\x1b[M", 5, -1},
  };
  const Picture want{};
  const CellTranslator cells(kXterm, false);
  const Before before{};
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    TermState term = c.before;
    std::string out;
    Painter painter(want, cells, kXterm, term, before, out);
    painter.ApplyScroll(c.scroll);
    EXPECT_EQ(out, c.bytes);
    EXPECT_EQ(term.row, c.row);
    EXPECT_EQ(term.col, c.col);
    EXPECT_EQ(term.pen, Pen{});
  }
}

}  // namespace
}  // namespace terminal
