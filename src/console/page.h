// One picture of the visible page: what the console hands a display to show.
#pragma once

#include <array>

#include "console/types.h"

namespace console {

struct Cell {
  Byte ch = ' ';
  Byte attr = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The visible cells, row by row, and the cursor.
struct Page {
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  Byte cursor_x = 0;  // 0-based absolute column
  Byte cursor_y = 0;  // 0-based absolute row
  bool cursor_visible = true;
  // The program reads the mouse now: a display that can report mouse events should do so
  // while this is set, and only then.
  bool mouse = false;
  std::array<Cell, std::size_t{kColumns} * kRows> cells{};
  friend bool operator==(const Page&, const Page&) = default;

  Cell& at(int x, int y) { return cells[Index(x, y)]; }
  const Cell& at(int x, int y) const { return cells[Index(x, y)]; }

 private:
  static std::size_t Index(int x, int y) {
    return static_cast<std::size_t>(y) * kColumns + static_cast<std::size_t>(x);
  }
};

}  // namespace console
