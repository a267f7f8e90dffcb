// The painter: the bytes of one way of painting a frame, from what the terminal shows (perhaps
// scrolled) to the picture wanted, with the cursor moves, pens and erases that cost least.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

#include "console/page.h"
#include "terminal/cell_translator.h"
#include "terminal/cursor_moves.h"
#include "terminal/scroll_finder.h"
#include "terminal/term_caps.h"
#include "terminal/term_cells.h"

namespace terminal {

// How the terminal stands apart from its cells.
struct TermState {
  Pen pen;
  int row = 0;
  int col = 0;              // -1: unknown (after the last column was written, or DL/IL)
  int cursor_visible = -1;  // -1: unknown
  bool shape_set = false;   // the underline shape has been sent since the last repaint
};

inline constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

class Painter {
 public:
  // Paints rows of `want` over `before`, updating `term`, appending to `out`; once `limit`
  // bytes are written, a painting gives up (Over()).
  Painter(const Picture& want, const CellTranslator& cells, const TermCaps& caps, TermState& term,
          const Before& before, std::string& out, std::size_t limit = kNoLimit);

  std::size_t Bytes() const { return out_.size() - start_; }
  bool Over() const { return Bytes() >= limit_; }

  // Default pen, cursor home, screen erased: the start of a full repaint.
  void FullReset();
  void HideCursor();
  // Moves the rows as `sc` says; the rows it brings in are blank in the default pen.
  void ApplyScroll(const Scroll& sc);
  // Every changed cell, row by row; the cursor is to end at (final_row, final_col), -1: hidden.
  void PaintCells(int final_row, int final_col);
  // The cursor where `page` has it, shaped and shown, or hidden.
  void PlaceCursor(const console::Page& page);

 private:
  const TermCell& Seen(int row, int col) const;
  int ResendCost(int row, int col, int target) const;
  Move Cheapest(int from_row, int from_col, int row, int col) const;
  int MoveCost(int from_row, int from_col, int row, int col) const;
  void MoveTo(int row, int col);
  int CheapestRowMoveCost(int row) const;
  void MoveToRow(int row);
  void SetPen(const Pen& want);
  void PutGlyph(Byte glyph);
  int PutRun(const Row& want, const Row& was, int col, int end, bool erasable);
  bool Erasable(const Pen& pen) const;
  void NextChange(int row, int col, int& next_row, int& next_col) const;
  int SettleBlanks(int row, int col, int final_row, int final_col);

  const Picture& want_;
  const CellTranslator& cells_;
  const TermCaps& caps_;
  TermState& t_;
  const Before& before_;
  std::string& out_;
  std::size_t start_;
  std::size_t limit_;
  int scan_ = 0;  // the cell being painted: the cells before it are as wanted
};

}  // namespace terminal
