// The page as console cells: attributes, the rectangles that changed between two pages, the
// size that the page draws into, and the notice for a window too small for it.
#pragma once

#include <windows.h>

#include <vector>

#include "console/page.h"

namespace wincon {

// How the page's attributes look in the console.
struct Look {
  bool monochrome = false;  // video mode 7: underline, reverse, bright and invisible only
  WORD found = 0x07;        // the console's own colours, which attribute 7 is drawn in
};

// The console attributes of PC attribute `attr`. The bits are the PC's (blue 1, green 2, red 4,
// bright 8, background above them); blink is dropped, since a console cannot blink.
WORD Attributes(Byte attr, const Look& look);

// One cell as the console takes it: the glyph of code page 437 as its Unicode character.
CHAR_INFO CellInfo(const console::Cell& cell, const Look& look);

// A rectangle of the page, 0-based, both corners inside.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The rectangles to write so that `shown` (null: nothing known) becomes `page`, clipped to
// `cols` x `rows`: each run of rows with changes is one rectangle, from the first changed
// column in it to the last.
std::vector<Rect> ChangedRects(const console::Page* shown, const console::Page& page, int cols,
                               int rows);

// What the page draws: the columns and rows from the top-left that hold every cell that is not
// a blank on black, and the cursor where it is shown.
struct Extent {
  int cols = 0, rows = 0;
};
Extent Drawn(const console::Page& page);

// The cells of a window `cols` x `rows` showing the notice that asks for `needed`: the
// German words from its top-left, wrapped so that none lands in the last column, in the
// console's own colours; and how many rows the words take.
struct Notice {
  std::vector<CHAR_INFO> cells;
  int lines = 0;
};
Notice NoticeCells(int cols, int rows, Extent needed, WORD found);

}  // namespace wincon
