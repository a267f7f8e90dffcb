// Scroll detection: only shifts under which some wrong row finds its picture among the shown
// rows are looked at.
#include "terminal/output/scroll_finder.h"

#include <algorithm>
#include <cstdlib>

namespace terminal {

int FindScrolls(const Pictures& p, const ShownRows& plain, Scrolls& found) {
  const auto wrong = [&](int r) { return !plain.changed[static_cast<std::size_t>(r)].empty(); };
  const auto row_equal = [&](int wr, int sr) {
    const auto w = static_cast<std::size_t>(wr);
    const auto s = static_cast<std::size_t>(sr);
    return Equal(p.want[w], p.shown[s]);
  };
  std::array<int, kMaxScrolls> gains{};
  int count = 0;
  const auto keep = [&](const Scroll& sc, int gain) {
    int slot = count < kMaxScrolls ? count++ : -1;
    if (slot < 0) {
      const auto weakest = std::min_element(gains.begin(), gains.end());
      if (*weakest >= gain) return;
      slot = static_cast<int>(weakest - gains.begin());
    }
    found[static_cast<std::size_t>(slot)] = sc;
    gains[static_cast<std::size_t>(slot)] = gain;
  };
  // Rows moving up by d may scroll the whole rest of the screen, with no region to set, where
  // every row from `from` down that shows what it is to show gets that from the scroll too:
  // from the row d further down, or as a blank from below the page.
  const auto to_bottom = [&](int from, int d) {
    for (int r = from; r < kRows; ++r) {
      if (wrong(r)) continue;  // painted either way
      const auto w = static_cast<std::size_t>(r);
      const bool right = r + d < kRows ? row_equal(r, r + d) : Equal(p.want[w], BlankRow());
      if (!right) return false;
    }
    return true;
  };
  // Only shifts under which some wrong row finds its picture are worth a look.
  std::array<bool, 2 * std::size_t{kRows}> tried{};
  for (int wr = 0; wr < kRows; ++wr) {
    if (!wrong(wr)) continue;
    // A shown row that differs from the wanted one where it changed first is not its picture:
    // most rows are told apart by that one cell.
    const Row& wanted = p.want[static_cast<std::size_t>(wr)];
    const auto x = static_cast<std::size_t>(plain.changed[static_cast<std::size_t>(wr)].first);
    for (int sr = 0; sr < kRows; ++sr) {
      if (!Same(p.shown[static_cast<std::size_t>(sr)][x], wanted[x])) continue;
      const int d = sr - wr;
      const int slot = d + kRows;
      bool& seen = tried[static_cast<std::size_t>(slot)];
      if (d == 0 || seen || !row_equal(wr, sr)) continue;
      seen = true;
      // Each run of rows that match under the shift, from its first wrong row to its last.
      const int hi = std::min(kRows - 1, kRows - 1 - d);
      int first = -1;
      int last = -1;
      int gain = 0;
      for (int r = std::max(0, -d); r <= hi + 1; ++r) {
        if (r <= hi && row_equal(r, r + d)) {
          if (wrong(r)) {
            if (first < 0) first = r;
            last = r;
            ++gain;
          }
          continue;
        }
        if (gain > 0) {
          keep(d > 0 ? Scroll{first, to_bottom(last + d + 1, d) ? kRows - 1 : last + d, d}
                     : Scroll{first + d, last, d},
               gain);
        }
        first = -1;
        last = -1;
        gain = 0;
      }
    }
  }
  return count;
}

ShownRows Scrolled(const Pictures& p, const ShownRows& plain, const Scroll& sc) {
  ShownRows b = plain;
  const int n = std::abs(sc.shift);
  for (int r = sc.top; r <= sc.bottom; ++r) {
    const int from = sc.shift > 0 ? r + n : r - n;
    const auto row = static_cast<std::size_t>(r);
    if (from >= sc.top && from <= sc.bottom) {
      // A moved row may still differ where a scroll to the bottom moved more than matched.
      const auto source = static_cast<std::size_t>(from);
      b.rows[row] = &p.shown[source];
      b.changed[row] = Differ(p.want[row], p.shown[source]);
    } else {
      b.rows[row] = &BlankRow();
      b.changed[row] = Differ(p.want[row], BlankRow());
    }
  }
  return b;
}

}  // namespace terminal
