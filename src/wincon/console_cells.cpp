// Cells for WriteConsoleOutputW: the PC attribute is the console's own, so only blink and the
// monochrome look need a rule; the changed rows are compared cell by cell.
#include "wincon/console_cells.h"

#include <algorithm>

#include "console/fit_notice.h"
#include "console/glyphs_cp437.h"
#include "io/windows/utf16.h"

namespace wincon {

namespace {

// Works from its arguments alone and calls no console function; the caller keeps the shown page
// and does the writing. The drawn extent tells whether the page fits the window. If it does, the
// changed rectangles are found and their cells translated one by one; if not, a whole window of
// notice cells takes their place.
constexpr Byte kDefault = 7;

bool Blank(Byte ch) {
  return ch == ' ' || ch == 0 || ch == 0xFF;
}

}  // namespace

WORD Attributes(Byte attr, const Look& look) {
  // Bit 7 would be bright background to the console: 0x87 becomes 0x07 and so the found colours.
  attr &= 0x7F;
  if (look.monochrome) {
    // As a monochrome adapter shows them: reverse for 7 on 0 inverted, invisible for no
    // foreground, underline for blue, bright for bit 3.
    if ((attr & 0x77) == 0x70) {
      // The mask ignores bit 3, so 0x78 also ends as 0x70. This test comes first because 0x70 has
      // no foreground bits either.
      attr = 0x70;
    } else if ((attr & 0x07) == 0) {
      return 0;
    } else {
      const WORD bright = (attr & 0x08) != 0 ? FOREGROUND_INTENSITY : 0;
      const WORD underline = (attr & 0x07) == 1 ? COMMON_LVB_UNDERSCORE : 0;
      // Hues are lost here: 0x17 gives the found colours, 0x1E gives 0x0F.
      if (bright == 0 && underline == 0) return look.found;
      return static_cast<WORD>(0x07 | bright | underline);
    }
  }
  return attr == kDefault ? look.found : WORD{attr};
}

CHAR_INFO CellInfo(const console::Cell& cell, const Look& look) {
  CHAR_INFO info{};
  info.Char.UnicodeChar = static_cast<WCHAR>(console::Cp437ToUnicode(cell.ch));
  info.Attributes = Attributes(cell.attr, look);
  return info;
}

std::vector<Rect> ChangedRects(const console::Page* shown, const console::Page& page, int cols,
                               int rows) {
  using console::Page;
  cols = std::min(cols, Page::kColumns);
  rows = std::min(rows, Page::kRows);
  std::vector<Rect> rects;
  // True while the row above had changes. Changes in row 3, columns 5 to 9, and row 4, columns 2
  // to 6, give {2, 3, 9, 4}.
  bool open = false;
  for (int y = 0; y < rows; ++y) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < cols; ++x) {
      if (shown != nullptr && shown->at(x, y) == page.at(x, y)) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) {
      open = false;
      continue;
    }
    if (open) {
      Rect& r = rects.back();
      r.left = std::min(r.left, first);
      r.right = std::max(r.right, last);
      r.bottom = y;
    } else {
      rects.push_back({first, y, last, y});
      open = true;
    }
  }
  return rects;
}

Extent Drawn(const console::Page& page) {
  Extent e;
  for (int y = 0; y < console::Page::kRows; ++y) {
    for (int x = console::Page::kColumns - 1; x >= 0; --x) {
      const console::Cell& c = page.at(x, y);
      // A blank still counts on a coloured background: a space in 0x17 does, in 0x07 not.
      if (Blank(c.ch) && (c.attr & 0x70) == 0) continue;
      e.rows = y + 1;
      e.cols = std::max(e.cols, x + 1);
      break;
    }
  }
  // The cursor is 0-based: at 79, 24 it needs 80 x 25.
  if (page.cursor_visible) {
    e.rows = std::max(e.rows, page.cursor_y + 1);
    e.cols = std::max(e.cols, page.cursor_x + 1);
  }
  return e;
}

Notice NoticeCells(int cols, int rows, Extent needed, WORD found) {
  CHAR_INFO blank{};
  blank.Char.UnicodeChar = L' ';
  blank.Attributes = found;
  Notice notice;
  std::vector<CHAR_INFO>& cells = notice.cells;
  cells.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), blank);
  const std::string text = console::FitNoticeText(cols, rows, needed.cols, needed.rows, false);
  int& y = notice.lines;
  // The width stays at least 1 even in a one-column window.
  for (const std::string& line : console::WrapWords(text, std::max(cols - 1, 1), true)) {
    // Lines below the window are dropped, so `lines` never exceeds `rows`.
    if (y == rows) break;
    const std::wstring wide = io::Utf16(line);
    for (std::size_t x = 0; x < wide.size() && x < static_cast<std::size_t>(cols); ++x) {
      cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(cols) + x].Char.UnicodeChar =
          wide[x];
    }
    ++y;
  }
  return notice;
}

}  // namespace wincon
