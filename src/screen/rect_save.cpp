// Screen rectangle save and restore, one cell at a time, character before attribute.
#include "screen/rect_save.h"

#include "console/console.h"
#include "screen/direct_output.h"

namespace screen {

Word SegMon = 0;

namespace {

// Width or height of a span; a span reversed by more than one is empty, never negative.
int Extent(Byte first, Byte last) {
  return last >= first ? last - first + 1 : 0;
}

// Character and attribute of every cell of a w by h rectangle, and one byte more.
std::size_t SavedSize(int w, int h) {
  return 2 * static_cast<std::size_t>(w) * static_cast<std::size_t>(h) + 1;
}

}  // namespace

void SaveMon(PMon Mon) {
  const int w = Extent(Mon->x1, Mon->x2);
  const int h = Extent(Mon->y1, Mon->y2);
  Mon->P2Mon.assign(SavedSize(w, h), 0);
  std::size_t k = 0;
  for (int j = Mon->y1; j < Mon->y1 + h; ++j) {
    for (int i = Mon->x1; i < Mon->x1 + w; ++i) {
      SegMon = ScreenSegment();
      const Word offset = CellOffset(i, j);
      Mon->P2Mon[k++] = console::Mem(SegMon, offset);
      Mon->P2Mon[k++] = console::Mem(SegMon, static_cast<Word>(offset + 1));
    }
  }
}

void ResetMon(PMon Mon) {
  const int w = Extent(Mon->x1, Mon->x2);
  const int h = Extent(Mon->y1, Mon->y2);
  // A record that was not saved (or was restored already) has no cells to give back.
  if (Mon->P2Mon.size() == SavedSize(w, h)) {
    std::size_t k = 0;
    for (int j = Mon->y1; j < Mon->y1 + h; ++j) {
      for (int i = Mon->x1; i < Mon->x1 + w; ++i) {
        const Word offset = CellOffset(i, j);
        console::Mem(SegMon, offset) = Mon->P2Mon[k++];
        console::Mem(SegMon, static_cast<Word>(offset + 1)) = Mon->P2Mon[k++];
      }
    }
  }
  Mon->P2Mon.clear();
  Mon->P2Mon.shrink_to_fit();
}

}  // namespace screen
