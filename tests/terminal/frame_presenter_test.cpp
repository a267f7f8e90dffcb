// The frame presenter on a real terminal emulator: exact pictures, colours and cursor, and few
// bytes.
#include "terminal/output/frame_presenter.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "console/glyphs_cp437.h"
#include "support/case_name.h"
#include "support/strict_terminal.h"
#include "support/terminfo_checker.h"
#include "support/vterm_screen.h"
#include "terminal/output/sequences.h"
#include "terminal/tty/tty_modes.h"
#include "test_terminals.h"

namespace terminal {
namespace {

using console::Cell;
using console::Page;
using testsupport::CaseName;
using testsupport::PrintTo;
using testsupport::VtermScreen;

constexpr int kCols = Page::kColumns;
constexpr int kRows = Page::kRows;

struct Mode {
  const char* name;
  TermCaps caps;
  bool mono = false;
  const LocaleCharset* glyphs = &Utf8Glyphs();
};

// A terminal as terminfo describes `term`, with `change` made to it.
template <typename Change>
TermCaps With(const TermCaps& caps, Change change) {
  TermCaps changed = caps;
  change(changed);
  return changed;
}

// The rendition an attribute gets without colours: nothing for black on black, the entry's
// emphasis (reverse video on these terminals) for the bright ones, plain for all others.
struct MonoLook {
  bool visible, underline, reverse, bold, blink;
};
MonoLook Mono(Byte attr, const TermCaps& caps) {
  const int ink = attr & 7;
  const int back = (attr >> 4) & 7;
  const bool visible = !(ink == 0 && back == 0);
  return {visible, false, visible && (attr & 8) != 0 && caps.emphasis == "\x1b[7m", false, false};
}

// The first cell of the terminal that differs from the page, with what it shows and what the
// page wants; the cursor after the cells. A terminal that wraps at once after its last column
// leaves its bottom-right cell alone; one that cannot hide the cursor shows it somewhere.
testing::AssertionResult Shows(const VtermScreen& vt, const Page& page, const Mode& m) {
  const bool eight = m.caps.colors < 16;
  const bool blinks = m.caps.Sgr(5);
  const bool corner_left = m.caps.margin == Margin::kWraps || m.caps.margin == Margin::kUnknown;
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kCols; ++x) {
      if (corner_left && y == kRows - 1 && x == kCols - 1 && vt.Rows() == kRows &&
          vt.Cols() == kCols) {
        continue;
      }
      const Cell want = page.at(x, y);
      const VtermScreen::CellInfo got = vt.At(y, x);
      const char32_t glyph = m.glyphs->Utf8() ? console::Cp437ToUnicode(want.ch)
                                              : static_cast<char32_t>(console::Cp437Ascii(want.ch));
      bool ok = false;
      if (m.mono) {
        const MonoLook look = Mono(want.attr, m.caps);
        ok = got.ch == (look.visible ? glyph : U' ') && got.fg_default && got.bg_default &&
             (!look.visible || (got.underline == look.underline && got.reverse == look.reverse &&
                                got.bold == look.bold && got.blink == look.blink));
      } else {
        const bool plain = (want.attr & 0x7F) == 7;
        const bool defaults =
            plain ? got.fg_default && got.bg_default : !got.fg_default && !got.bg_default;
        const Byte attr = blinks ? want.attr : static_cast<Byte>(want.attr & 0x7F);
        ok = got.ch == glyph && testsupport::PcAttr(got, eight) == attr && defaults &&
             !got.underline && !got.reverse && got.bold == (eight && (want.attr & 8) != 0);
      }
      if (!ok) {
        return testing::AssertionFailure()
               << "row " << y << " col " << x << ": wanted byte " << int{want.ch} << " attr "
               << int{want.attr} << ", shows code point " << static_cast<unsigned>(got.ch) << " fg "
               << got.fg << (got.fg_default ? "(default)" : "") << " bg " << got.bg
               << (got.bg_default ? "(default)" : "") << " bold " << got.bold << " ul "
               << got.underline << " blink " << got.blink << " rev " << got.reverse;
      }
    }
  }
  // A larger terminal keeps the rest of its screen blank in the default colours.
  for (int y = 0; y < vt.Rows(); ++y) {
    for (int x = y < kRows ? kCols : 0; x < vt.Cols(); ++x) {
      const VtermScreen::CellInfo got = vt.At(y, x);
      if (got.ch != U' ' || !got.fg_default || !got.bg_default || got.reverse || got.underline) {
        return testing::AssertionFailure()
               << "outside the page, row " << y << " col " << x << " shows code point "
               << static_cast<unsigned>(got.ch) << " bg " << got.bg;
      }
    }
  }
  if (vt.CursorVisible() != (page.cursor_visible || m.caps.cursor_hide.empty())) {
    return testing::AssertionFailure() << "cursor visible " << vt.CursorVisible();
  }
  if (page.cursor_visible) {
    if (vt.CursorRow() != page.cursor_y || vt.CursorCol() != page.cursor_x) {
      return testing::AssertionFailure()
             << "cursor at " << vt.CursorRow() << "," << vt.CursorCol() << ", wanted "
             << int{page.cursor_y} << "," << int{page.cursor_x};
    }
    const int shape = m.caps.cursor_underline.empty() ? VTERM_PROP_CURSORSHAPE_BLOCK
                                                      : VTERM_PROP_CURSORSHAPE_UNDERLINE;
    if (vt.CursorShape() != shape) {
      return testing::AssertionFailure() << "cursor shape " << vt.CursorShape();
    }
  }
  return testing::AssertionSuccess();
}

