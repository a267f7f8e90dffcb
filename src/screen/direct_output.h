// Direct screen output: cells written straight into video memory, window-relative, with no
// cursor movement, no clipping and no scrolling; cursor hide and show; the video mode.
#pragma once

#include <string_view>

#include "console/console.h"
#include "console/keys.h"
#include "console/types.h"

namespace screen {

// Key codes as ReadKey delivers them, by the names the program uses.
inline constexpr Byte F1 = console::key::kF1, F2 = console::key::kF2, F3 = console::key::kF3,
                      F4 = console::key::kF4, F5 = console::key::kF5, F6 = console::key::kF6,
                      F7 = console::key::kF7, F8 = console::key::kF8, F9 = console::key::kF9,
                      F10 = console::key::kF10;
inline constexpr Byte ESC = console::key::kEscape;
inline constexpr Byte oben = console::key::kUp;
inline constexpr Byte unten = console::key::kDown;

// The video mode found at start-up (mode in the low byte); 7 selects segment B000h.
extern Word ScrMode;
// The register record of the cursor operations; registers they do not set carry over.
extern console::Registers result;

// Byte offset of the cell at absolute column, row (1-based): rows of 160 bytes, wrapped to
// 16 bits as on the PC, so any coordinates stay inside the segment.
inline Word CellOffset(int column, int row) {
  return static_cast<Word>((row - 1) * 160 + (column - 1) * 2);
}

// The screen buffer's segment for ScrMode: B000h in mode 7, B800h in every other mode.
inline Word ScreenSegment() {
  return ScrMode == 7 ? console::kMonoSegment : console::kColourSegment;
}

// Start-up step: records the video mode in ScrMode.
void Start();

// Writes Zeichen in TextAttr at window column x, row y.
void writeCh(Byte x, Byte y, Byte Zeichen);
// Writes text along row y from column x (at most 255 characters), each character as writeCh
// would: the Byte column wraps past 255.
void writexy(Byte x, Byte y, std::string_view text);
// Writes l copies of ch down column x from row y.
void WriteHorDez(Byte x, Byte y, Byte l, Byte ch);
// Anzahl copies of ch.
String fillstring(Byte Anzahl, Byte ch);
// Hides the cursor (start line 0x32, bit 5 set).
void aus_cursor();
// Shows the cursor on scan lines 6 to 7.
void ein_cursor();

}  // namespace screen
