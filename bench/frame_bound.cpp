// The changed-cell bound, computed the way a careful cell-diffing presenter would send cells.
#include "frame_bound.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/glyphs_cp437.h"

namespace bench {

namespace {

constexpr Byte kDefaultAttr = 7;  // drawn in the terminal's own default colours
constexpr std::array<int, 16> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

std::size_t Digits(int n) {
  return std::to_string(n).size();
}
// CSI n <final>, with n = 1 left out as terminals default it.
std::size_t Csi1(int n) {
  return n == 1 ? 3 : 3 + Digits(n);
}

// SGR parameters are two digits: 30-37 or 90-97 for the foreground, 40-47 for the background.
std::string Foreground(Byte attr) {
  const int c = kAnsi[attr & 15];
  return {c < 8 ? '3' : '9', static_cast<char>('0' + c % 8)};
}
std::string Background(Byte attr) {
  return {'4', static_cast<char>('0' + kAnsi[(attr >> 4) & 7])};
}
bool Blinks(Byte attr) {
  return (attr & 0x80) != 0;
}

std::size_t Sgr(const std::string& params) {
  return 3 + params.size();
}

std::size_t VerticalCost(int y0, int y1) {
  if (y0 == y1) return 0;
  const std::size_t vpa = 3 + Digits(y1 + 1);
  if (y1 > y0) return std::min({static_cast<std::size_t>(y1 - y0), Csi1(y1 - y0), vpa});  // LF
  return std::min(Csi1(y0 - y1), vpa);
}

std::size_t HorizontalCost(int x0, int x1) {
  if (x0 == x1) return 0;
  std::size_t best = 3 + Digits(x1 + 1);                                              // CHA
  if (x1 == 0) best = 1;                                                              // CR
  if (x1 > x0) best = std::min(best, Csi1(x1 - x0));                                  // CUF
  if (x1 < x0) best = std::min(best, x0 - x1 == 1 ? std::size_t{1} : Csi1(x0 - x1));  // BS, CUB
  if (x1 > 0) best = std::min(best, 1 + Csi1(x1));                                    // CR, CUF
  return best;
}

}  // namespace

std::size_t MoveCost(int x0, int y0, int x1, int y1) {
  if (x0 == x1 && y0 == y1) return 0;
  // CUP with the parameters a terminal defaults to 1 left out.
  std::size_t cup = 3;
  if (x1 > 0) cup += 1 + Digits(x1 + 1);
  if (y1 > 0 || x1 > 0) cup += Digits(y1 + 1);
  return std::min(cup, VerticalCost(y0, y1) + HorizontalCost(x0, x1));
}

std::size_t ColourCost(Byte from, Byte to) {
  if (from == to) return 0;
  if (to == kDefaultAttr) return Sgr("");  // SGR 0
  const std::string all = Foreground(to) + ";" + Background(to) + (Blinks(to) ? ";5" : "");
  std::size_t best = Sgr(from == kDefaultAttr ? all : "0;" + all);
  if (from != kDefaultAttr && !(Blinks(from) && !Blinks(to))) {
    std::string changed;
    auto add = [&changed](const std::string& p) {
      if (!changed.empty()) changed += ';';
      changed += p;
    };
    if ((from & 15) != (to & 15)) add(Foreground(to));
    if ((from & 0x70) != (to & 0x70)) add(Background(to));
    if (Blinks(to) && !Blinks(from)) add("5");
    best = std::min(best, Sgr(changed));
  }
  return best;
}

std::size_t CellDiffBound::Runs(const console::Page& from, const console::Page& to) {
  std::size_t bytes = 0;
  for (int row = 0; row < console::Page::kRows; ++row) {
    for (int col = 0; col < console::Page::kColumns; ++col) {
      if (from.at(col, row) == to.at(col, row)) continue;
      bytes += MoveCost(x_, y_, col, row);
      for (; col < console::Page::kColumns && !(from.at(col, row) == to.at(col, row)); ++col) {
        const console::Cell& cell = to.at(col, row);
        bytes += ColourCost(attr_, cell.attr) + console::Cp437Utf8(cell.ch).size();
        attr_ = cell.attr;
      }
      // A run that fills the row to its end leaves the cursor on the last column.
      x_ = std::min(col, console::Page::kColumns - 1);
      y_ = row;
    }
  }
  return bytes;
}

std::size_t CellDiffBound::Cursor(const console::Page& to, bool visibility_known,
                                  bool was_visible) {
  constexpr std::size_t kShowHide = 6;  // CSI ? 25 h / l
  std::size_t bytes = 0;
  if (!visibility_known || was_visible != to.cursor_visible) bytes += kShowHide;
  if (to.cursor_visible) {
    bytes += MoveCost(x_, y_, to.cursor_x, to.cursor_y);
    x_ = to.cursor_x;
    y_ = to.cursor_y;
  }
  return bytes;
}

std::size_t CellDiffBound::Frame(const console::Page& from, const console::Page& to) {
  const std::size_t cells = Runs(from, to);
  return cells + Cursor(to, true, from.cursor_visible);
}

std::size_t CellDiffBound::Full(const console::Page& to) {
  constexpr std::size_t kResetAndClear = 10;  // SGR 0, home, erase display
  attr_ = kDefaultAttr;
  x_ = 0;
  y_ = 0;
  const std::size_t cells = Runs(console::Page{}, to);
  return kResetAndClear + cells + Cursor(to, false, false);
}

}  // namespace bench
