// Terminal capabilities from the terminfo database through ncurses' terminfo library. A
// capability with parameters is kept as the entry spells it and expanded by tiparm, once it is
// known to ask for no more numbers than the program passes; one checked to be the ECMA-48 form
// may leave out its default parameters. A string that would take other parameters than the
// program passes (TakesNumbers) counts as absent. One without parameters is kept as the entry
// spells it.
#include "terminal/term_caps.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "terminal/cap_params.h"
#include "terminal/input/entry_keys.h"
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

// The string capability `name` where it takes no parameters; empty otherwise.
std::string Plain(const char* name) {
  const char* s = Raw(name);
  if (s == nullptr || !TakesNumbers(s, 0)) return {};
  return WithoutPadding(s);
}

// `s`, which TakesNumbers has let through, with (p1, p2). tiparm always gets all nine numbers
// a capability may have, the unused as 0, so it never reads an argument that was not passed.
std::string ExpandRaw(const char* s, int p1, int p2 = 0) {
  const char* out = tiparm(s, p1, p2, 0, 0, 0, 0, 0, 0, 0);
  return out == nullptr ? std::string() : WithoutPadding(out);
}

std::string CsiWith(std::string_view params, char final_byte) {
  std::string s(seq::kCsi);
  s += params;
  s += final_byte;
  return s;
}

