// What the terminal can do as its terminfo entry says: the control functions the program may
// send, each in the form the entry gives it.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace terminal {

// How the cursor behaves once a glyph has been written into the last column.
enum class Margin {
  kStays,    // no automatic margins: it stays in that column
  kWraps,    // am: it is at once on the next row's first column (at the bottom: a scroll)
  kWaits,    // am with xenl: it waits in the column, the next glyph wraps
  kUnknown,  // no entry to tell: nothing is assumed, and the bottom-right cell is left alone
};

// The ECMA-48 form a capability was checked to send (on sample values, by tiparm): CSI n F
// with n a count, or a 0-based position printed 1-based, or CSI a ; b F with two positions.
struct EcmaForm {
  char final_byte = 0;  // 0: no such form
  bool position = false;
  bool pair = false;
};

// A capability with one or two numbers, as the entry spells it; what it sends is its
// expansion by tiparm, padding left out. Empty where the entry has none (or one the program
// cannot pass its parameters to safely).
class ParamCap {
 public:
  ParamCap() = default;
  // `spelled` as tigetstr gives it; `ecma`, where it sends that form: then its default
  // parameters (1) are left out, and the sequence is written without asking tiparm again.
  explicit ParamCap(std::string spelled, EcmaForm ecma = {});

  explicit operator bool() const { return !spelled_.empty(); }
  bool Ecma() const { return ecma_.final_byte != 0; }
  // Appends what the capability sends for (p1, p2).
  void Append(std::string& out, int p1, int p2 = 0) const;
  std::string Expand(int p1, int p2 = 0) const;
  // The number of bytes it sends for (p1, p2): for the ECMA-48 form what Expand writes,
  // counted without writing it (costs are asked for far more often than sequences are sent);
  // for any other, its expansion's, kept once asked for small parameters.
  int Cost(int p1, int p2 = 0) const {
    if (!Ecma()) return ExpandedCost(p1, p2);
    int n = 3;  // CSI and the final byte
    if (ecma_.pair) {
      if (p1 != 0 || p2 != 0) n += Digits(p1 + 1);
      if (p2 != 0) n += 1 + Digits(p2 + 1);
    } else if (const int v = ecma_.position ? p1 + 1 : p1; v != 1) {
      n += Digits(v);
    }
    return n;
  }

 private:
  static int Digits(int n) {
    int digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
  }
  int ExpandedCost(int p1, int p2) const;
  void AppendEcma(std::string& out, int p1, int p2) const;

  std::string spelled_;
  EcmaForm ecma_;
  mutable std::vector<std::uint8_t> costs_;  // cost + 1 per (p1, p2); 0: not asked yet
  // What was sent for the parameters sent so far: tiparm is slow beside a frame's other work.
  mutable std::unordered_map<std::uint32_t, std::string> sent_;
};

struct TermCaps {
  // Cursor addressing (cup, 0-based row and column), to a column or a row of the same
  // column/row (hpa, vpa), and by n rows or columns (cuu, cud, cuf, cub).
  ParamCap cup, hpa, vpa, cuu, cud, cuf, cub;
  // Erase n cells from the cursor (ech), delete and insert n lines (dl, il), the scrolling
  // region from row to row (csr).
  ParamCap ech, dl, il, csr;
  // Capabilities without parameters, as the entry spells them (empty: it has none): the
  // cursor to the top-left (home), to the first column (cr), one step up, down, right, left
  // (cuu1, cud1, cuf1, cub1), a feed forward and back (ind, ri), DL and IL of one line (dl1,
  // il1), EL and ED from the cursor (el, ed).
  std::string home, cr, cuu1, cud1, cuf1, cub1, ind, ri, dl1, il1, el, ed;
  // Erasing fills with the current background colour (bce).
  bool bce = false;
  Margin margin = Margin::kUnknown;
  // The SGR parameter codes (ECMA-48 numbers) that some capability of the entry sends.
  std::bitset<108> sgr;
  // 16: SGR 30-37/90-97 and 40-47 as setaf/setab give them; 8: 30-37 and 40-47; 0: no colour.
  int colors = 0;
  // Without colours, the one attribute that sets a cell apart: the first the entry has of
  // reverse, standout, bold and underline, and what ends it (empty: none that can be used).
  std::string emphasis, emphasis_off;
  // The cursor may move while an attribute is on (msgr).
  bool moves_with_attributes = false;
  // Cursor hidden and shown (civis, cnorm), shaped as an underline and back to the terminal's
  // default shape (Ss 3 and Ss 0); empty where the entry has none.
  std::string cursor_hide, cursor_show, cursor_underline, cursor_default;
  // All attributes off (sgr0), whole: what the shell gets back.
  std::string sgr0;
  // The keypad in the mode in which it sends the entry's key strings, and back (smkx, rmkx).
  std::string keypad_on, keypad_off;
  // The strings of the keys the entry lists, as (capability name, bytes), in the order of
  // EntryKeyNames() (input/entry_keys.h); the keys it does not list are left out.
  std::vector<std::pair<std::string, std::string>> keys;
  // The entry says the terminal reports the mouse (kmous, or the XM extension): the only
  // terminals that are sent the mouse modes.
  bool mouse = false;

  // The cursor can be taken anywhere: by cup, by hpa and vpa, or from home by moves down and
  // to the right.
  bool Addressing() const {
    return cup || (hpa && vpa) ||
           (!home.empty() && (cud || !cud1.empty()) && (cuf || !cuf1.empty()));
  }
  // The terminal speaks ECMA-48 (its cursor addressing is CSI row ; col H): it may be asked
  // questions in that language.
  bool Ecma() const { return cup.Ecma(); }
  bool Sgr(int code) const {
    return code >= 0 && code < 108 && sgr.test(static_cast<std::size_t>(code));
  }
};

// How terminfo knows a terminal type.
enum class EntryKind {
  kScreen,   // an entry that is no printer
  kPrinter,  // hardcopy (hc): it prints, there is no screen to draw on
  kUnknown,  // no entry, or a generic one (gn) that names no terminal
};

// The capabilities of terminal type `term`; null, empty, unknown to terminfo or generic:
// PlainAnsi(); a printer: none. A capability with parameters whose string would take others
// than the program passes (TakesNumbers) counts as absent. `kind` tells which it was.
TermCaps CapsFromTerminfo(const char* term, EntryKind* kind = nullptr);

// What every ANSI terminal has, for a TERM that is unset or unknown: cursor addressing, EL and
// ED, SGR 0, 1 and 7, eight colours.
TermCaps PlainAnsi();

}  // namespace terminal