// ---- random pictures ----

class Pictures {
 public:
  explicit Pictures(unsigned seed) : gen_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen_); }
  Byte AnyByte() { return static_cast<Byte>(Below(256)); }
  // Few attributes, so that runs and blanks repeat as on real screens, now and then any.
  Byte Attr() {
    constexpr Byte kCommon[] = {7, 7, 7, 0x70, 0x2F, 0x1E, 0x07, 0x17, 0x4F, 0x01, 0x09, 0x00};
    return Below(4) == 0 ? AnyByte() : kCommon[Below(static_cast<int>(std::size(kCommon)))];
  }
  Byte Char() {
    return Below(3) == 0 ? AnyByte() : Below(2) == 0 ? Byte{' '} : Byte('a' + Below(26));
  }

  void Rect(Page& p) {
    const int x0 = Below(kCols);
    const int y0 = Below(kRows);
    const int x1 = std::min(kCols - 1, x0 + Below(40));
    const int y1 = std::min(kRows - 1, y0 + Below(10));
    const Cell fill{Below(2) == 0 ? Byte{' '} : Char(), Attr()};
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) p.at(x, y) = fill;
    }
  }
  void Text(Page& p) {
    const int y = Below(kRows);
    const Byte attr = Attr();
    for (int x = Below(kCols), n = Below(30); x < kCols && n > 0; ++x, --n)
      p.at(x, y) = {Char(), attr};
  }
  void Cursor(Page& p) {
    p.cursor_x = static_cast<Byte>(Below(kCols));
    p.cursor_y = static_cast<Byte>(Below(kRows));
    p.cursor_visible = Below(3) != 0;
  }
  // A band of rows moved up or down, as a list scrolls.
  void Shift(Page& p) {
    const int top = Below(kRows - 1);
    const int bottom = top + 1 + Below(kRows - top - 1);
    const int n = 1 + Below(std::max(1, (bottom - top) / 2));
    const bool up = Below(2) == 0;
    Page old = p;
    for (int y = top; y <= bottom; ++y) {
      const int from = up ? y + n : y - n;
      for (int x = 0; x < kCols; ++x) {
        p.at(x, y) = from >= top && from <= bottom ? old.at(x, from) : Cell{' ', 7};
      }
    }
  }

  Page Fresh() {
    Page p;
    const Cell back{' ', Attr()};
    p.cells.fill(back);
    for (int i = Below(12); i > 0; --i) Rect(p);
    for (int i = Below(20); i > 0; --i) Text(p);
    Cursor(p);
    return p;
  }
  Page Next(const Page& prev) {
    Page p = prev;
    switch (Below(8)) {
      case 0:
        return Fresh();
      case 1:
        Cursor(p);
        break;
      case 2:
        break;  // nothing changes
      case 3:
      case 4:
        Shift(p);
        if (Below(2) == 0) Text(p);
        break;
      case 5:
        Rect(p);
        break;
      default:
        for (int i = 1 + Below(4); i > 0; --i) Text(p);
        break;
    }
    if (Below(5) == 0) Cursor(p);
    return p;
  }

 private:
  std::mt19937 gen_;
};

class PresenterModes : public testing::TestWithParam<Mode> {};

