// The changed-cell bound: what a cell-by-cell update needs at least, to judge a presenter by.
#pragma once

#include <cstddef>

#include "console/page.h"

namespace bench {

// Follows a terminal (xterm-like: 16-colour SGR, UTF-8 glyphs) through a sequence of frames,
// each sent the way a careful cell-diffing presenter would: every maximal run of changed
// cells in a row costs one cursor move (the cheapest of CUP, or a vertical part — LF, CUD,
// CUU, VPA — followed by a horizontal one — CR, BS, CUF, CUB, CHA — from where the cursor
// stands), a colour change wherever the colour differs from the one in force, and its glyphs.
// A change of cursor visibility costs its sequence; a visible cursor is moved to its place
// at the end. The cursor and colour a frame leaves are where the next one starts, as for a
// presenter that remembers them. Moving rows by scrolling is not counted: a presenter that
// scrolls may beat this bound.
class CellDiffBound {
 public:
  // A terminal in an unknown state: colours reset, the screen cleared, then the cells that
  // differ from a blank screen, and the cursor's visibility stated.
  std::size_t Full(const console::Page& to);
  // What turns `from` (on the terminal now) into `to`.
  std::size_t Frame(const console::Page& from, const console::Page& to);

 private:
  std::size_t Runs(const console::Page& from, const console::Page& to);
  std::size_t Cursor(const console::Page& to, bool visibility_known, bool was_visible);

  Byte attr_ = 7;
  int x_ = 0;
  int y_ = 0;
};

// The cheapest of the moves above from (x0, y0) to (x1, y1), 0-based.
std::size_t MoveCost(int x0, int y0, int x1, int y1);
// The shortest SGR sequence that makes attribute `to` current after `from` (0 when equal);
// attribute 7 is the terminal's default colours.
std::size_t ColourCost(Byte from, Byte to);

}  // namespace bench
