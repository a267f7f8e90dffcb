// Test helpers on the emulated screen: rectangles and the console window as 1-based corners,
// cell offsets, and patterns written straight into video memory.
#pragma once

#include <algorithm>
#include <ostream>

#include "console/console.h"

namespace testsupport {

// Absolute 1-based corners.
struct Rect {
  int x1, y1, x2, y2;
  friend bool operator==(const Rect&, const Rect&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x1 << "," << r.y1 << ")-(" << r.x2 << "," << r.y2 << ")";
  }
};

// The console window, from its packed WindMin and WindMax.
inline Rect CurrentWindow() {
  return {(console::WindMin & 0xFF) + 1, (console::WindMin >> 8) + 1, (console::WindMax & 0xFF) + 1,
          (console::WindMax >> 8) + 1};
}

// Offset of absolute cell (x, y), 1-based, as the screen utilities address it.
inline Word At(int x, int y) {
  return static_cast<Word>((y - 1) * 160 + (x - 1) * 2);
}

// Gives every visible cell of `segment` its own non-zero character and attribute, so a cell
// put back in the wrong place, or touched at all, shows.
inline void FillPattern(Word segment = console::kColourSegment) {
  for (int y = 1; y <= console::kRows; ++y) {
    for (int x = 1; x <= console::kColumns; ++x) {
      console::Mem(segment, At(x, y)) = static_cast<Byte>((x * 3 + y * 7) % 255 + 1);
      console::Mem(segment, static_cast<Word>(At(x, y) + 1)) =
          static_cast<Byte>((x + y * 11) % 255 + 1);
    }
  }
}

// Overwrites with `ch` in `attr` every cell of `r` that lies on the screen.
inline void Scribble(Word segment, const Rect& r, Byte ch, Byte attr) {
  for (int y = std::max(1, r.y1); y <= std::min(console::kRows, r.y2); ++y) {
    for (int x = std::max(1, r.x1); x <= std::min(console::kColumns, r.x2); ++x) {
      console::Mem(segment, At(x, y)) = ch;
      console::Mem(segment, static_cast<Word>(At(x, y) + 1)) = attr;
    }
  }
}

}  // namespace testsupport