// The functions a terminal with `caps` lacks: the stricter terminal ignores them.
testsupport::Strictness Lacking(const TermCaps& caps) {
  testsupport::Strictness rules;
  rules.ech = static_cast<bool>(caps.ech);
  rules.region = static_cast<bool>(caps.csr);
  rules.delete_lines = caps.dl || !caps.dl1.empty();
  rules.insert_lines = caps.il || !caps.il1.empty();
  rules.column_absolute = static_cast<bool>(caps.hpa);
  rules.row_absolute = static_cast<bool>(caps.vpa);
  rules.reverse_index = !caps.ri.empty();
  return rules;
}

// libvterm, and a stricter terminal beside it: one that ignores what terminfo says the
// terminal lacks and homes the column on DL and IL, as some terminals do.
TEST_P(PresenterModes, RandomFramesReproduceThePage) {
  const Mode m = GetParam();
  FramePresenter presenter(m.caps, m.mono, *m.glyphs);
  VtermScreen vt(kRows + 3, kCols + 7);
  VtermScreen strict(kRows + 3, kCols + 7);
  presenter.Resize({kRows + 3, kCols + 7});
  const testsupport::Strictness rules = Lacking(m.caps);
  Pictures pictures(20240611);
  Page page = pictures.Fresh();
  std::string out;
  for (int step = 0; step < 400; ++step) {
    if (step > 0) page = pictures.Next(page);
    if (pictures.Below(50) == 0) presenter.Invalidate();
    out.clear();
    presenter.Frame(page, out);
    vt.Feed(out);
    ASSERT_TRUE(Shows(vt, page, m)) << "step " << step;
    strict.Feed(testsupport::AsStrictTerminal(out, rules));
    ASSERT_TRUE(Shows(strict, page, m)) << "strict terminal, step " << step;
  }
}

