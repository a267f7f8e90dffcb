// Code page 437: the glyph of every byte (PC glyphs for 0x00-0x1F and 0x7F too), and back.
#pragma once

#include <string_view>

#include "console/types.h"

namespace console {

// The Unicode code point of the glyph that a PC shows for byte b.
char32_t Cp437ToUnicode(Byte b);
// The same glyph encoded as UTF-8 (1 to 3 bytes).
std::string_view Cp437Utf8(Byte b);
// A printable 7-bit ASCII stand-in for the glyph (box lines as '|', '-', '+').
char Cp437Ascii(Byte b);
// The code page 437 byte that shows code point cp, or '?' when there is none.
Byte UnicodeToCp437(char32_t cp);

}  // namespace console
