// Terminal capabilities from the terminfo database through ncurses' terminfo library. A
// capability with parameters counts only where its string takes the numbers it is given and
// nothing else (TakesNumbers) and tparm then gives exactly the CSI form the presenter writes
// and costs (checked on sample values); one without is kept as the entry spells it.
#include "terminal/term_caps.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "terminal/cap_params.h"
#include "terminal/output/sequences.h"

namespace terminal {

namespace {

// The string capability `name` as tigetstr gives it; null when the entry has none.
const char* Raw(const char* name) {
  const char* s = tigetstr(name);
  // tigetstr answers (char*)-1 for a name that is no string capability.
  if (reinterpret_cast<std::intptr_t>(s) == -1) return nullptr;
  return s;
}

// `s` without its padding ($<5>, $<2/>): delays for terminals of old, which tputs would turn
// into waits or pad bytes.
std::string WithoutPadding(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      const std::size_t end = s.find('>', i + 2);
      if (end != std::string_view::npos &&
          s.substr(i + 2, end - i - 2).find_first_not_of("0123456789.*/") ==
              std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::string Plain(const char* name) {
  const char* s = Raw(name);
  return s == nullptr ? std::string() : WithoutPadding(s);
}

// The string capability `name` where it may be expanded with `passed` numbers; null where the
// entry has none or its string would take more, or a string.
const char* Expandable(const char* name, int passed) {
  const char* s = Raw(name);
  return s != nullptr && TakesNumbers(s, passed) ? s : nullptr;
}

// `s`, which Expandable has let through, with the numbers `p`. tiparm always gets all nine a
// capability may have, the unused as 0, so it never reads an argument that was not passed.
std::string Expand(const char* s, std::initializer_list<int> p) {
  int a[9] = {};
  std::copy(p.begin(), p.begin() + std::min<std::size_t>(p.size(), 9), a);
  const char* out = tiparm(s, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
  return out == nullptr ? std::string() : WithoutPadding(out);
}

std::string CsiWith(std::string_view params, char final_byte) {
  std::string s(seq::kCsi);
  s += params;
  s += final_byte;
  return s;
}

// True when `name` sends CSI n <final> for every n: a position printed 1-based (hpa, vpa) or
// a count printed as it is.
bool OneNumber(const char* name, char final_byte, bool position) {
  const char* s = Expandable(name, 1);
  if (s == nullptr) return false;
  for (const int n : {1, 2, 9, 10, 79, 123}) {
    const int p = position ? n - 1 : n;
    if (Expand(s, {p}) != CsiWith(std::to_string(n), final_byte)) return false;
  }
  return true;
}

// True when `name` sends CSI a ; b <final> for every pair of 0-based rows or columns, printed
// 1-based (cup, csr).
bool TwoPositions(const char* name, char final_byte) {
  const char* s = Expandable(name, 2);
  if (s == nullptr) return false;
  for (const auto& [a, b] : {std::pair{0, 0}, {0, 79}, {9, 10}, {24, 79}, {122, 44}}) {
    if (Expand(s, {a, b}) !=
        CsiWith(std::to_string(a + 1) + ";" + std::to_string(b + 1), final_byte)) {
      return false;
    }
  }
  return true;
}

// Adds the parameter codes of every SGR in `s` (an empty parameter is 0).
void AddSgrCodes(std::string_view s, std::bitset<108>& codes) {
  for (std::size_t i = s.find(seq::kCsi); i != std::string_view::npos;
       i = s.find(seq::kCsi, i + 1)) {
    std::size_t end = i + seq::kCsi.size();
    while (end < s.size() && ((s[end] >= '0' && s[end] <= '9') || s[end] == ';')) ++end;
    if (end == s.size() || s[end] != seq::kSgr) continue;
    int code = 0;
    for (std::size_t j = i + seq::kCsi.size(); j <= end; ++j) {
      if (j < end && s[j] != ';') {
        code = code * 10 + (s[j] - '0');
        if (code > 999) code = 999;
        continue;
      }
      if (code < static_cast<int>(codes.size())) codes.set(static_cast<std::size_t>(code));
      code = 0;
    }
  }
}

// How many colours setaf and setab give as SGR 30-37 (90-97 beyond 7) and 40-47.
int StandardColours(int declared) {
  const char* setaf = Expandable("setaf", 1);
  const char* setab = Expandable("setab", 1);
  if (setaf == nullptr || setab == nullptr || declared < 8) return 0;
  const auto gives = [](const char* cap, int colour, int code) {
    return Expand(cap, {colour}) == CsiWith(std::to_string(code), seq::kSgr);
  };
  for (int i = 0; i < 8; ++i) {
    if (!gives(setaf, i, 30 + i) || !gives(setab, i, 40 + i)) return 0;
  }
  if (declared < 16) return 8;
  for (int i = 8; i < 16; ++i) {
    if (!gives(setaf, i, 90 + i - 8)) return 8;
  }
  return 16;
}

std::bitset<108> SgrCodes(int colours) {
  std::bitset<108> codes;
  for (const char* name : {"sgr0", "bold", "smul", "rmul", "blink", "rev", "smso", "rmso", "op"}) {
    AddSgrCodes(Plain(name), codes);
  }
  if (const char* sgr = Expandable("sgr", 9)) {
    // All attributes off, then each of the nine alone.
    for (int on = 0; on <= 9; ++on) {
      const auto p = [on](int n) { return on == n ? 1 : 0; };
      AddSgrCodes(Expand(sgr, {p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8), p(9)}), codes);
    }
  }
  for (int i = 0; i < colours; ++i) {
    const auto n = static_cast<std::size_t>(i);
    codes.set(n < 8 ? 30 + n : 90 + n - 8);
    if (n < 8) codes.set(40 + n);
  }
  return codes;
}

Margin MarginOf() {
  if (tigetflag("am") <= 0) return Margin::kStays;
  return tigetflag("xenl") > 0 ? Margin::kWaits : Margin::kWraps;
}

TermCaps FromCurrentEntry() {
  TermCaps caps;
  caps.cup = TwoPositions("cup", 'H');
  caps.hpa = OneNumber("hpa", seq::kColumnAbsolute, true);
  caps.vpa = OneNumber("vpa", seq::kRowAbsolute, true);
  caps.cuu = OneNumber("cuu", seq::kCursorUp, false);
  caps.cud = OneNumber("cud", seq::kCursorDown, false);
  caps.cuf = OneNumber("cuf", seq::kCursorForward, false);
  caps.cub = OneNumber("cub", seq::kCursorBack, false);
  caps.ech = OneNumber("ech", seq::kEraseChars, false);
  caps.dl = OneNumber("dl", seq::kDeleteLines, false);
  caps.il = OneNumber("il", seq::kInsertLines, false);
  caps.csr = TwoPositions("csr", seq::kScrollRegion);
  caps.ri = Plain("ri");
  caps.dl1 = Plain("dl1");
  caps.il1 = Plain("il1");
  caps.el = Plain("el");
  caps.ed = Plain("ed");
  caps.bce = tigetflag("bce") > 0;
  caps.margin = MarginOf();
  caps.colors = StandardColours(tigetnum("colors"));
  caps.sgr = SgrCodes(caps.colors);
  caps.cursor_hide = Plain("civis");
  caps.cursor_show = Plain("cnorm");
  if (const char* ss = Expandable("Ss", 1)) {
    caps.cursor_underline = Expand(ss, {3});
    caps.cursor_default = Expand(ss, {0});
  }
  caps.sgr0 = Plain("sgr0");
  caps.mouse = Raw("kmous") != nullptr || Raw("XM") != nullptr;
  return caps;
}

}  // namespace

TermCaps PlainAnsi() {
  // No entry to take them from: these are the literal forms of ECMA-48 that every ANSI
  // terminal understands.
  TermCaps caps;
  caps.cup = true;
  caps.el = "\x1b[K";
  caps.ed = "\x1b[J";
  caps.sgr0 = "\x1b[m";
  caps.colors = 8;
  for (const int code : {0, 1, 7}) caps.sgr.set(static_cast<std::size_t>(code));
  for (std::size_t i = 0; i < 8; ++i) {
    caps.sgr.set(30 + i);
    caps.sgr.set(40 + i);
  }
  return caps;
}

TermCaps CapsFromTerminfo(const char* term, bool* known) {
  if (known != nullptr) *known = false;
  if (term == nullptr || *term == '\0') return PlainAnsi();
  // The entry is loaded next to any terminal another part of the process has set up, and that
  // one is made current again afterwards. With errret given, setupterm never exits.
  // Extended names (such as Ss) are only seen when asked for before the entry is read.
  TERMINAL* const previous = cur_term;
  const int extended = use_extended_names(TRUE);
  int err = 0;
  if (setupterm(term, -1, &err) != OK) {
    set_curterm(previous);
    use_extended_names(extended != 0);
    return PlainAnsi();
  }
  TermCaps caps = FromCurrentEntry();
  TERMINAL* const loaded = set_curterm(previous);
  del_curterm(loaded);
  use_extended_names(extended != 0);
  if (known != nullptr) *known = true;
  return caps;
}

}  // namespace terminal
