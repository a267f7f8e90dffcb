// Erase runs: written, erased with ECH, or with EL, by cost and by what the terminal has.
#include "terminal/output/erase_runs.h"

#include <gtest/gtest.h>

#include "test_terminals.h"

namespace terminal {
namespace {

struct EraseCase {
  const char* name;
  EraseRun run;
  const TermCaps& caps;
  Erase choice;
};

TermCaps Without(bool ech, bool el) {
  TermCaps caps = Xterm();
  if (!ech) caps.ech = false;
  if (!el) caps.el.clear();
  return caps;
}

TEST(EraseRuns, CheapestWayTheTerminalHas) {
  const TermCaps both = Without(true, true);
  const TermCaps no_ech = Without(false, true);
  const TermCaps neither = Without(false, false);
  // {count, write, move_after_erase, el_fits}
  const EraseCase cases[] = {
      {"forty blanks: ECH", {40, 40, 0, false}, both, Erase::kEraseChars},
      // A terminal without ECH ignores CSI n X: the old text would stay.
      {"forty blanks without ECH: written", {40, 40, 0, false}, no_ech, Erase::kWrite},
      {"to the row's end without ECH: EL", {40, 40, 0, true}, no_ech, Erase::kEraseToEndOfLine},
      {"to the row's end without ECH and EL: written", {40, 40, 0, true}, neither, Erase::kWrite},
      {"to the row's end: EL is shorter than ECH",
       {40, 40, 0, true},
       both,
       Erase::kEraseToEndOfLine},
      {"five blanks: ECH (4) beats writing", {5, 5, 0, false}, both, Erase::kEraseChars},
      {"four blanks: writing ties ECH", {4, 4, 0, false}, both, Erase::kWrite},
      // The cursor stays on an erase and must then be moved on.
      {"the move after an erase tips it", {6, 6, 3, false}, both, Erase::kWrite},
      {"writing moves on for free", {6, 6, 1, false}, both, Erase::kEraseChars},
  };
  for (const EraseCase& c : cases) {
    EXPECT_EQ(ChooseErase(c.run, c.caps), c.choice) << c.name;
  }
}

TEST(EraseRuns, WritingWinsBeforeAnyMoveIsCosted) {
  struct Case {
    int count, write;
    bool ech, el;
    bool wins;
  };
  // EL is 3 bytes, ECH 3 for one cell and 4 up to nine; what the terminal lacks costs nothing.
  const Case cases[] = {{1, 1, true, true, true},    {3, 3, true, true, true},
                        {4, 4, true, true, false},   {40, 3, true, true, true},
                        {40, 4, true, true, false},  {40, 4, false, true, false},
                        {40, 40, false, false, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(WritingWins(c.count, c.write, Without(c.ech, c.el)), c.wins)
        << c.count << " cells, " << c.write << ", ech " << c.ech << ", el " << c.el;
  }
}

}  // namespace
}  // namespace terminal
