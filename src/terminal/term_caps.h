// What the terminal can do as its terminfo entry says: the control functions the program may
// send, each in the form the entry gives it.
#pragma once

#include <bitset>
#include <string>

namespace terminal {

// How the cursor behaves once a glyph has been written into the last column.
enum class Margin {
  kStays,    // no automatic margins: it stays in that column
  kWraps,    // am: it is at once on the next row's first column (at the bottom: a scroll)
  kWaits,    // am with xenl: it waits in the column, the next glyph wraps
  kUnknown,  // no entry to tell: nothing is assumed, and the bottom-right cell is left alone
};

struct TermCaps {
  // Cursor addressing, CUP (cup) as CSI row ; col H. Without it the program does not run.
  bool cup = false;
  // One-number control functions the entry has in their CSI form, CSI n F: CHA (hpa), VPA
  // (vpa), CUU, CUD, CUF, CUB (cuu, cud, cuf, cub), ECH (ech), DL and IL with a count (dl, il).
  bool hpa = false, vpa = false, cuu = false, cud = false, cuf = false, cub = false;
  bool ech = false, dl = false, il = false;
  // DECSTBM (csr) as CSI top ; bottom r.
  bool csr = false;
  // Capabilities without parameters, as the entry spells them (empty: it has none): RI (ri),
  // DL and IL of one line (dl1, il1), EL and ED from the cursor (el, ed).
  std::string ri, dl1, il1, el, ed;
  // Erasing fills with the current background colour (bce).
  bool bce = false;
  Margin margin = Margin::kUnknown;
  // The SGR parameter codes (ECMA-48 numbers) that some capability of the entry sends.
  std::bitset<108> sgr;
  // 16: SGR 30-37/90-97 and 40-47 as setaf/setab give them; 8: 30-37 and 40-47; 0: no colour.
  int colors = 0;
  // Cursor hidden and shown (civis, cnorm), shaped as an underline and back to the terminal's
  // default shape (Ss 3 and Ss 0); empty where the entry has none.
  std::string cursor_hide, cursor_show, cursor_underline, cursor_default;
  // All attributes off (sgr0), whole: what the shell gets back.
  std::string sgr0;
  // The entry says the terminal reports the mouse (kmous, or the XM extension): the only
  // terminals that are sent the mouse modes.
  bool mouse = false;

  bool Sgr(int code) const {
    return code >= 0 && code < 108 && sgr.test(static_cast<std::size_t>(code));
  }
};

// The capabilities of terminal type `term`; null, empty or unknown to terminfo: PlainAnsi().
// A capability with parameters whose string would take others than the program passes
// (TakesNumbers) counts as absent: without cup, the terminal is one that cannot be used.
// `known` tells whether the entry was found.
TermCaps CapsFromTerminfo(const char* term, bool* known = nullptr);

// What every ANSI terminal has, for a TERM that is unset or unknown: cursor addressing, EL and
// ED, SGR 0, 1 and 7, eight colours.
TermCaps PlainAnsi();

}  // namespace terminal
