// Scroll detection: blocks of rows the terminal shows that the next picture has moved up or
// down by whole lines, so that a scroll can bring them where they belong.
#pragma once

#include <array>

#include "terminal/output/term_cells.h"

namespace terminal {

// A block of rows moved by `shift` lines (> 0: up) inside the region top..bottom.
struct Scroll {
  int top = 0;
  int bottom = 0;
  int shift = 0;
  friend bool operator==(const Scroll&, const Scroll&) = default;
};

// The most scroll candidates kept per frame, the ones that put most rows right.
inline constexpr int kMaxScrolls = 4;
using Scrolls = std::array<Scroll, kMaxScrolls>;

// Rows of the wanted picture that equal shown rows moved by whole lines: for each shift,
// every run of them that puts a wrong row (one `plain` marks changed) right is a candidate;
// the ones that put most rows right are kept, in the order found. A run moving up reaches to
// the page's bottom (needing no region) where every row below it is what that brings it.
// Returns how many.
int FindScrolls(const Pictures& p, const ShownRows& plain, Scrolls& found);

// The shown rows as scroll `sc` (one FindScrolls found) leaves them, and where they still
// differ from the wanted picture; the rows it brings in are blank.
ShownRows Scrolled(const Pictures& p, const ShownRows& plain, const Scroll& sc);

}  // namespace terminal
