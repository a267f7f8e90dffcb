// The emulated PC text console: video memory, text attribute, window, cursor, delay, the
// video service and the standard-output writer (the teletype).
#pragma once

#include <array>
#include <string_view>

#include "console/page.h"
#include "console/types.h"

namespace console {

inline constexpr Word kMonoSegment = 0xB000;
inline constexpr Word kColourSegment = 0xB800;
inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
// Bytes of the visible page: 25 rows of 80 cells, character then attribute.
inline constexpr int kPageBytes = kColumns * kRows * 2;

// The current text attribute: background * 16 + foreground, bit 7 blink.
extern Byte TextAttr;
// The current window, packed as low byte = column - 1, high byte = row - 1.
extern Word WindMin;
extern Word WindMax;

namespace detail {
// Video memory: [0] the monochrome buffer (B000h), [1] the colour buffer (B800h), 64 KiB each.
// Declared here so that Mem can be inline.
extern std::array<std::array<Byte, 0x10000>, 2> video_memory;
}  // namespace detail

// One byte of video memory. B000h addresses the monochrome buffer; every other segment
// the colour buffer. Each segment is 64 KiB, so every 16-bit offset exists.
inline Byte& Mem(Word segment, Word offset) {
  return detail::video_memory[segment != kMonoSegment][offset];
}

// The current video mode: 0..3 colour text, 7 monochrome.
Byte VideoMode();

// Makes (x1, y1)-(x2, y2), absolute and 1-based, the window when it fits the screen and
// moves the cursor to its top-left cell; otherwise nothing changes.
void Window(Byte x1, Byte y1, Byte x2, Byte y2);
// Blanks the window in TextAttr and homes the cursor.
void ClrScr();
// Moves the cursor to window column x, row y; ignored outside the window.
void GotoXY(Byte x, Byte y);
// The cursor position, window-relative.
Byte WhereX();
Byte WhereY();

// Waits ms milliseconds, the page shown meanwhile (at once when headless).
void Delay(Word ms);

// Standard output: the console's screen when standard output is the console, else plain.
void WriteStdout(std::string_view bytes);
// Writes through the console's teletype: at the cursor in TextAttr, CR, LF (new line),
// BS, wrap at the window's right edge, scroll the window at its bottom.
void WriteConsole(std::string_view bytes);

// The register record of the video service (interrupt 10h).
struct Registers {
  Byte AL = 0, AH = 0, BL = 0, BH = 0, CL = 0, CH = 0, DL = 0, DH = 0;
};
// Service 01h sets the cursor shape (CH start line, CL end line); 0Fh returns the video mode
// in AL, the column count in AH and the page in BH. Other services do nothing.
void VideoService(Registers& regs);

// The visible page with the cursor, and whether the mouse is wanted: what a display is given
// to show. It is taken afresh at each call and stays as it is until the next one.
const Page& CurrentPage();
// The cursor shape set through the video service.
Byte CursorStart();
Byte CursorEnd();

// The start-up state: video mode `mode` (3 where it is no text mode), video memory cleared,
// every visible cell a blank in attribute 7, TextAttr from the cell under the cursor with bit 7
// cleared, the whole screen as the window, the cursor at the top left in its default shape.
void ResetScreen(Byte mode);

}  // namespace console
