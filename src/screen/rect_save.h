// Screen rectangle save and restore, straight through video memory, absolute coordinates.
#pragma once

#include <vector>

#include "console/types.h"

namespace screen {

// One saved rectangle: corners set by the caller, cells in P2Mon (2*w*h + 1 bytes:
// character then attribute per cell, rows top-down, columns left to right, one spare byte).
struct TMon {
  Byte x1 = 0;
  Byte y1 = 0;
  Byte x2 = 0;
  Byte y2 = 0;
  std::vector<Byte> P2Mon;
};
using PMon = TMon*;

// The segment both copies go through; set by the first SaveMon that copies a cell.
extern Word SegMon;

// Copies the rectangle's cells into a new buffer. A reversed rectangle counts as empty.
void SaveMon(PMon Mon);
// Writes the saved cells back and releases the buffer.
void ResetMon(PMon Mon);

}  // namespace screen
