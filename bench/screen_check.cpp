// Cell-by-cell comparison of libvterm's screen with the page the program meant to show.
#include "screen_check.h"

#include "console/glyphs_cp437.h"

namespace bench {

// Stops at the first mismatch, taking cells row by row, then cursor visibility, then cursor
// position, and describes it in the returned text; an empty string means the picture matches.
std::string Difference(const testsupport::VtermScreen& screen, const console::Page& page,
                       const terminal::TermCaps& caps) {
  const bool eight_colour = caps.colors < 16;
  // Blinking needs SGR 5 and a way to end it; without them the rest of the attribute shows.
  const bool blinks = caps.Sgr(5) && (caps.Sgr(25) || caps.Sgr(0));
  // Masks only the wanted attribute: without blinking, 0x9E is expected on the screen as 0x1E.
  const int shown_bits = blinks ? 0xFF : 0x7F;
  // On a terminal that wraps at the margin, or may do so, printing the bottom-right cell can
  // scroll the screen, so that cell is not compared.
  const bool corner_left =
      caps.margin == terminal::Margin::kWraps || caps.margin == terminal::Margin::kUnknown;
  for (int y = 0; y < console::Page::kRows; ++y) {
    for (int x = 0; x < console::Page::kColumns; ++x) {
      if (corner_left && y == screen.Rows() - 1 && x == screen.Cols() - 1) continue;
      const auto cell = screen.At(y, x);
      const console::Cell want = page.at(x, y);
      const int want_attr = want.attr & shown_bits;
      if (cell.ch != console::Cp437ToUnicode(want.ch) ||
          testsupport::PcAttr(cell, eight_colour) != want_attr) {
        return "cell at row " + std::to_string(y + 1) + ", column " + std::to_string(x + 1) +
               ": shows U+" + std::to_string(static_cast<unsigned>(cell.ch)) + " in attribute " +
               std::to_string(testsupport::PcAttr(cell, eight_colour)) + ", wanted byte " +
               std::to_string(want.ch) + " in attribute " + std::to_string(want_attr);
      }
    }
  }
  // Without a hide sequence the cursor has to be visible even where the page hides it.
  const bool hides = !caps.cursor_hide.empty();
  if (screen.CursorVisible() != (page.cursor_visible || !hides)) return "cursor visibility";
  // A hidden cursor may stand anywhere.
  if (page.cursor_visible &&
      (screen.CursorRow() != page.cursor_y || screen.CursorCol() != page.cursor_x)) {
    return "cursor position";
  }
  return {};
}

}  // namespace bench
