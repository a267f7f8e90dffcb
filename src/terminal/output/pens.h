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
  // Without colours: the entry's one attribute that sets cells apart (TermCaps::emphasis).
  static constexpr Byte kEmphasis = 16;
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

// True where attributes are drawn without colours: asked for (monochrome), or a terminal that
// has none.
bool WithoutColours(const TermCaps& caps, bool monochrome);
// Without colours, the attributes that stand out: the bright ones that show something (the
// list's highlighted line); every other one is drawn plain.
bool StandsOut(Byte attr);

// The look of attribute `attr` on a terminal with `caps`; without colours: plain, or the
// entry's emphasis where the attribute stands out, and nothing at all for black on black.
// Flags the terminal cannot show are left out.
Look LookOf(Byte attr, const TermCaps& caps, bool monochrome);

// Appends the SGR sequence that turns pen `from` into `to` (pens LookOf gives): by difference
// where the terminal has the codes for it, or from a reset, whichever is shorter; to and from
// the emphasis, the entry's strings for it. Nothing when they are the same.
void AppendPenChange(const Pen& from, const Pen& to, const TermCaps& caps, std::string& out);
// Appends what turns any pen into the default one: SGR 0 on a terminal with colours, else the
// entry's sgr0.
void AppendPenReset(const TermCaps& caps, std::string& out);

}  // namespace terminal
