// Cursor moves: for each pair of positions the way that costs least, byte for byte, among the
// moves the terminal has.
#include "terminal/output/cursor_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/terminfo_screen.h"
#include "test_terminals.h"

namespace terminal {
namespace {

struct MoveCase {
  const char* name;
  const TermCaps& caps;
  int from_row, from_col, row, col;
  int resend;          // what re-sending the cells in between would cost, -1: impossible
  const char* bytes;   // what AppendMove sends; null where equally short ways tie
  int cost;            // and its length, or the resend cost
  Move::Horizontal h;  // the horizontal part chosen (kNone also for a CUP)
};

// Each move lands where it should on a screen read through the entry's strings, in the bytes
// it was costed at; where one way is the shortest, its bytes.
TEST(CursorMoves, CheapestWayAndItsBytes) {
  using H = Move::Horizontal;
  const TermCaps vt100 = Entry("vt100");  // no VPA, no CHA
  const TermCaps ansi = Entry("ansi");    // no RI
  const TermCaps plain = PlainAnsi();     // CUP, and the single bytes
  const MoveCase cases[] = {
      {"same place", Xterm(), 3, 4, 3, 4, -1, "", 0, H::kNone},
      // RI is two bytes a row: three rows up are CSI 3 A (4 bytes), not three RIs (6).
      {"three rows up: CUU", Xterm(), 20, 5, 17, 5, -1, "\x1b[3A", 4, H::kNone},
      {"three rows up to a low row: VPA", Xterm(), 10, 5, 7, 5, -1, "\x1b[8d", 4, H::kNone},
      {"one row up: RI", Xterm(), 10, 5, 9, 5, -1, "\x1bM", 2, H::kNone},
      // RI twice and CUU 2 cost VPA's four bytes.
      {"two rows up: a tie", Xterm(), 10, 5, 8, 5, -1, nullptr, 4, H::kNone},
      {"three rows down: LF", Xterm(), 5, 7, 8, 7, -1, "\n\n\n", 3, H::kNone},
      {"five rows down: CUD", Xterm(), 10, 7, 15, 7, -1, "\x1b[5B", 4, H::kNone},
      {"to the first column: CR", Xterm(), 4, 30, 4, 0, -1, "\r", 1, H::kCr},
      {"two columns left: BS", Xterm(), 4, 30, 4, 28, -1, "\b\b", 2, H::kBackSteps},
      {"five columns left: CUB", Xterm(), 4, 60, 4, 55, -1, "\x1b[5D", 4, H::kBack},
      {"ten columns left: a tie", Xterm(), 4, 30, 4, 20, -1, nullptr, 5, H::kNone},
      {"five columns right: CUF", Xterm(), 4, 60, 4, 65, -1, "\x1b[5C", 4, H::kForward},
      {"two cells re-sent", Xterm(), 4, 10, 4, 12, 2, "", 2, H::kResend},
      {"two cells dearer to re-send than CUF", Xterm(), 4, 10, 4, 12, 6, "\x1b[2C", 4, H::kForward},
      {"unknown column to the first: CR", Xterm(), 4, -1, 4, 0, -1, "\r", 1, H::kCr},
      {"unknown column: CHA", Xterm(), 4, -1, 4, 50, -1, "\x1b[51G", 5, H::kAbsolute},
      {"row and column: LF and CR", Xterm(), 4, 30, 5, 0, -1, "\n\r", 2, H::kCr},
      {"far: CUP", Xterm(), 0, 0, 20, 50, -1, "\x1b[21;51H", 8, H::kNone},
      {"home: CUP", Xterm(), 20, 50, 0, 0, -1, "\x1b[H", 3, H::kNone},
      {"unknown row: CUP", Xterm(), -1, 5, 4, 5, -1, "\x1b[5;6H", 6, H::kNone},
      // Only what the terminal has: where VPA would win, CUU; where CHA would, CUP.
      {"without VPA: CUU", vt100, 10, 5, 7, 5, -1, "\x1b[3A", 4, H::kNone},
      {"unknown column without CHA: CUP", vt100, 4, -1, 4, 50, -1, "\x1b[5;51H", 7, H::kNone},
      {"ten columns left without CHA: CUB", vt100, 4, 30, 4, 20, -1, "\x1b[10D", 5, H::kBack},
      {"one row up without RI: CUU", ansi, 10, 5, 9, 5, -1, "\x1b[A", 3, H::kNone},
      {"three rows up on an unknown type: CUP", plain, 20, 5, 17, 5, -1, "\x1b[18;6H", 7, H::kNone},
      {"five columns right on an unknown type: CUP", plain, 4, 60, 4, 65, -1, "\x1b[5;66H", 7,
       H::kNone},
      {"three rows down on an unknown type: LF", plain, 5, 7, 8, 7, -1, "\n\n\n", 3, H::kNone},
      {"two columns left on an unknown type: BS", plain, 4, 30, 4, 28, -1, "\b\b", 2,
       H::kBackSteps},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Move m = CheapestMove(c.caps, c.from_row, c.from_col, c.row, c.col, c.resend);
    std::string out;
    AppendMove(c.caps, m, c.from_row, c.from_col, c.row, c.col, out);
    EXPECT_EQ(m.cost, c.cost);
    if (c.bytes != nullptr) {
      EXPECT_EQ(out, c.bytes);
      EXPECT_EQ(m.h, c.h);
    }
    if (m.h == H::kResend) continue;
    EXPECT_EQ(m.cost, static_cast<int>(out.size()));
    // From a known place (an unknown column: the last), the bytes end where they should.
    const char* model = &c.caps == &vt100   ? "vt100"
                        : &c.caps == &ansi  ? "ansi"
                        : &c.caps == &plain ? "vt100"
                                            : "xterm-256color";
    testsupport::TerminfoScreen screen(model, 25, 80);
    std::string from;
    AppendCursorTo(Xterm(), c.from_row < 0 ? 0 : c.from_row, c.from_col < 0 ? 79 : c.from_col,
                   from);
    screen.Feed(from + out);
    EXPECT_EQ(screen.CursorRow(), c.row);
    EXPECT_EQ(screen.CursorCol(), c.col);
    EXPECT_EQ(screen.Unread(), std::vector<std::string>{});
  }
}

TEST(CursorMoves, ResendIsAskedForOnlyWhereItMayWin) {
  struct Case {
    int from_col, col;
    bool may_win;
  };
  // On xterm CUF costs CSI n C: re-sending four cells never beats its four bytes.
  const Case cases[] = {{10, 11, true}, {10, 13, true}, {10, 14, false},
                        {-1, 2, false}, {5, 3, false},  {5, 5, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ResendMayWin(Xterm(), c.from_col, c.col), c.may_win) << c.from_col << " -> " << c.col;
  }
}

// A move costs the bytes the entry's capability sends for it: ECMA-48 forms with their default
// parameters left out, every other form as tiparm expands it.
TEST(CursorMoves, CostIsWhatTheEntrySends) {
  const TermCaps& xterm = Xterm();
  EXPECT_EQ(xterm.cuu.Cost(1), 3);  // CSI A
  EXPECT_EQ(xterm.cuu.Cost(9), 4);
  EXPECT_EQ(xterm.cuu.Cost(10), 5);
  EXPECT_EQ(xterm.cuu.Cost(100), 6);
  EXPECT_EQ(xterm.cup.Cost(0, 0), 3);    // CSI H
  EXPECT_EQ(xterm.cup.Cost(4, 0), 4);    // CSI 5 H
  EXPECT_EQ(xterm.cup.Cost(9, 0), 5);    // CSI 10 H
  EXPECT_EQ(xterm.cup.Cost(0, 4), 6);    // CSI 1 ; 5 H
  EXPECT_EQ(xterm.cup.Cost(24, 79), 8);  // CSI 25 ; 80 H
  struct Case {
    const char* term;
    int row, col;
    const char* bytes;
  };
  const Case cases[] = {
      {"vt52", 9, 0, "\x1bY) "},
      {"adm3a", 24, 79, "\x1b=8o"},
      {"hp2621", 24, 79, "\x1b&a79c24Y"},
      {"cit101e", 4, 7, "\x1b[ 5; 8H"},
      {"att505", 4, 7, "\x1b[4;7H"},
      {"amiga-8bit", 4, 7,
       "\x9b"
       "5;8H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const TermCaps caps = Entry(c.term);
    EXPECT_EQ(caps.cup.Expand(c.row, c.col), c.bytes);
    EXPECT_EQ(caps.cup.Cost(c.row, c.col), static_cast<int>(std::string(c.bytes).size()));
  }
}

}  // namespace
}  // namespace terminal