// Every character byte in every attribute, 2000 of the 65536 pairs per frame.
TEST_P(PresenterModes, EveryGlyphInEveryAttribute) {
  const Mode m = GetParam();
  FramePresenter presenter(m.caps, m.mono, *m.glyphs);
  VtermScreen vt;
  Page page;
  std::string out;
  for (int first = 0; first < 256 * 256; first += kCols * kRows) {
    for (int i = 0; i < kCols * kRows; ++i) {
      const int pair = (first + i) % (256 * 256);
      page.cells[static_cast<std::size_t>(i)] = {static_cast<Byte>(pair & 0xFF),
                                                 static_cast<Byte>(pair >> 8)};
    }
    page.cursor_x = static_cast<Byte>(first % kCols);
    page.cursor_y = static_cast<Byte>(first % kRows);
    out.clear();
    presenter.Frame(page, out);
    vt.Feed(out);
    ASSERT_TRUE(Shows(vt, page, m)) << "from pair " << first;
    if (!m.glyphs->Utf8()) {
      EXPECT_TRUE(std::none_of(out.begin(), out.end(), [](char c) { return (c & 0x80) != 0; }))
          << "a high byte went to a 7-bit terminal";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, PresenterModes,
    testing::Values(Mode{"xterm", Xterm()}, Mode{"linux", Entry("linux")},
                    Mode{"screen", Entry("screen-256color")}, Mode{"tmux", Entry("tmux-256color")},
                    Mode{"ansi", Entry("ansi")}, Mode{"unknown_type", PlainAnsi()},
                    Mode{"ascii", Xterm(), false, &AsciiGlyphs()},
                    Mode{"no_region_lines_or_ri", With(Xterm(),
                                                       [](TermCaps& c) {
                                                         c.csr = c.dl = c.il = {};
                                                         c.dl1.clear();
                                                         c.il1.clear();
                                                         c.ri.clear();
                                                       })},
                    Mode{"bce_without_ech", With(Xterm(), [](TermCaps& c) { c.ech = {}; })},
                    Mode{"no_absolute_moves",
                         With(Xterm(), [](TermCaps& c) { c.hpa = c.vpa = {}; })},
                    Mode{"monochrome", Xterm(), true}, Mode{"vt100", Entry("vt100"), true},
                    Mode{"vt220", Entry("vt220"), true},
                    Mode{"monochrome_unknown_type", PlainAnsi(), true}),
    CaseName());

// ---- bytes ----

// The printer list on an otherwise blank page: bars (179) at columns 19 and 49, rows 4..19,
// 20-letter names from column 21 in black on grey, the highlighted one white on green over its
// letters. Neighbouring names differ in every letter.
constexpr int kTop = 4;
constexpr int kLines = 16;
constexpr int kNameLength = 20;
Page List(int first, int highlight) {
  Page p;
  p.cursor_visible = false;
  for (int line = 0; line < kLines; ++line) {
    const int y = kTop + line;
    for (int x = 19; x <= 49; ++x) p.at(x, y) = {' ', 0x70};
    p.at(19, y).ch = 179;
    p.at(49, y).ch = 179;
    const int entry = first + line;
    for (int i = 0; i < kNameLength; ++i) {
      p.at(21 + i, y) = {static_cast<Byte>('A' + (entry * 7 + i * 3) % 26),
                         line == highlight ? Byte{0x2F} : Byte{0x70}};
    }
  }
  return p;
}

Page WithCursor(Page p, int row, int col) {
  p.cursor_visible = true;
  p.cursor_y = static_cast<Byte>(row);
  p.cursor_x = static_cast<Byte>(col);
  return p;
}

Page WithCell(Page p, int row, int col, Cell c) {
  p.at(col, row) = c;
  return p;
}

Page Blank() {
  Page p;
  p.cursor_visible = false;
  return p;
}

Page TextRow(int row, int length, Byte attr) {
  Page p = Blank();
  for (int x = 0; x < length; ++x) p.at(x, row) = {'A', attr};
  return p;
}

Page BlankRow(int row, int length, Byte attr) {
  Page p = Blank();
  for (int x = 0; x < length; ++x) p.at(x, row) = {' ', attr};
  return p;
}

// Rows 10..24 full of text, each row its own letters; `shift` rows further down the text.
Page TextBlock(int shift) {
  Page p = Blank();
  for (int y = 10; y < kRows; ++y) {
    for (int x = 0; x < kCols; ++x)
      p.at(x, y) = {static_cast<Byte>('a' + ((y + shift) * 7 + x) % 26), 7};
  }
  return p;
}

// TextBlock(0) to TextBlock(1) with a '#' at row 5, column 40: cursor hidden, down 7 rows from
// row 3, DL, the '#', the new bottom row, home.
const std::string kBlockScrolled = [] {
  std::string bytes = "\x1b[?25l\x1b[7B\x1b[M\x1b[6;41H#\x1b[25H";
  const Page to = TextBlock(1);
  for (int x = 0; x < kCols; ++x) bytes += static_cast<char>(to.at(x, kRows - 1).ch);
  return bytes + "\x1b[H";
}();

struct Economy {
  const char* name;
  TermCaps caps;
  Page from;
  Page to;
  const char* exact;  // the bytes, or null
  std::size_t most;   // else at most this many
};

TEST(PresenterBytes, FrameToFrame) {
  const TermCaps& xterm = Xterm();
  const TermCaps eight = With(Xterm(), [](TermCaps& c) { c.colors = 8; });
  const TermCaps no_bce = With(Xterm(), [](TermCaps& c) { c.bce = false; });
  const TermCaps no_shape = With(Xterm(), [](TermCaps& c) { c.cursor_underline.clear(); });
  const TermCaps no_ech = With(Xterm(), [](TermCaps& c) { c.ech = {}; });
  const Economy cases[] = {
      {"nothing changed", xterm, List(0, 3), List(0, 3), "", 0},
      // Shown as cnorm has it, and shaped after that (xterm's cnorm also stops the blinking).
      {"cursor shown: moved, shown, shaped", xterm, Blank(), WithCursor(Blank(), 12, 40),
       "\x1b[13;41H\x1b[?12l\x1b[?25h\x1b[3 q", 0},
      {"cursor moved on its row", xterm, WithCursor(Blank(), 12, 40), WithCursor(Blank(), 12, 45),
       "\x1b[5C", 0},
      // CSI 3 A (4 bytes) beats three RIs (6) and VPA (5).
      {"cursor three rows up", xterm, WithCursor(Blank(), 20, 40), WithCursor(Blank(), 17, 40),
       "\x1b[3A", 0},
      {"cursor hidden", xterm, WithCursor(Blank(), 12, 40), Blank(), "\x1b[?25l\x1b[H", 0},
      // Three blanks re-sent are cheaper than any move.
      {"no shape where the terminal has none", no_shape, Blank(), WithCursor(Blank(), 0, 3),
       "   \x1b[?12l\x1b[?25h", 0},
      {"one cell in the default colours", xterm, Blank(), WithCell(Blank(), 10, 30, {'A', 7}),
       "\x1b[11;31HA\x1b[H", 0},
      {"one cell in colour", xterm, Blank(), WithCell(Blank(), 10, 30, {'X', 0x1E}),
       "\x1b[11;31H\x1b[93;44mX\x1b[H", 0},
      {"bright foreground on eight colours", eight, Blank(), WithCell(Blank(), 10, 30, {'X', 0x1E}),
       "\x1b[11;31H\x1b[1;33;44mX\x1b[H", 0},
      {"blinking", xterm, Blank(), WithCell(Blank(), 10, 30, {'X', 0x87}),
       "\x1b[11;31H\x1b[5mX\x1b[H", 0},
      {"glyph as UTF-8", xterm, Blank(), WithCell(Blank(), 10, 30, {0xB3, 7}),
       "\x1b[11;31H\xe2\x94\x82\x1b[H", 0},
      // Terminals differ on where the cursor stands after the last column: an absolute move.
      {"after the last column", xterm, WithCell(Blank(), 10, 79, {'A', 7}),
       WithCell(WithCell(Blank(), 10, 79, {'A', 7}), 10, 77, {'B', 7}), "\x1b[11;78HB\x1b[H", 0},
      // To the row (5 bytes), the erase, home (3): EL (3) beats ECH (5) and writing (40).
      {"text erased to the end of the row", xterm, TextRow(10, 40, 7), Blank(), nullptr, 11},
      {"coloured text erased in its colour (bce)", xterm, TextRow(10, 40, 0x17),
       BlankRow(10, 40, 0x17), nullptr, 13},
      // A terminal without ECH ignores it: the blanks are written.
      {"coloured blanks written without ECH", no_ech, TextRow(10, 40, 0x17), BlankRow(10, 40, 0x17),
       nullptr, 48},
      // Without bce an erase would leave the default colour: the blanks are written.
      {"coloured blanks written without bce", no_bce, TextRow(10, 40, 0x17), BlankRow(10, 40, 0x17),
       nullptr, 48},
      // One cursor move, one colour change and 20 letters per line (8 + 8 + 20, twice).
      {"highlight moves one line", xterm, List(0, 3), List(0, 4), nullptr, 72},
      // DL down to the bottom needs no region. Where DL leaves the column differs between
      // terminals, so the cell above is reached by CUP, not by VPA from the column before.
      {"block scrolls to the bottom, a cell above changes", xterm, WithCursor(TextBlock(0), 3, 40),
       WithCell(TextBlock(1), 5, 40, {'#', 7}), kBlockScrolled.c_str(), 0},
      // A cell diff rewrites sixteen names (well over 400 bytes); a scroll leaves two lines.
      {"list scrolls one line", xterm, List(0, 15), List(1, 15), nullptr, 110},
      {"list scrolls back one line", xterm, List(1, 0), List(0, 0), nullptr, 110},
      // Sixteen names in new letters: a move of at most 6 and 20 letters per line, 3 colours;
      // no synchronized output, since the terminal was not asked.
      {"page of the list changes", xterm, List(0, 15), List(16, 15), nullptr,
       16 * (6 + 20) + 3 * 8},
      // The new highlight first, in the pen the terminal has, then the old line in the list's:
      // one colour change fewer than top to bottom.
      {"highlight moves down, the new one first", xterm, List(0, 4), List(0, 5), nullptr,
       6 + 20 + 7 + 8 + 20 + 3},
  };
  // Each frame that hides the cursor ends with it at the top-left (CSI H).
  for (const Economy& c : cases) {
    SCOPED_TRACE(c.name);
    FramePresenter presenter(c.caps, false, Utf8Glyphs());
    VtermScreen vt;
    VtermScreen strict;
    const testsupport::Strictness rules = Lacking(c.caps);
    std::string out;
    presenter.Frame(c.from, out);
    vt.Feed(out);
    strict.Feed(testsupport::AsStrictTerminal(out, rules));
    out.clear();
    presenter.Frame(c.to, out);
    vt.Feed(out);
    strict.Feed(testsupport::AsStrictTerminal(out, rules));
    EXPECT_TRUE(Shows(vt, c.to, {c.name, c.caps}));
    EXPECT_TRUE(Shows(strict, c.to, {c.name, c.caps})) << "strict terminal";
    if (c.exact != nullptr) {
      EXPECT_EQ(out, c.exact);
    } else {
      EXPECT_LE(out.size(), c.most) << testing::PrintToString(out);
    }
  }
}

// A move costs what it sends. From row 7 to the start of row 10, LF LF LF CR (4 bytes) beats
// CSI 10 H (5 bytes), and the way back is CSI 7 ; 6 H: the terminal shows the cell either way,
// and only the count tells a move costed one byte too low.
TEST(PresenterBytes, MovesCostWhatTheySend) {
  FramePresenter presenter(Xterm(), false, Utf8Glyphs());
  VtermScreen vt;
  Page page;
  page.cursor_y = 6;
  page.cursor_x = 5;
  std::string out;
  presenter.Frame(page, out);
  vt.Feed(out);
  page.at(0, 9) = {'X', 7};
  out.clear();
  presenter.Frame(page, out);
  vt.Feed(out);
  EXPECT_EQ(vt.TextUtf8(9, 0, 1), "X");
  EXPECT_EQ(vt.CursorRow(), 6);
  EXPECT_EQ(vt.CursorCol(), 5);
  EXPECT_EQ(out.size(), 11u) << testsupport::Readable(out);
}

// Every cell of row y the letter 'a' + y, in `attr`.
Page LetterRows(Byte attr) {
  Page page;
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kCols; ++x) page.at(x, y) = {static_cast<Byte>('a' + y), attr};
  }
  return page;
}

