// Pens: the rendition a terminal cell is drawn in, which pen each PC attribute gets, and the
// SGR bytes that change the terminal's pen.
#pragma once

#include <string>

#include "console/types.h"
#include "terminal/term_caps.h"

namespace terminal {

// A rendition as the terminal holds it: ANSI colour indexes (kDefault: the terminal's own)
// and the attribute flags.
struct Pen {
  static constexpr Byte kDefault = 16;
  static constexpr Byte kBold = 1, kUnderline = 2, kBlink = 4, kReverse = 8;
  Byte fg = kDefault;
  Byte bg = kDefault;
  Byte flags = 0;
  friend bool operator==(const Pen&, const Pen&) = default;
};

// How a PC attribute is drawn: its pen, or nothing at all (hidden: a blank in the default pen).
struct Look {
  Pen pen;
  bool hidden = false;
  friend bool operator==(const Look&, const Look&) = default;
};

// The look of attribute `attr` on a terminal with `caps`; monochrome (or a terminal without
// colours): the mode 7 way (underline, reverse video, bold, invisible). Flags the terminal
// cannot show are left out.
Look LookOf(Byte attr, const TermCaps& caps, bool monochrome);

// Appends the SGR sequence that turns pen `from` into `to` (pens LookOf gives): by difference
// where the terminal has the codes for it, or from a reset, whichever is shorter. Nothing when
// they are the same.
void AppendPenChange(const Pen& from, const Pen& to, const TermCaps& caps, std::string& out);
// Appends what turns any pen into the default one: SGR 0, or the entry's sgr0.
void AppendPenReset(const TermCaps& caps, std::string& out);

}  // namespace terminal
