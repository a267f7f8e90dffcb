// The escape sequences this program sends to the terminal, each named once.
#pragma once

#include <string>
#include <string_view>

namespace terminal::seq {

// ---- Presenter: colours, cursor, erasing, scrolling, synchronized output ----

// Control Sequence Introducer: the start of every sequence with parameters below.
inline constexpr std::string_view kCsi = "\x1b[";
// SGR 0: all attributes off, the terminal's default colours.
inline constexpr std::string_view kSgrReset = "\x1b[m";
// Cursor to the top left corner.
inline constexpr std::string_view kHome = "\x1b[H";
// ED 2: erase the whole display (in the current background where the terminal has bce).
inline constexpr std::string_view kEraseDisplay = "\x1b[2J";
// EL 0: erase from the cursor to the end of its row; the cursor stays.
inline constexpr std::string_view kEraseToEndOfLine = "\x1b[K";
// DECTCEM: hide and show the cursor.
inline constexpr std::string_view kCursorHide = "\x1b[?25l";
inline constexpr std::string_view kCursorShow = "\x1b[?25h";
// DECSCUSR 3: a blinking underline cursor, the shape of the PC's; DECSCUSR 0: the terminal's
// own default shape.
inline constexpr std::string_view kCursorUnderline = "\x1b[3 q";
inline constexpr std::string_view kCursorShapeDefault = "\x1b[0 q";
// Synchronized output (mode 2026): the terminal holds drawing until the end mark. Terminals
// without it ignore both.
inline constexpr std::string_view kSyncBegin = "\x1b[?2026h";
inline constexpr std::string_view kSyncEnd = "\x1b[?2026l";
// DECSTBM without parameters: the scrolling region back to the whole screen (homes the cursor).
inline constexpr std::string_view kScrollRegionReset = "\x1b[r";
// RI: cursor one row up, scrolling the region down when it stands on the top margin.
inline constexpr std::string_view kReverseIndex = "\x1bM";
// Single-byte moves. The terminal runs with output processing off, so LF only moves down (and
// scrolls the region up when it stands on the bottom margin).
inline constexpr char kCr = '\r';
inline constexpr char kLf = '\n';
inline constexpr char kBs = '\b';

// Final bytes of the sequences that take one number (see AppendCsiNumber).
inline constexpr char kCursorUp = 'A';        // CUU: n rows up
inline constexpr char kCursorDown = 'B';      // CUD: n rows down, never scrolling
inline constexpr char kCursorForward = 'C';   // CUF: n columns right
inline constexpr char kCursorBack = 'D';      // CUB: n columns left
inline constexpr char kColumnAbsolute = 'G';  // CHA: to column n of the row
inline constexpr char kRowAbsolute = 'd';     // VPA: to row n, same column
inline constexpr char kEraseChars = 'X';      // ECH: blank n cells from the cursor; it stays
inline constexpr char kDeleteLines = 'M';     // DL: n rows out at the cursor, blanks from below
inline constexpr char kInsertLines = 'L';     // IL: n blank rows in at the cursor
inline constexpr char kSgr = 'm';             // SGR: select graphic rendition

// Appends CSI <n> <final>, leaving the number out when it is the default 1.
inline void AppendCsiNumber(std::string& out, int n, char final_byte) {
  out += kCsi;
  if (n != 1) out += std::to_string(n);
  out += final_byte;
}
// CUP: cursor to 0-based (row, col), parameters left out where they are the default 1.
inline void AppendCursorTo(std::string& out, int row, int col) {
  out += kCsi;
  if (row != 0 || col != 0) out += std::to_string(row + 1);
  if (col != 0) {
    out += ';';
    out += std::to_string(col + 1);
  }
  out += 'H';
}
// DECSTBM: scrolling region from 0-based row `top` to row `bottom` inclusive (homes the cursor).
inline void AppendScrollRegion(std::string& out, int top, int bottom) {
  out += kCsi;
  out += std::to_string(top + 1);
  out += ';';
  out += std::to_string(bottom + 1);
  out += 'r';
}

// ---- Terminal: the too-small notice and the emergency restore ----

// CAN: abandons an escape sequence that a crash cut off half-way, so the bytes after it are
// read as new sequences.
inline constexpr char kCancel = '\x18';

}  // namespace terminal::seq
