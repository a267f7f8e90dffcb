// The painter: the bytes of one way of painting a frame, from what the terminal shows (perhaps
// scrolled) to the picture wanted, with the cursor moves, pens and erases that cost least.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/page.h"
#include "terminal/output/cell_translator.h"
#include "terminal/output/cursor_moves.h"
#include "terminal/output/scroll_finder.h"
#include "terminal/output/term_cells.h"
#include "terminal/term_caps.h"

namespace terminal {

// How the terminal stands apart from its cells.
struct TermState {
  Pen pen;
  int row = 0;              // -1: unknown (after a wrap the terminal may have made)
  int col = 0;              // -1: unknown (after the last column was written, or DL/IL)
  int cursor_visible = -1;  // -1: unknown
  bool shape_set = false;   // the underline shape has been sent since the last repaint
};

// The terminal's size; 0 where it is not known (then it counts as the page's).
struct TermSize {
  int rows = kRows;
  int cols = kCols;
};

// The size painting goes by: a side that is not known counts as the page's.
TermSize PaintedSize(TermSize size);

// Whether the terminal's bottom-right cell lies inside the page and must never be written: a
// glyph there would scroll a terminal that wraps at once. `size` as PaintedSize gives it.
bool UnwritableCorner(const TermCaps& caps, TermSize size);

class Painter {
 public:
  // Paints rows of `want` over `before`, updating `term`, appending to `out`.
  Painter(const Picture& want, const CellTranslator& cells, const TermCaps& caps, TermSize size,
          TermState& term, const ShownRows& before, std::string& out);

  // Default pen, cursor home, the screen erased where the terminal can erase it (never with
  // an erase from the home position, which multiplexers keep as scrollback): the start of a
  // full repaint. Sets `shown` to what the terminal then shows: blank rows, or rows it could
  // not erase as unknown.
  void FullReset(Picture& shown);
  void HideCursor();
  // Moves the rows as `sc` says; the rows it brings in are blank in the default pen. Only
  // for scrolls CanScroll allows.
  void ApplyScroll(const Scroll& sc);
  // Every changed cell, row by row: first the rows whose first change is in the pen the
  // terminal has, then the others, each group top to bottom (a highlight move then sets the
  // highlight's pen once). The cursor is to end at (final_row, final_col), -1: hidden.
  void PaintCells(int final_row, int final_col);
  // The cursor at (row, col), shown and shaped; row -1: hidden, at the top-left.
  void PlaceCursor(int row, int col);

 private:
  int FirstChange(int row) const;
  const TermCell& SoFar(int row, int col) const;
  int ResendCost(int row, int col, int target) const;
  Move Cheapest(int from_row, int from_col, int row, int col) const;
  int MoveCost(int from_row, int from_col, int row, int col) const;
  void MoveTo(int row, int col);
  void MoveToRow(int row);
  void SetPen(const Pen& want);
  void PutGlyph(Byte glyph);
  int PutRun(const Row& want, const Row& was, int col, int end, bool erasable);
  void AfterLastColumn();
  bool Erasable(const Pen& pen) const;
  void NextChange(int row, int col, int& next_row, int& next_col) const;
  int SettleBlanks(int row, int col, int final_row, int final_col);
  // The changed columns of `row` that may be written: inside the terminal, and never its
  // bottom-right cell where writing there would scroll it.
  Span Writable(int row) const;

  const Picture& want_;
  const CellTranslator& cells_;
  const TermCaps& caps_;
  TermSize size_;
  TermState& t_;
  const ShownRows& before_;
  std::string& out_;
  // The rows in the order they are painted, and where painting stands: rows before `at_` are
  // as wanted, and so are the cells of row order_[at_] before `scan_col_`.
  std::array<int, kRows> order_{};
  int rows_ = 0;
  int at_ = 0;
  int scan_col_ = 0;
  std::array<bool, kRows> done_{};
};

// True where the terminal can make scroll `sc`: DL (or DL of one line) for rows moving up, IL
// or RI for rows moving down, and a scrolling region unless the rows moving up reach the
// page's bottom with nothing but blanks below it (a terminal no taller than the page, or one
// the full repaint erased to its bottom).
bool CanScroll(const TermCaps& caps, TermSize size, const Scroll& sc);

}  // namespace terminal
