// Scroll detection by row hashes: only shifts under which some wrong row finds its picture
// are looked at, and equal hashes are confirmed by comparing the rows.
#include "terminal/output/scroll_finder.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace terminal {

namespace {

// The rows of a picture by their hashes: for each hash, the rows that have it, as bits.
class RowsByHash {
 public:
  explicit RowsByHash(const RowHashes& hashes) {
    for (std::size_t r = 0; r < hashes.size(); ++r) {
      std::size_t i = Slot(hashes[r]);
      while (rows_[i] != 0 && keys_[i] != hashes[r]) i = (i + 1) % kSlots;
      keys_[i] = hashes[r];
      rows_[i] |= 1U << r;
    }
  }
  std::uint32_t Find(std::uint64_t hash) const {
    for (std::size_t i = Slot(hash); rows_[i] != 0; i = (i + 1) % kSlots) {
      if (keys_[i] == hash) return rows_[i];
    }
    return 0;
  }

 private:
  static constexpr std::size_t kSlots = 64;  // more than twice the rows: short probes
  static std::size_t Slot(std::uint64_t hash) { return static_cast<std::size_t>(hash >> 58); }
  std::array<std::uint64_t, kSlots> keys_{};
  std::array<std::uint32_t, kSlots> rows_{};  // 0: a free slot
};

}  // namespace

int FindScrolls(const Pictures& p, const ShownRows& plain, Scrolls& found) {
  const auto wrong = [&](int r) { return !plain.changed[static_cast<std::size_t>(r)].empty(); };
  const auto row_equal = [&](int wr, int sr) {
    const auto w = static_cast<std::size_t>(wr);
    const auto s = static_cast<std::size_t>(sr);
    return p.want_hash[w] == p.shown_hash[s] && Equal(p.want[w], p.shown[s]);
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
      const bool right = r + d < kRows
                             ? row_equal(r, r + d)
                             : p.want_hash[w] == p.blank_hash && Equal(p.want[w], BlankRow());
      if (!right) return false;
    }
    return true;
  };
  const RowsByHash shown(p.shown_hash);
  // Only shifts under which some wrong row finds its picture are worth a look.
  std::array<bool, 2 * std::size_t{kRows}> tried{};
  for (int wr = 0; wr < kRows; ++wr) {
    if (!wrong(wr)) continue;
    for (std::uint32_t same = shown.Find(p.want_hash[static_cast<std::size_t>(wr)]); same != 0;
         same &= same - 1) {
      const int sr = std::countr_zero(same);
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
      b.changed[row] =
          p.want_hash[row] == p.shown_hash[source] && Equal(p.want[row], p.shown[source])
              ? Span{}
              : Differ(p.want[row], p.shown[source]);
    } else {
      b.rows[row] = &BlankRow();
      b.changed[row] = p.want_hash[row] == p.blank_hash && Equal(p.want[row], BlankRow())
                           ? Span{}
                           : Differ(p.want[row], BlankRow());
    }
  }
  return b;
}

}  // namespace terminal
