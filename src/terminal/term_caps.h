// What the terminal can do, read from the terminfo database.
#pragma once

namespace terminal {

struct TermCaps {
  int colors = 16;            // 8: bright foregrounds as bold + 30-37
  bool bce = true;            // erasing fills with the current background colour
  bool ech = true;            // erase characters (CSI n X)
  bool scroll_region = true;  // scrolling region (CSI t;b r) with delete/insert line
  bool cursor_shape = true;   // DECSCUSR (CSI n SP q)
  bool utf8 = true;           // glyphs as UTF-8; else the 7-bit approximation
};

// Capabilities of terminal type `term` (null or unknown: a plain ANSI terminal), with the
// glyph encoding given by the locale.
TermCaps CapsFromTerminfo(const char* term, bool utf8);

}  // namespace terminal
