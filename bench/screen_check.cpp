// Cell-by-cell comparison of libvterm's screen with the page the program meant to show.
#include "screen_check.h"

#include "terminal/glyphs_cp437.h"

namespace bench {

std::string Difference(const testsupport::VtermScreen& screen, const console::Page& page,
                       bool eight_colour) {
  for (int y = 0; y < console::Page::kRows; ++y) {
    for (int x = 0; x < console::Page::kColumns; ++x) {
      const auto cell = screen.At(y, x);
      const console::Cell want = page.at(x, y);
      if (cell.ch != terminal::Cp437ToUnicode(want.ch) ||
          testsupport::PcAttr(cell, eight_colour) != want.attr) {
        return "cell at row " + std::to_string(y + 1) + ", column " + std::to_string(x + 1) +
               ": shows U+" + std::to_string(static_cast<unsigned>(cell.ch)) + " in attribute " +
               std::to_string(testsupport::PcAttr(cell, eight_colour)) + ", wanted byte " +
               std::to_string(want.ch) + " in attribute " + std::to_string(want.attr);
      }
    }
  }
  if (screen.CursorVisible() != page.cursor_visible) return "cursor visibility";
  if (page.cursor_visible &&
      (screen.CursorRow() != page.cursor_y || screen.CursorCol() != page.cursor_x)) {
    return "cursor position";
  }
  return {};
}

}  // namespace bench
