// Frame presenter: turns the picture the terminal shows into the next page with few bytes,
// each frame in one buffer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/page.h"
#include "terminal/cell_translator.h"
#include "terminal/painter.h"
#include "terminal/term_caps.h"
#include "terminal/term_cells.h"

namespace terminal {

class FramePresenter {
 public:
  // monochrome: attributes drawn the mode 7 way (underline, reverse, bold, invisible).
  FramePresenter(TermCaps caps, bool monochrome);

  // Forgets what the terminal shows (after a resize, a suspend, a notice): the next frame is a
  // full repaint.
  void Invalidate();
  // Appends to out the bytes that turn what the terminal shows into `page` (cells, cursor
  // position and visibility); afterwards `page` counts as shown. Nothing when nothing changed.
  void Frame(const console::Page& page, std::string& out);
  // The bytes that put colours and cursor back for the shell: SGR 0, the scrolling region
  // reset to the whole screen where the terminal has regions (the cursor goes home), the cursor
  // shape reset when it was changed, cursor visible.
  std::string RestoreSequence() const;

 private:
  // Translates the cells of row `y` of `page` that differ from the last page into want_ and
  // updates its hash; returns how many of them differ from what the terminal shows, and
  // where, in `changed`.
  int TakeRow(const console::Page& page, int y, Span& changed);
  Pictures Both() const;

  TermCaps caps_;
  CellTranslator cells_;
  std::uint64_t blank_hash_ = 0;  // the hash of a row of default blanks

  // The page last presented, and the same as the terminal is to show it: only cells that
  // differ from it are translated again.
  std::array<console::Cell, kCols * kRows> page_cells_{};
  Picture want_{};
  RowHashes want_hash_{};
  // What the terminal shows (valid while known_): the cache every frame is measured against.
  bool known_ = false;
  Picture shown_{};
  RowHashes shown_hash_{};
  TermState term_;
  bool shape_changed_ = false;  // DECSCUSR was ever sent: the shell gets its shape back
  // The bytes of the ways tried for a frame with scroll candidates, reused from frame to frame.
  std::array<std::string, 2> trials_;
};

}  // namespace terminal