// A terminal that wraps at once never gets its bottom-right cell written; once a scroll lifts
// that row, the cell is painted like any other. So too where the terminal's size is not known
// and counts as the page's.
TEST(PresenterBytes, CornerLeftUnwrittenIsPaintedOnceScrolledUp) {
  const Mode m{"ansi", Entry("ansi")};
  ASSERT_EQ(m.caps.margin, Margin::kWraps);
  for (const TermSize size : {TermSize{kRows, kCols}, TermSize{0, 0}}) {
    SCOPED_TRACE(size.rows == 0 ? "size not known" : "80 x 25");
    FramePresenter presenter(m.caps, m.mono, *m.glyphs);
    presenter.Resize(size);
    VtermScreen vt;
    Page page = LetterRows(0x17);
    std::string out;
    presenter.Frame(page, out);
    vt.Feed(out);
    ASSERT_TRUE(Shows(vt, page, m));
    // Every row up by one, as a list scrolls.
    for (int y = 0; y + 1 < kRows; ++y) {
      for (int x = 0; x < kCols; ++x) page.at(x, y) = page.at(x, y + 1);
    }
    for (int x = 0; x < kCols; ++x) page.at(x, kRows - 1) = {' ', 0x07};
    out.clear();
    presenter.Frame(page, out);
    vt.Feed(out);
    EXPECT_TRUE(Shows(vt, page, m));
  }
}