// The capability `name` with one number (two where `pair`), and whether it sends the ECMA-48
// form: CSI n <final> for every n, a position printed 1-based or a count printed as it is, or
// CSI a ; b <final> for 0-based positions printed 1-based.
ParamCap Numbered(const char* name, char final_byte, bool position, bool pair = false) {
  const char* s = Raw(name);
  if (s == nullptr || !TakesNumbers(s, pair ? 2 : 1)) return {};
  bool ecma = true;
  if (pair) {
    for (const auto& [a, b] : {std::pair{0, 0}, {0, 79}, {9, 10}, {24, 79}, {122, 44}}) {
      const std::string want =
          CsiWith(std::to_string(a + 1) + ";" + std::to_string(b + 1), final_byte);
      if (ExpandRaw(s, a, b) != want) ecma = false;
    }
  } else {
    for (const int n : {1, 2, 9, 10, 79, 123}) {
      const int p = position ? n - 1 : n;
      if (ExpandRaw(s, p) != CsiWith(std::to_string(n), final_byte)) ecma = false;
    }
  }
  // A string that expands to nothing moves nothing.
  if (ExpandRaw(s, 1, 1).empty()) return {};
  return ParamCap(s, ecma ? EcmaForm{final_byte, position, pair} : EcmaForm{});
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
  const char* setaf = Raw("setaf");
  const char* setab = Raw("setab");
  if (setaf == nullptr || setab == nullptr || declared < 8) return 0;
  if (!TakesNumbers(setaf, 1) || !TakesNumbers(setab, 1)) return 0;
  const auto gives = [](const char* cap, int colour, int code) {
    return ExpandRaw(cap, colour) == CsiWith(std::to_string(code), seq::kSgr);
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
  if (const char* sgr = Raw("sgr"); sgr != nullptr && TakesNumbers(sgr, 9)) {
    // All attributes off, then each of the nine alone.
    for (int on = 0; on <= 9; ++on) {
      int p[9] = {};
      if (on > 0) p[on - 1] = 1;
      const char* s = tiparm(sgr, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
      if (s != nullptr) AddSgrCodes(WithoutPadding(s), codes);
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

// The first of reverse, standout, bold and underline that the entry has together with a way
// to end it. None on a terminal whose attributes take a cell of their own (xmc).
void SetEmphasis(TermCaps& caps) {
  if (tigetnum("xmc") > 0) return;
  struct Way {
    const char* on;
    const char* off;  // its own end, where it has one; sgr0 ends every one
  };
  for (const Way& way :
       {Way{"rev", nullptr}, Way{"smso", "rmso"}, Way{"bold", nullptr}, Way{"smul", "rmul"}}) {
    const std::string on = Plain(way.on);
    std::string off = way.off != nullptr ? Plain(way.off) : std::string();
    if (off.empty()) off = caps.sgr0;
    if (on.empty() || off.empty()) continue;
    caps.emphasis = on;
    caps.emphasis_off = off;
    return;
  }
}

TermCaps FromCurrentEntry() {
  TermCaps caps;
  caps.cup = Numbered("cup", seq::kCursorPosition, true, true);
  caps.hpa = Numbered("hpa", seq::kColumnAbsolute, true);
  caps.vpa = Numbered("vpa", seq::kRowAbsolute, true);
  caps.cuu = Numbered("cuu", seq::kCursorUp, false);
  caps.cud = Numbered("cud", seq::kCursorDown, false);
  caps.cuf = Numbered("cuf", seq::kCursorForward, false);
  caps.cub = Numbered("cub", seq::kCursorBack, false);
  caps.ech = Numbered("ech", seq::kEraseChars, false);
  caps.dl = Numbered("dl", seq::kDeleteLines, false);
  caps.il = Numbered("il", seq::kInsertLines, false);
  caps.csr = Numbered("csr", seq::kScrollRegion, true, true);
  caps.home = Plain("home");
  caps.cr = Plain("cr");
  caps.cuu1 = Plain("cuu1");
  caps.cud1 = Plain("cud1");
  caps.cuf1 = Plain("cuf1");
  caps.cub1 = Plain("cub1");
  caps.ind = Plain("ind");
  caps.ri = Plain("ri");
  caps.dl1 = Plain("dl1");
  caps.il1 = Plain("il1");
  caps.el = Plain("el");
  caps.ed = Plain("ed");
  caps.bce = tigetflag("bce") > 0;
  caps.margin = MarginOf();
  caps.colors = StandardColours(tigetnum("colors"));
  caps.sgr = SgrCodes(caps.colors);
  caps.moves_with_attributes = tigetflag("msgr") > 0;
  caps.cursor_hide = Plain("civis");
  caps.cursor_show = Plain("cnorm");
  if (const char* ss = Raw("Ss"); ss != nullptr && TakesNumbers(ss, 1)) {
    caps.cursor_underline = ExpandRaw(ss, 3);
    caps.cursor_default = ExpandRaw(ss, 0);
  }
  caps.sgr0 = Plain("sgr0");
  SetEmphasis(caps);
  caps.keypad_on = Plain("smkx");
  caps.keypad_off = Plain("rmkx");
  for (const EntryKeyName& key : EntryKeyNames()) {
    std::string bytes = Plain(key.cap.c_str());
    if (!bytes.empty()) caps.keys.emplace_back(key.cap, std::move(bytes));
  }
  caps.mouse = Raw("kmous") != nullptr || Raw("XM") != nullptr;
  return caps;
}

// Appends CSI n with n left out where it is the default 1.
void AppendParameter(std::string& out, int n) {
  if (n != 1) out += std::to_string(n);
}

// Parameters below this are costed once and kept.
constexpr int kKept = 256;

}  // namespace

ParamCap::ParamCap(std::string spelled, EcmaForm ecma)
    : spelled_(std::move(spelled)), ecma_(ecma) {}

std::string ParamCap::Expand(int p1, int p2) const {
  if (spelled_.empty()) return {};
  if (!Ecma()) return ExpandRaw(spelled_.c_str(), p1, p2);
  std::string s;
  AppendEcma(s, p1, p2);
  return s;
}

// The form tiparm was checked to give, with its defaults left out (CSI 10 ; 1 H is CSI 10 H).
void ParamCap::AppendEcma(std::string& out, int p1, int p2) const {
  out += seq::kCsi;
  if (ecma_.pair) {
    if (p1 != 0 || p2 != 0) out += std::to_string(p1 + 1);
    if (p2 != 0) {
      out += ';';
      out += std::to_string(p2 + 1);
    }
  } else {
    AppendParameter(out, ecma_.position ? p1 + 1 : p1);
  }
  out += ecma_.final_byte;
}

void ParamCap::Append(std::string& out, int p1, int p2) const {
  if (Ecma()) {
    AppendEcma(out, p1, p2);
    return;
  }
  if (p1 < 0 || p2 < 0 || p1 > 0xFFFF || p2 > 0xFFFF) {
    out += Expand(p1, p2);
    return;
  }
  const auto key = static_cast<std::uint32_t>(p1) | static_cast<std::uint32_t>(p2) << 16;
  auto it = sent_.find(key);
  if (it == sent_.end()) it = sent_.emplace(key, Expand(p1, p2)).first;
  out += it->second;
}

int ParamCap::ExpandedCost(int p1, int p2) const {
  if (p1 < 0 || p2 < 0 || p1 >= kKept || p2 >= kKept)
    return static_cast<int>(Expand(p1, p2).size());
  // Rows of kKept costs, one for each second parameter asked for so far.
  const std::size_t at = static_cast<std::size_t>(p2) * kKept + static_cast<std::size_t>(p1);
  if (costs_.size() <= at) costs_.resize((static_cast<std::size_t>(p2) + 1) * kKept);
  std::uint8_t& kept = costs_[at];
  if (kept == 0) {
    const std::size_t n = Expand(p1, p2).size();
    if (n >= 255) return static_cast<int>(n);
    kept = static_cast<std::uint8_t>(n + 1);
  }
  return kept - 1;
}

TermCaps PlainAnsi() {
  // No entry to take them from: these are the literal forms of ECMA-48 that every ANSI
  // terminal understands.
  TermCaps caps;
  caps.cup = ParamCap("\x1b[%i%p1%d;%p2%dH", {seq::kCursorPosition, true, true});
  caps.cr.assign(1, seq::kCr);
  caps.cud1.assign(1, seq::kLf);
  caps.cub1.assign(1, seq::kBs);
  caps.el = "\x1b[K";
  caps.ed = "\x1b[J";
  caps.sgr0 = "\x1b[m";
  caps.emphasis = "\x1b[7m";
  caps.emphasis_off = caps.sgr0;
  caps.moves_with_attributes = true;
  caps.colors = 8;
  for (const int code : {0, 1, 7}) caps.sgr.set(static_cast<std::size_t>(code));
  for (std::size_t i = 0; i < 8; ++i) {
    caps.sgr.set(30 + i);
    caps.sgr.set(40 + i);
  }
  return caps;
}

TermCaps CapsFromTerminfo(const char* term, EntryKind* kind) {
  if (kind != nullptr) *kind = EntryKind::kUnknown;
  if (term == nullptr || *term == '\0') return PlainAnsi();
  // The entry is loaded next to any terminal another part of the process has set up, and that
  // one is made current again afterwards. With errret given, setupterm never exits.
  // Extended names (such as Ss) are only seen when asked for before the entry is read.
  TERMINAL* const previous = cur_term;
  const int extended = use_extended_names(TRUE);
  int err = 0;
  if (setupterm(term, -1, &err) != OK) {
    // 1: the entry is a hardcopy terminal; anything else is no entry, or a generic one. For
    // those two the entry was read and made current before it was refused: it goes too.
    if (TERMINAL* const refused = set_curterm(previous); refused != previous) {
      del_curterm(refused);
    }
    use_extended_names(extended != 0);
    if (err == 1) {
      if (kind != nullptr) *kind = EntryKind::kPrinter;
      return {};
    }
    return PlainAnsi();
  }
  TermCaps caps = FromCurrentEntry();
  TERMINAL* const loaded = set_curterm(previous);
  del_curterm(loaded);
  use_extended_names(extended != 0);
  if (kind != nullptr) *kind = EntryKind::kScreen;
  return caps;
}

}  // namespace terminal
