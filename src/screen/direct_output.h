// Direct screen output: cells written straight into video memory, window-relative, with no
// cursor movement, no clipping and no scrolling; cursor hide and show; the video mode.
#pragma once

#include "console/console.h"
#include "console/types.h"

namespace screen {

// Key codes as ReadKey delivers them.
inline constexpr Byte F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                      F9 = 67, F10 = 68;
inline constexpr Byte ESC = 27;
inline constexpr Byte oben = 72;   // cursor up
inline constexpr Byte unten = 80;  // cursor down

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
// Writes text along row y from column x (at most 255 characters).
void writexy(Byte x, Byte y, const String& text);
// Writes l copies of ch down column x from row y.
void WriteHorDez(Byte x, Byte y, Byte l, Byte ch);
// Anzahl copies of ch.
String fillstring(Byte Anzahl, Byte ch);
// Hides the cursor (start line 0x32, bit 5 set).
void aus_cursor();
// Shows the cursor on scan lines 6 to 7.
void ein_cursor();

}  // namespace screen
