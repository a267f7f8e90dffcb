// The program's printer list as the screen shows it: the instruction lines, the box, colours.
#pragma once

#include <string_view>

#include "console/types.h"

namespace testsupport {

// The instruction lines at rows 1 to 3.
inline constexpr std::string_view kInstructions[3] = {
    "Programm zum erstellen von Drucker.TDT aus der Drucker.DAT!",
    "mit den Cursortasten und Bildtasten navigieren.  Mit  Enter",
    "die Drucker.TDT schreiben und mit anderen Tasten abbrechen.",
};

// The list box in 0-based absolute cells: lines 1..16 are rows 4..19, between bars at columns
// 19 and 49; the text area is 27 columns from column 21.
inline constexpr int kFirstRow = 4;
inline constexpr int kLines = 16;
inline constexpr int kBoxLeft = 19;
inline constexpr int kBoxRight = 49;
inline constexpr int kTextLeft = 21;
inline constexpr int kTextWidth = 27;
// The box black on light grey, the highlighted name white on green.
inline constexpr Byte kNormal = 0x70;
inline constexpr Byte kHighlight = 0x2F;

}  // namespace testsupport
