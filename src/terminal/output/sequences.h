// The control functions this program writes, each named once. Where terminfo has a
// capability for one, the terminal's own form is used (term_caps); the forms here are the ones
// the capabilities are checked against, and what is sent only after the terminal was asked.
#pragma once

#include <string_view>

namespace terminal::seq {

// Control Sequence Introducer: the start of every sequence with parameters below.
inline constexpr std::string_view kCsi = "\x1b[";

// Single-byte moves, for a terminal without an entry. The terminal runs with output processing
// off, so LF only moves down (on the bottom row it would scroll, and nothing here sends it
// there).
inline constexpr char kCr = '\r';
inline constexpr char kLf = '\n';
inline constexpr char kBs = '\b';

// Final bytes of the CSI forms (see term_caps: each counts only where the entry has it).
inline constexpr char kCursorPosition = 'H';  // CUP: to row ; column (cup)
inline constexpr char kCursorUp = 'A';        // CUU: n rows up (cuu)
inline constexpr char kCursorDown = 'B';      // CUD: n rows down, never scrolling (cud)
inline constexpr char kCursorForward = 'C';   // CUF: n columns right (cuf)
inline constexpr char kCursorBack = 'D';      // CUB: n columns left (cub)
inline constexpr char kColumnAbsolute = 'G';  // CHA: to column n of the row (hpa)
inline constexpr char kRowAbsolute = 'd';     // VPA: to row n, same column (vpa)
inline constexpr char kEraseChars = 'X';      // ECH: blank n cells from the cursor; it stays (ech)
inline constexpr char kDeleteLines = 'M';   // DL: n rows out at the cursor, blanks from below (dl)
inline constexpr char kInsertLines = 'L';   // IL: n blank rows in at the cursor (il)
inline constexpr char kScrollRegion = 'r';  // DECSTBM: the scrolling region; homes the cursor (csr)
inline constexpr char kSgr = 'm';           // SGR: select graphic rendition

// DECSTBM with both parameters left out: the region is the whole screen again (homes it too).
inline constexpr std::string_view kScrollRegionReset = "\x1b[r";

// ---- Asked, never assumed ----

// The start-up question: DECRQM for synchronized output (mode 2026), answered with CSI ? 2026 ;
// Ps $ y by a terminal that knows the query, then DA1, which every terminal answers (CSI ? ...
// c), after the first: once its answer is in, no other is coming.
inline constexpr std::string_view kStartupQuestion = "\x1b[?2026$p\x1b[c";
// Synchronized output: the terminal holds drawing until the end mark. Sent only to a terminal
// that answered the query with 1 or 2.
inline constexpr std::string_view kSyncBegin = "\x1b[?2026h";
inline constexpr std::string_view kSyncEnd = "\x1b[?2026l";
inline constexpr unsigned kSynchronizedMode = 2026;

// ---- The mouse, where the entry has one ----

// Reports of presses, releases and wheel steps (mode 1000) in the SGR form (mode 1006); a
// terminal without that form keeps the X10 one. Off in the opposite order.
inline constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
inline constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1000l";

}  // namespace terminal::seq
