// The painter's scrolls and full repaints: the bytes of each way of moving rows and erasing,
// with what the terminal has, and what the terminal state is known to be afterwards.
#include "terminal/output/painter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/terminfo_checker.h"
#include "support/vterm_screen.h"
#include "test_terminals.h"

namespace terminal {
namespace {

struct ScrollCase {
  const char* name;
  const TermCaps& caps;
  TermState before;
  Scroll scroll;
  std::size_t bytes;  // what the shortest way the terminal has takes
  int row, col;       // where the terminal's cursor is known to be; col -1: unknown
};

// A terminal whose row y is full of the letter 'a' + y, the cursor at the top-left, in `pen`.
void LetterRows(testsupport::VtermScreen& vt, std::string_view pen) {
  for (int y = 0; y < vt.Rows(); ++y) {
    vt.Feed("\x1b[" + std::to_string(y + 1) + "H" +
            std::string(static_cast<std::size_t>(vt.Cols()), static_cast<char>('a' + y)));
  }
  vt.Feed("\x1b[H");
  vt.Feed(pen);
}

// Each scroll on a real terminal emulator: the rows it moves and the blank rows it brings in,
// how many bytes it took, and where the cursor is afterwards as far as the painter knows it.
TEST(Painter, ScrollsMoveTheRowsAndSayWhereTheCursorIs) {
  const TermState home;
  TermState coloured;
  coloured.pen = {3, 4, 0};
  const TermCaps& xterm = Xterm();
  TermCaps only_one_line = xterm;  // DL and IL only of one line, no RI
  only_one_line.dl = only_one_line.il = {};
  only_one_line.ri.clear();
  const ScrollCase cases[] = {
      // Down to the page's bottom no region is needed: DL pulls blanks up from below. Where DL
      // leaves the column differs between terminals, so it is unknown afterwards.
      {"up to the bottom: DL without a region", xterm, home, {5, 24, 1}, 7, 5, -1},
      {"up by three to the bottom", xterm, home, {5, 24, 3}, 8, 5, -1},
      {"up by one in a region: DL", xterm, home, {4, 19, 1}, 17, 0, 0},
      {"up by three in a region: DL", xterm, home, {4, 19, 3}, 18, 0, 0},
      {"down by one: RI on the top margin", xterm, home, {4, 19, -1}, 16, 0, 0},
      {"down by three: IL", xterm, home, {4, 19, -3}, 18, 0, 0},
      {"down by two with IL of one line only", only_one_line, home, {4, 19, -2}, 20, 0, 0},
      // Rows scroll in the default colours: the pen goes back first (3 bytes).
      {"coloured pen reset first", xterm, coloured, {5, 24, 1}, 10, 5, -1},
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
    testsupport::VtermScreen vt;
    LetterRows(vt, c.before.pen == Pen{} ? "" : "\x1b[33;44m");
    vt.Feed(out);
    const Scroll& sc = c.scroll;
    for (int y = 0; y < kRows; ++y) {
      const bool moved = y >= sc.top && y <= sc.bottom;
      const int from = moved ? y + sc.shift : y;
      const bool brought_in = moved && (from < sc.top || from > sc.bottom);
      EXPECT_EQ(vt.RowUtf8(y), std::string(kCols, brought_in ? ' ' : static_cast<char>('a' + from)))
          << "row " << y;
      if (brought_in) {
        EXPECT_TRUE(vt.At(y, 0).bg_default) << "row " << y;
      }
    }
    // A multiplexer keeps each line fed out of a region as scrollback: never a line feed.
    EXPECT_EQ(out.find('\n'), std::string::npos) << testsupport::Readable(out);
    EXPECT_EQ(out.size(), c.bytes) << testsupport::Readable(out);
    EXPECT_EQ(term.row, c.row);
    EXPECT_EQ(term.col, c.col);
    EXPECT_EQ(vt.CursorRow(), c.row);
    if (c.col >= 0) {
      EXPECT_EQ(vt.CursorCol(), c.col);
    }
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
    std::size_t bytes;
    bool first_blank, rest_blank;
  };
  TermCaps no_ed = Xterm();
  no_ed.ed.clear();
  const Case cases[] = {
      {"xterm", Xterm(), 16, true, true},
      // vt100's entry pads its erases; the padding is not sent. Without colours its sgr0
      // (with SI) ends the attributes.
      {"vt100", Entry("vt100"), 17, true, true},
      {"without ED", no_ed, 9, true, false},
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
    EXPECT_TRUE(Equal(shown[0], c.first_blank ? BlankRow() : UnknownRow()));
    EXPECT_TRUE(Equal(shown[24], c.rest_blank ? BlankRow() : UnknownRow()));
    EXPECT_EQ(out.size(), c.bytes) << testsupport::Readable(out);
    // On a terminal full of letters in colour: the erase to the end of the screen starts on
    // the second row, and what the reset says is blank is blank in the default colours.
    testsupport::VtermScreen vt;
    LetterRows(vt, "\x1b[33;44m");
    const std::size_t ed = c.caps.ed.empty() ? std::string::npos : out.find(c.caps.ed);
    ASSERT_EQ(ed == std::string::npos, c.caps.ed.empty()) << testsupport::Readable(out);
    if (ed != std::string::npos) {
      vt.Feed(std::string_view(out).substr(0, ed));
      EXPECT_EQ(vt.CursorRow(), 1);
      EXPECT_EQ(vt.CursorCol(), 0);
      vt.Feed(std::string_view(out).substr(ed));
    } else {
      vt.Feed(out);
    }
    EXPECT_EQ(vt.CursorRow(), term.row);
    EXPECT_EQ(vt.CursorCol(), term.col);
    EXPECT_EQ(out.find('\n'), std::string::npos) << "nothing fed out into the scrollback";
    for (int y = 0; y < kRows; ++y) {
      if (!Equal(shown[static_cast<std::size_t>(y)], BlankRow())) continue;
      EXPECT_EQ(vt.RowUtf8(y), std::string(kCols, ' ')) << "row " << y;
      EXPECT_TRUE(vt.At(y, kCols - 1).bg_default) << "row " << y;
    }
  }
}

}  // namespace
}  // namespace terminal
