// Erase runs: written, erased with ECH, or with EL, by cost and by what the terminal has.
#include "terminal/erase_runs.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

struct EraseCase {
  const char* name;
  EraseRun run;
  bool ech;
  Erase choice;
};

TEST(EraseRuns, CheapestWayTheTerminalHas) {
  // {count, write, move_after_erase, el_fits}
  const EraseCase cases[] = {
      {"forty blanks: ECH", {40, 40, 0, false}, true, Erase::kEraseChars},
      // A terminal without ECH ignores CSI n X: the old text would stay.
      {"forty blanks without ECH: written", {40, 40, 0, false}, false, Erase::kWrite},
      {"to the row's end without ECH: EL", {40, 40, 0, true}, false, Erase::kEraseToEndOfLine},
      {"to the row's end: EL is shorter than ECH",
       {40, 40, 0, true},
       true,
       Erase::kEraseToEndOfLine},
      {"five blanks: ECH (4) beats writing", {5, 5, 0, false}, true, Erase::kEraseChars},
      {"four blanks: writing ties ECH", {4, 4, 0, false}, true, Erase::kWrite},
      // The cursor stays on an erase and must then be moved on.
      {"the move after an erase tips it", {6, 6, 3, false}, true, Erase::kWrite},
      {"writing moves on for free", {6, 6, 1, false}, true, Erase::kEraseChars},
  };
  for (const EraseCase& c : cases) {
    EXPECT_EQ(ChooseErase(c.run, c.ech), c.choice) << c.name;
  }
}

TEST(EraseRuns, WritingWinsBeforeAnyMoveIsCosted) {
  struct Case {
    int count, write;
    bool wins;
  };
  // EL is 3 bytes, ECH 3 for one cell and 4 up to nine.
  const Case cases[] = {{1, 1, true}, {3, 3, true}, {4, 4, false}, {40, 3, true}, {40, 4, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(WritingWins(c.count, c.write), c.wins) << c.count << " cells, " << c.write;
  }
}

}  // namespace
}  // namespace terminal