// A terminal that wraps at once (or of which that is not known) would scroll the whole picture
// up by a glyph in its bottom-right cell: on an 80 x 25 terminal that cell is never written,
// whatever the page holds there and however it changes.
TEST(PresenterBytes, CornerOfATerminalThatWrapsAtOnceIsNeverWritten) {
  const Mode modes[] = {{"ansi", Entry("ansi")}, {"unknown type", PlainAnsi()}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    ASSERT_NE(m.caps.margin, Margin::kWaits);
    FramePresenter presenter(m.caps, m.mono, *m.glyphs);
    VtermScreen vt;
    Page page = LetterRows(0x1F);
    std::vector<Page> pages = {page};
    page.at(kCols - 1, kRows - 1) = {'#', 0x4E};  // only the corner changes
    pages.push_back(page);
    for (int x = 0; x < kCols; ++x) page.at(x, kRows - 1) = {'*', 0x2F};  // its whole row
    pages.push_back(page);
    for (const Page& p : pages) {
      std::string out;
      presenter.Frame(p, out);
      vt.Feed(out);
      ASSERT_TRUE(Shows(vt, p, m));
      EXPECT_EQ(vt.At(kRows - 1, kCols - 1).ch, U' ') << testing::PrintToString(out);
    }
  }
}

// Synchronized output only where the terminal said it has it.
TEST(PresenterBytes, NoSynchronizedOutputUnasked) {
  FramePresenter presenter(Xterm(), false, Utf8Glyphs());
  std::string out;
  presenter.Frame(List(0, 0), out);
  presenter.Frame(List(16, 15), out);
  EXPECT_EQ(out.find("\x1b[?2026"), std::string::npos) << out;
}

