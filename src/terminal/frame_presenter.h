// Frame presenter: turns the picture the terminal shows into the next page with few bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/page.h"
#include "terminal/term_caps.h"

namespace terminal {

using console::Cell;
using console::Page;

class FramePresenter {
 public:
  // monochrome: attributes drawn the mode 7 way (underline, reverse, bold, invisible).
  FramePresenter(TermCaps caps, bool monochrome);

  // Forgets what the terminal shows (after a resize, a suspend, a notice): the next frame is a
  // full repaint.
  void Invalidate();
  // Appends to out the bytes that turn what the terminal shows into `page` (cells, cursor
  // position and visibility); afterwards `page` counts as shown. Nothing when nothing changed.
  void Frame(const Page& page, std::string& out);
  // The bytes that put colours and cursor back for the shell: SGR 0, the cursor shape reset
  // when it was changed, cursor visible.
  std::string RestoreSequence() const;

 private:
  static constexpr int kColumns = Page::kColumns;
  static constexpr int kRows = Page::kRows;

  // A rendition as the terminal holds it: ANSI colour indexes (kDefault: the terminal's own)
  // and the attribute flags.
  struct Pen {
    static constexpr Byte kDefault = 16;
    static constexpr Byte kBold = 1, kUnderline = 2, kBlink = 4, kReverse = 8;
    Byte fg = kDefault;
    Byte bg = kDefault;
    Byte flags = 0;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  // One terminal cell: the glyph as sent (a code page 437 byte, or its ASCII stand-in) and
  // its pen. Four bytes, compared as one word.
  struct TermCell {
    Byte glyph = ' ';
    Pen pen;
  };
  using Row = std::array<TermCell, kColumns>;
  using Picture = std::array<Row, kRows>;
  // How the terminal stands apart from its cells.
  struct Term {
    Pen pen;
    int row = 0;
    int col = 0;              // -1: unknown (after the last column was written)
    int cursor_visible = -1;  // -1: unknown
    bool shape_set = false;   // the underline shape has been sent since the last Invalidate
  };
  // The columns first..end-1 of a row, outside which it shows what it is to show.
  struct Span {
    int first = 0;
    int end = 0;
    bool empty() const { return first >= end; }
  };
  // What the terminal shows before a frame is painted: its rows, perhaps moved by a scroll,
  // and where they differ from the page.
  struct Before {
    std::array<const Row*, kRows> rows{};
    std::array<Span, kRows> changed{};
  };
  class Painter;  // writes the bytes of one way of painting a frame

  // The terminal cell of a page cell, as a word.
  std::uint32_t Translate(Cell c) const;
  // Translates the cells of row `y` of `page` that differ from the last page into want_ and
  // updates its hash; returns how many of them differ from what the terminal shows, and
  // where, in `changed`.
  int TakeRow(const Page& page, int y, Span& changed);

  TermCaps caps_;
  bool monochrome_;
  // Per PC attribute, the terminal cell without its glyph (a blank where the attribute shows
  // nothing), and the mask that lets the glyph through.
  std::array<std::uint32_t, 256> looks_{};
  std::array<std::uint32_t, 256> glyph_mask_{};
  std::array<std::uint32_t, 256> glyphs_{};  // the glyph sent for each character byte, as a word
  // The bytes of each glyph as sent (UTF-8 of a code page byte, or the ASCII stand-in).
  struct GlyphBytes {
    std::array<char, 3> bytes{};
    Byte size = 0;
  };
  std::array<GlyphBytes, 256> glyph_bytes_{};
  std::uint64_t blank_hash_ = 0;  // the hash of a row of default blanks

  // The page last presented, and the same as the terminal is to show it: only cells that
  // differ from it are translated again.
  std::array<Cell, kColumns * kRows> page_cells_{};
  Picture want_{};
  std::array<std::uint64_t, kRows> want_hash_{};
  // What the terminal shows (valid while known_): the cache every frame is measured against.
  bool known_ = false;
  Picture shown_{};
  std::array<std::uint64_t, kRows> shown_hash_{};
  Term term_;
  bool shape_changed_ = false;  // DECSCUSR was ever sent: the shell gets its shape back
  // The bytes of the ways tried for a frame with scroll candidates, reused from frame to frame.
  std::array<std::string, 2> trials_;
};

}  // namespace terminal
