// Erase runs by cost: ECH and EL leave the cursor where it was, writing moves it past the run.
#include "terminal/output/erase_runs.h"

#include <algorithm>
#include <limits>

#include "terminal/output/cursor_moves.h"

namespace terminal {

namespace {

constexpr int kNever = std::numeric_limits<int>::max() / 4;

int EchCost(int count, const TermCaps& caps) {
  return caps.ech ? CsiCost(count) : kNever;
}
int ElCost(const TermCaps& caps) {
  return caps.el.empty() ? kNever : static_cast<int>(caps.el.size());
}

}  // namespace

// An erase costs its sequence at least, and the cursor move after it is never negative.
bool WritingWins(int count, int write, const TermCaps& caps) {
  return write <= std::min(EchCost(count, caps), ElCost(caps));
}

Erase ChooseErase(const EraseRun& run, const TermCaps& caps) {
  // A way the terminal does not have costs more than writing.
  const int never = run.write + 1;
  const int ech_cost = caps.ech ? CsiCost(run.count) + run.move_after_erase : never;
  const int el_cost = run.el_fits && !caps.el.empty() ? ElCost(caps) + run.move_after_erase : never;
  if (run.write <= ech_cost && run.write <= el_cost) return Erase::kWrite;
  return el_cost <= ech_cost ? Erase::kEraseToEndOfLine : Erase::kEraseChars;
}

}  // namespace terminal