TEST(PresenterBytes, LargeFramesAreSynchronized) {
  FramePresenter presenter(Xterm(), false, Utf8Glyphs());
  presenter.SetSynchronized(true);
  std::string out;
  presenter.Frame(List(0, 0), out);
  // The first frame repaints everything from a cleared screen, all of it synchronized.
  EXPECT_EQ(out.rfind("\x1b[?2026h", 0), 0u) << out;
  EXPECT_NE(out.find(Xterm().ed), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with("\x1b[?2026l"));

  out.clear();
  presenter.Frame(List(0, 1), out);
  EXPECT_EQ(out.find("\x1b[?2026"), std::string::npos) << "a small frame is sent as it is";

  // A page change of the list.
  out.clear();
  presenter.Frame(List(16, 15), out);
  EXPECT_EQ(out.rfind("\x1b[?2026h", 0), 0u) << out;
  EXPECT_TRUE(out.ends_with("\x1b[?2026l"));

  // A frame that changes every cell.
  Page full = List(0, 1);
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kCols; ++x) full.at(x, y) = {'#', 0x1E};
  }
  out.clear();
  presenter.Frame(full, out);
  EXPECT_EQ(out.rfind("\x1b[?2026h", 0), 0u);
  EXPECT_TRUE(out.ends_with("\x1b[?2026l"));

  presenter.Invalidate();
  out.clear();
  presenter.Frame(full, out);
  EXPECT_NE(out.find(Xterm().ed), std::string::npos) << "after Invalidate the picture is redrawn";
}

