// Frame presenter: turns the picture the terminal shows into the next page with few bytes,
// each frame in one buffer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/page.h"
#include "terminal/locale_charset.h"
#include "terminal/output/cell_translator.h"
#include "terminal/output/painter.h"
#include "terminal/output/term_cells.h"
#include "terminal/term_caps.h"

namespace terminal {

class FramePresenter {
 public:
  // monochrome: attributes drawn without colours (see LookOf); glyphs
  // sent in `charset`.
  FramePresenter(TermCaps caps, bool monochrome, const LocaleCharset& charset);

  // The terminal's size (0: not known, the page's size is assumed); a new size repaints.
  void Resize(TermSize size);
  // Large frames (over 256 bytes, every full repaint) wrapped in synchronized output: only for
  // a terminal that said it has it.
  void SetSynchronized(bool on) { synchronized_ = on; }
  bool Synchronized() const { return synchronized_; }
  // Forgets what the terminal shows (after a resize, a suspend, a notice): the next frame is a
  // full repaint.
  void Invalidate();

  // Takes `page` (cells, cursor position and visibility) as the picture to show next. A page
  // set and not painted before the next SetPage leaves the terminal's picture unknown.
  void SetPage(const console::Page& page);
  // The columns and rows that the picture taken last draws into: its cells that are not
  // blanks in the default look, and the cursor where it is shown.
  TermSize Extent() const;
  // Appends the bytes that turn what the terminal shows into the picture taken last, which
  // then counts as shown. Nothing when nothing changed.
  void Paint(std::string& out);
  // SetPage, then Paint.
  void Frame(const console::Page& page, std::string& out);

  // Appends what puts the terminal back for the shell: the scrolling region reset to the
  // whole screen (it homes the cursor), then `cursor_move`, all attributes off, the default cursor
  // shape where it was changed, the cursor shown.
  void AppendPutBack(std::string_view cursor_move, std::string& out) const;

 private:
  struct Cursor {
    int row = 0;
    int col = 0;
    bool visible = true;
    friend bool operator==(const Cursor&, const Cursor&) = default;
  };

  // The cursor on the first cell of `page` that stands out, shown.
  void MarkWithCursor(const console::Page& page);
  // Marks as unknown the terminal's bottom-right cell where it cannot be written.
  void ForgetUnwritableCorner();
  // Translates the cells of row `y` of `page` that differ from the last page into want_ and
  // updates its extent; returns how many of them differ from what the terminal
  // shows, and where, in `changed`.
  int TranslateRow(const console::Page& page, int y, Span& changed);
  Pictures WantAndShown() const;
  // drawn_ from want_end_, once the rows of a page were taken.
  void MeasureDrawn();
  // The scroll to try before the cells are painted, and what the terminal shows after it;
  // false where the terminal can make none that puts rows right.
  bool ChooseScroll(ShownRows& before, Scroll& chosen) const;
  void PaintOver(const ShownRows& before, const Scroll* scroll, TermState& term,
                 std::string& out) const;

  TermCaps caps_;
  CellTranslator cells_;
  // Without colours and without an attribute to set cells apart, a hidden cursor stands on
  // the first cell that stands out instead, shown.
  bool cursor_marks_;
  TermSize size_;
  bool synchronized_ = false;
  std::uint32_t blank_cell_ = 0;  // a default blank, as a word

  // The page last taken, and the same as the terminal is to show it: only cells that differ
  // from it are translated again.
  std::array<console::Cell, std::size_t{kCols} * kRows> page_cells_{};
  Picture want_{};
  std::array<int, kRows> want_end_{};  // per row, the column after its last drawn cell
  TermSize drawn_{0, 0};               // the extent of the drawn cells of the page taken last
  Cursor cursor_;
  bool taken_ = false;  // a page was taken and not painted yet
  // What the terminal shows (valid while known_): the cache every frame is measured against,
  // and where the picture taken last differs from it.
  bool known_ = false;
  Picture shown_{};
  Cursor shown_cursor_;
  ShownRows unscrolled_;
  int wrong_rows_ = 0;
  TermState term_;
  bool shape_changed_ = false;    // the cursor shape was ever set: the shell gets its default back
  std::string unscrolled_bytes_;  // the frame painted without the scroll, reused
};

}  // namespace terminal
