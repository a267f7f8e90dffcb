// Erase runs by cost: ECH and EL leave the cursor where it was, writing moves it past the run.
#include "terminal/erase_runs.h"

#include <algorithm>

#include "terminal/cursor_moves.h"
#include "terminal/sequences.h"

namespace terminal {

namespace {

const int kElCost = static_cast<int>(seq::kEraseToEndOfLine.size());

}  // namespace

// An erase costs its sequence at least, and the cursor move after it is never negative.
bool WritingWins(int count, int write) {
  return write <= std::min(CsiCost(count), kElCost);
}

Erase ChooseErase(const EraseRun& run, bool ech) {
  // A way the terminal does not have costs more than writing.
  const int never = run.write + 1;
  const int ech_cost = ech ? CsiCost(run.count) + run.move_after_erase : never;
  const int el_cost = run.el_fits ? kElCost + run.move_after_erase : never;
  if (run.write <= ech_cost && run.write <= el_cost) return Erase::kWrite;
  return el_cost <= ech_cost ? Erase::kEraseToEndOfLine : Erase::kEraseChars;
}

}  // namespace terminal