// The put-back: the region reset (it homes the cursor, so the move comes after it), the
// cursor move, sgr0 as the entry spells it, the default
// shape where it was changed, cnorm.
TEST(PresenterBytes, PutBack) {
  struct Case {
    const char* name;
    TermCaps caps;
    bool cursor_shown;
    const char* bytes;
  };
  const Case cases[] = {
      {"cursor never shown", Xterm(), false, "\x1b[r\x1b[5H\x1b(B\x1b[m\x1b[?12l\x1b[?25h"},
      {"underline shape sent", Xterm(), true,
       "\x1b[r\x1b[5H\x1b(B\x1b[m\x1b[0 q\x1b[?12l\x1b[?25h"},
      {"terminal without shapes", Entry("linux"), true, "\x1b[r\x1b[5H\x1b[m\x0f\x1b[?25h\x1b[?0c"},
      {"no region, no cursor to show", Entry("ansi"), true, "\x1b[5H\x1b[0;10m"},
      {"unknown type", PlainAnsi(), true, "\x1b[5H\x1b[m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FramePresenter presenter(c.caps, false, Utf8Glyphs());
    std::string out;
    presenter.Frame(c.cursor_shown ? WithCursor(Blank(), 3, 3) : Blank(), out);
    // Forgetting the terminal does not forget that its shape was changed.
    presenter.Invalidate();
    out.clear();
    presenter.AppendPutBack("\x1b[5H", out);
    EXPECT_EQ(out, c.bytes);
  }
}

// What a signal writes holds the whole put-back on every terminal type, with every part of it
// there: synchronized output ended, the cursor taken to the far corner of the widest terminal,
// the shape changed, mouse reporting on.
TEST(PresenterBytes, PutBackFitsIntoWhatASignalWrites) {
  for (const char* term :
       {"vt100", "vt220", "ansi", "linux", "screen-256color", "tmux-256color", "xterm-256color"}) {
    SCOPED_TRACE(term);
    FramePresenter presenter(Entry(term), false, Utf8Glyphs());
    presenter.SetSynchronized(true);
    std::string out;
    presenter.Frame(WithCursor(Blank(), 3, 3), out);
    out.assign(seq::kSyncEnd);
    presenter.AppendPutBack("\x1b[65535;65535H\n", out);
    out += seq::kMouseOff;
    EXPECT_LE(out.size(), TtyMode::kMaxEmergencyBytes) << testing::PrintToString(out);
  }
}

// After Invalidate (a suspend, a notice) the shape is sent again, as the shell may have changed it.
TEST(PresenterBytes, CursorShapeAgainAfterInvalidate) {
  FramePresenter presenter(Xterm(), false, Utf8Glyphs());
  std::string out;
  presenter.Frame(WithCursor(Blank(), 3, 3), out);
  out.clear();
  presenter.Frame(WithCursor(Blank(), 3, 4), out);
  EXPECT_EQ(out.find(" q"), std::string::npos);
  presenter.Invalidate();
  out.clear();
  presenter.Frame(WithCursor(Blank(), 3, 4), out);
  EXPECT_NE(out.find("\x1b[3 q"), std::string::npos);
  EXPECT_NE(out.find("\x1b[?25h"), std::string::npos);
}

// ---- what the presenter relies on in libvterm ----

TEST(Libvterm, ErasingAndScrollingFillWithThePenColours) {
  VtermScreen vt(5, 10);
  // ECH and EL: blanks in the pen's colours. (Terminals disagree on the pen's flags, so the
  // presenter erases only with a pen without them.)
  vt.Feed("\x1b[33;44m\x1b[2;1H\x1b[3X\x1b[4;1H\x1b[K");
  for (const auto& [row, col] : {std::pair{1, 0}, {1, 2}, {3, 0}, {3, 9}}) {
    const auto c = vt.At(row, col);
    EXPECT_EQ(c.fg, 3) << row << "," << col;
    EXPECT_EQ(c.bg, 4);
  }
  EXPECT_TRUE(vt.At(1, 3).bg_default) << "ECH stops after its count";
  // DL inside a region brings a blank line in the pen's colours at the region's bottom.
  vt.Feed("\x1b[m\x1b[1;1HA\x1b[2;1HB\x1b[3;1HC\x1b[5;1HE\x1b[42m\x1b[1;3r\x1b[1H\x1b[M\x1b[r");
  EXPECT_EQ(vt.At(0, 0).ch, U'B');
  EXPECT_EQ(vt.At(1, 0).ch, U'C');
  EXPECT_EQ(vt.At(2, 0).ch, U' ');
  EXPECT_EQ(vt.At(2, 5).bg, 2);
  EXPECT_EQ(vt.At(4, 0).ch, U'E') << "rows below the region stay";
  // LF on the bottom margin scrolls the region only.
  vt.Feed("\x1b[m\x1b[1;2r\x1b[2H\n\x1b[r");
  EXPECT_EQ(vt.At(0, 0).ch, U'C');
  EXPECT_EQ(vt.At(1, 0).ch, U' ');
  EXPECT_EQ(vt.At(4, 0).ch, U'E');
}

TEST(Libvterm, CursorRules) {
  VtermScreen vt(5, 10);
  vt.Feed("\x1b[3;4H\x1b[2;4r");
  EXPECT_EQ(vt.CursorRow(), 0) << "DECSTBM homes the cursor";
  EXPECT_EQ(vt.CursorCol(), 0);
  vt.Feed("\x1b[3;4H\x1b[r");
  EXPECT_EQ(vt.CursorRow(), 0) << "resetting the region homes it too";
  // After the last column the cursor waits there; CR goes to the start of the same row.
  vt.Feed("\x1b[2;10HZ");
  EXPECT_EQ(vt.CursorCol(), 9);
  vt.Feed("\r");
  EXPECT_EQ(vt.CursorRow(), 1);
  EXPECT_EQ(vt.CursorCol(), 0);
  // LF only moves down.
  vt.Feed("\x1b[2;5H\n");
  EXPECT_EQ(vt.CursorRow(), 2);
  EXPECT_EQ(vt.CursorCol(), 4);
  vt.Feed("\x1b[?25l");
  EXPECT_FALSE(vt.CursorVisible());
  vt.Feed("\x1b[3 q\x1b[?25h");
  EXPECT_TRUE(vt.CursorVisible());
  EXPECT_EQ(vt.CursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
  vt.Feed("\x1b[0 q");
  EXPECT_EQ(vt.CursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
  vt.Feed("\x1b[6n");
  EXPECT_EQ(vt.TakeReplies(), "\x1b[3;5R");
  EXPECT_EQ(vt.TakeReplies(), "");
}

TEST(Libvterm, RowsAndColours) {
  VtermScreen vt(2, 6);
  vt.Feed(
      "\xe2\x94\x82"
      "a\x1b[93;44mb\x1b[1;31mc");
  EXPECT_EQ(vt.RowUtf8(0),
            "\xe2\x94\x82"
            "abc  ");
  EXPECT_EQ(testsupport::PcAttr(vt.At(0, 1)), 7);
  EXPECT_EQ(testsupport::PcAttr(vt.At(0, 2)), 0x1E);
  EXPECT_EQ(testsupport::PcAttr(vt.At(0, 3)), 0x14) << "bold is no colour on 16 colours";
  EXPECT_EQ(testsupport::PcAttr(vt.At(0, 3), true), 0x1C);
}

}  // namespace
}  // namespace terminal
