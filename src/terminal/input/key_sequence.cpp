// One key at the front of terminal input: the sequences of xterm, the Linux console, rxvt,
// screen and tmux, UTF-8, Alt combinations, and mouse reports in the X10 and SGR forms.
#include "terminal/input/key_sequence.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "console/glyphs_cp437.h"
#include "console/key_forms.h"
#include "console/keys.h"
#include "console/utf8.h"

namespace terminal {
namespace {

namespace key = console::key;

constexpr Byte kEsc = key::kEscape;

using console::key_forms::Named;
using console::key_forms::ScanCode;
constexpr Byte kShift = console::key_forms::kShiftBit;
constexpr Byte kAlt = console::key_forms::kAltBit;
constexpr Byte kCtrl = console::key_forms::kCtrlBit;

// The number keys of the VT220 editing and function keypad: `CSI n ~`.
struct NumberKey {
  unsigned number;
  Named named;
  Byte mods;  // F13..F20 are what the Linux console and rxvt send for Shift-F3..Shift-F10
};
constexpr std::array<NumberKey, 28> kNumberKeys = {{
    {1, Named::kHome, 0},      {2, Named::kIns, 0},      {3, Named::kDel, 0},
    {4, Named::kEnd, 0},       {5, Named::kPgUp, 0},     {6, Named::kPgDn, 0},
    {7, Named::kHome, 0},      {8, Named::kEnd, 0},      {11, Named::kF1, 0},
    {12, Named::kF2, 0},       {13, Named::kF3, 0},      {14, Named::kF4, 0},
    {15, Named::kF5, 0},       {17, Named::kF6, 0},      {18, Named::kF7, 0},
    {19, Named::kF8, 0},       {20, Named::kF9, 0},      {21, Named::kF10, 0},
    {23, Named::kF11, 0},      {24, Named::kF12, 0},     {25, Named::kF3, kShift},
    {26, Named::kF4, kShift},  {28, Named::kF5, kShift}, {29, Named::kF6, kShift},
    {31, Named::kF7, kShift},  {32, Named::kF8, kShift}, {33, Named::kF9, kShift},
    {34, Named::kF10, kShift},
}};

// What the application keypad sends as SS3 j..y: its characters.
constexpr std::string_view kKeypad = "*+,-./0123456789";

constexpr Step NeedMore() {
  return {Kind::kNeedMore};
}
constexpr Step Swallow(std::size_t length) {
  return {Kind::kSwallow, length};
}
Step Answer(InputEvent report, std::size_t length) {
  return {Kind::kReport, length, 0, 0, report};
}
constexpr Step Char(Byte c, std::size_t length) {
  return {Kind::kEmit, length, c};
}
constexpr Step Extended(Byte scan, std::size_t length) {
  return {Kind::kEmit, length, 0, scan};
}
Step Key(Named named, Byte mods, std::size_t length) {
  return Extended(ScanCode(named, mods), length);
}

Byte At(std::string_view s, std::size_t i) {
  return static_cast<Byte>(s[i]);
}
constexpr bool IsDigit(Byte b) {
  return b >= '0' && b <= '9';
}

// A glyph typed as text must not turn into a control key (a pasted arrow glyph into Escape).
Byte TypedGlyph(Byte b) {
  return b < 0x20 || b == 0x7F ? Byte{'?'} : b;
}

// The parameters of a key sequence: at most two decimal numbers; anything else (private
// markers, sub-parameters, empty or long numbers) belongs to no key.
struct Params {
  std::array<unsigned, 2> value{};
  std::size_t count = 0;
  bool valid = true;
};

Params ParseParams(std::string_view text) {
  Params p;
  if (text.empty()) return p;
  std::size_t digits = 0;
  p.count = 1;
  for (const char c : text) {
    const auto b = static_cast<Byte>(c);
    if (IsDigit(b) && digits < 4) {
      p.value[p.count - 1] = p.value[p.count - 1] * 10 + static_cast<unsigned>(b - '0');
      ++digits;
    } else if (b == ';' && digits > 0 && p.count < p.value.size()) {
      ++p.count;
      digits = 0;
    } else {
      p.valid = false;
      return p;
    }
  }
  p.valid = digits > 0;
  return p;
}

// The xterm modifier parameter; bits beyond Ctrl (Meta and the like) count as Alt.
std::optional<Byte> XtermModifiers(unsigned parameter) {
  if (parameter < 1) return std::nullopt;
  const unsigned bits = parameter - 1;
  Byte mods = 0;
  if (bits & 1u) mods |= kShift;
  if ((bits & 2u) || bits >= 8) mods |= kAlt;
  if (bits & 4u) mods |= kCtrl;
  return mods;
}

// Modifiers of a letter-final key: none, `1`, `1;m`, or the older single `m`.
std::optional<Byte> LetterModifiers(const Params& p) {
  if (p.count == 0) return Byte{0};
  if (p.count == 1) return XtermModifiers(p.value[0]);
  if (p.value[0] == 1) return XtermModifiers(p.value[1]);
  return std::nullopt;
}

std::optional<Named> LetterKey(Byte final) {
  switch (final) {
    case 'A':
      return Named::kUp;
    case 'B':
      return Named::kDown;
    case 'C':
      return Named::kRight;
    case 'D':
      return Named::kLeft;
    case 'H':
      return Named::kHome;
    case 'F':
      return Named::kEnd;
    case 'P':
      return Named::kF1;
    case 'Q':
      return Named::kF2;
    case 'R':
      return Named::kF3;
    case 'S':
      return Named::kF4;
    case 'Z':
      return Named::kBackTab;
    default:
      return std::nullopt;
  }
}

// rxvt's a..d finals: Up, Down, Right, Left.
constexpr std::array<Named, 4> kRxvtArrows = {Named::kUp, Named::kDown, Named::kRight,
                                              Named::kLeft};

// `CSI n ~`, `CSI n;m ~`, and rxvt's `CSI n $` (Shift), `^` (Ctrl), `@` (Ctrl+Shift).
Step NumberKeySequence(const Params& p, Byte final, std::size_t length, Byte mods) {
  if (p.count == 0 || (final != '~' && p.count != 1)) return Swallow(length);
  if (p.count == 2) {
    const auto xterm = XtermModifiers(p.value[1]);
    if (!xterm) return Swallow(length);
    mods |= *xterm;
  }
  if (final == '$') mods |= kShift;
  if (final == '^') mods |= kCtrl;
  if (final == '@') mods |= kCtrl | kShift;
  for (const NumberKey& k : kNumberKeys) {
    if (k.number == p.value[0]) return Key(k.named, mods | k.mods, length);
  }
  return Swallow(length);
}

Step CsiKey(std::string_view params, Byte final, std::size_t length, Byte mods) {
  const Params p = ParseParams(params);
  if (!p.valid) return Swallow(length);
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    return NumberKeySequence(p, final, length, mods);
  }
  if (final >= 'a' && final <= 'd') {
    if (p.count != 0) return Swallow(length);
    return Key(kRxvtArrows[final - 'a'], mods | kShift, length);
  }
  const auto key = LetterKey(final);
  const auto letter_mods = LetterModifiers(p);
  if (!key || !letter_mods) return Swallow(length);
  return Key(*key, mods | *letter_mods, length);
}

Step Ss3Key(std::string_view params, Byte final, std::size_t length, Byte mods) {
  const Params p = ParseParams(params);
  const auto letter_mods = p.valid ? LetterModifiers(p) : std::nullopt;
  if (!letter_mods) return Swallow(length);
  mods |= *letter_mods;
  if (final >= 'a' && final <= 'd') return Key(kRxvtArrows[final - 'a'], mods | kCtrl, length);
  if (const auto key = LetterKey(final)) return Key(*key, mods, length);
  if (final == 'M') return Char(key::kEnter, length);
  if (final == 'X') return Char('=', length);
  if (final >= 'j' && final <= 'y') return Char(static_cast<Byte>(kKeypad[final - 'j']), length);
  return Swallow(length);
}

// The button code of a mouse report, as both forms count it (X10 adds 32 to it).
constexpr unsigned kButtonBits = 3;             // 0 left, 1 middle, 2 right; 3 X10's release
constexpr unsigned kModifierBits = 4 | 8 | 16;  // Shift, Meta, Ctrl: ignored
constexpr unsigned kMotion = 32;
constexpr unsigned kWheel = 64;             // with button 0 up, 1 down, 2 and 3 sideways
constexpr unsigned kMoreButtons = 128;      // buttons 8 to 11
constexpr unsigned kMaxMouseNumber = 9999;  // larger numbers stay at this; no cell is that far

// How a report says that a button went up.
enum class Release : std::uint8_t {
  kNo,     // a press or a wheel step
  kSgr,    // the SGR form's final `m`, with the button
  kByX10,  // X10 reports a release as button 3, whichever button it was
};

// The mouse event of a report with button code `b` on the 1-based cell (x, y). Motion,
// sideways wheels, further buttons and cells outside the screen are no event: the report is
// dropped whole.
Step MouseStep(unsigned b, Release release, unsigned x, unsigned y, std::size_t length) {
  using console::MouseAction;
  b &= ~kModifierBits;
  const unsigned button = b & kButtonBits;
  if ((b & (kMotion | kMoreButtons)) != 0 || x == 0 || y == 0) return Swallow(length);
  std::optional<MouseAction> action;
  bool unnamed = false;
  if ((b & kWheel) != 0) {
    if (release == Release::kNo && button <= 1) {
      action = button == 0 ? MouseAction::kWheelUp : MouseAction::kWheelDown;
    }
  } else if (button == kButtonBits) {
    // Which button went up is for the decoder to tell: the one it saw pressed.
    if (release == Release::kByX10) action = MouseAction::kLeftRelease;
    unnamed = true;
  } else {
    constexpr MouseAction kPresses[] = {MouseAction::kLeftPress, MouseAction::kMiddlePress,
                                        MouseAction::kRightPress};
    constexpr MouseAction kReleases[] = {MouseAction::kLeftRelease, MouseAction::kMiddleRelease,
                                         MouseAction::kRightRelease};
    action = release == Release::kSgr ? kReleases[button] : kPresses[button];
  }
  if (!action) return Swallow(length);
  Step step =
      Answer(console::MouseEvent{*action, static_cast<int>(x), static_cast<int>(y), 0}, length);
  step.release_unnamed = unnamed;
  return step;
}

// X10 mouse report `CSI M b x y` from `start`, the byte after the M: three bytes, each its
// number plus 32, UTF-8 encoded in the extended mode. It is decoded or dropped whole.
Step X10MouseReport(std::string_view s, std::size_t start, bool timed_out, bool utf8) {
  std::array<unsigned, 3> value{};
  std::size_t end = start;
  for (unsigned& v : value) {
    if (end >= s.size()) return timed_out ? Swallow(s.size()) : NeedMore();
    const Byte b = At(s, end);
    if (utf8 && b >= 0xC0) {
      if (end + 1 >= s.size()) return timed_out ? Swallow(s.size()) : NeedMore();
      v = ((b & 0x1Fu) << 6) | (At(s, end + 1) & 0x3Fu);
      end += 2;
    } else {
      v = b;
      end += 1;
    }
  }
  if (value[0] < 32 || value[1] < 32 || value[2] < 32) return Swallow(end);
  const unsigned b = value[0] - 32;
  const Release release =
      (b & (kWheel | kButtonBits)) == kButtonBits ? Release::kByX10 : Release::kNo;
  return MouseStep(b, release, value[1] - 32, value[2] - 32, end);
}

// SGR mouse report `CSI < b ; x ; y M` (press, wheel) or `m` (release) from `start`, the `<`.
// Anything else that starts so is dropped up to its final byte; a byte that can continue no
// sequence ends it as broken and is decoded afresh.
Step SgrMouseReport(std::string_view s, std::size_t start, bool timed_out) {
  const std::size_t n = s.size();
  std::array<unsigned, 3> value{};
  std::size_t count = 1;
  bool digits = false;  // the current number has some
  bool valid = true;
  for (std::size_t i = start + 1; i < n; ++i) {
    const Byte b = At(s, i);
    if (IsDigit(b)) {
      if (count <= value.size()) {
        unsigned& v = value[count - 1];
        v = std::min(v * 10 + static_cast<unsigned>(b - '0'), kMaxMouseNumber);
      }
      digits = true;
    } else if (b == ';') {
      valid = valid && digits;
      ++count;
      digits = false;
    } else if (IsParameter(b) || IsIntermediate(b)) {
      valid = false;
    } else if (IsFinal(b)) {
      if (!valid || !digits || count != value.size() || (b != 'M' && b != 'm')) {
        return Swallow(i + 1);
      }
      return MouseStep(value[0], b == 'm' ? Release::kSgr : Release::kNo, value[1], value[2],
                       i + 1);
    } else {
      return Swallow(i);
    }
  }
  return timed_out ? Swallow(n) : NeedMore();
}

// The terminal's answers that start with `CSI ?` (from `start`, the `?`): DA1, `CSI ? Ps ;
// ... c`, and DECRPM, `CSI ? Pd ; Ps $ y`. Anything else is no answer the program asked for.
std::optional<Step> PrivateAnswer(std::string_view s, std::size_t start, bool timed_out) {
  const std::size_t n = s.size();
  std::array<unsigned, 2> value{};
  std::size_t count = 1;
  std::size_t i = start + 1;
  for (; i < n; ++i) {
    const Byte b = At(s, i);
    if (IsDigit(b)) {
      if (count <= value.size()) {
        unsigned& v = value[count - 1];
        v = std::min(v * 10 + static_cast<unsigned>(b - '0'), 99999u);
      }
    } else if (b == ';') {
      ++count;
    } else {
      break;
    }
  }
  if (i == n) return timed_out ? Swallow(n) : NeedMore();
  if (At(s, i) == 'c') return Answer(DeviceAttributes{}, i + 1);
  if (At(s, i) != '$') return std::nullopt;
  if (i + 1 == n) return timed_out ? Swallow(n) : NeedMore();
  if (At(s, i + 1) != 'y' || count != 2) return std::nullopt;
  return Answer(ModeReport{value[0], value[1]}, i + 2);
}

// A control sequence from `start`, the byte after `ESC [`. A byte that can continue no
// sequence ends it as broken; that byte is then decoded afresh.
Step ControlSequence(std::string_view s, std::size_t start, bool timed_out, Byte mods, bool utf8) {
  const std::size_t n = s.size();
  if (start == n) return timed_out ? Step{Kind::kLoneIntro} : NeedMore();
  const Byte first = At(s, start);
  if (first == '?') {
    if (const std::optional<Step> answer = PrivateAnswer(s, start, timed_out)) return *answer;
  }
  if (first == '[') {  // the Linux console's F1..F5: `CSI [ A`..`CSI [ E`
    if (start + 1 == n) return timed_out ? Swallow(n) : NeedMore();
    const Byte final = At(s, start + 1);
    if (final >= 'A' && final <= 'E') {
      return Key(static_cast<Named>(static_cast<Byte>(Named::kF1) + (final - 'A')), mods,
                 start + 2);
    }
    return Swallow(IsFinal(final) ? start + 2 : start + 1);
  }
  if (first == 'M') return X10MouseReport(s, start + 1, timed_out, utf8);
  if (first == '<') return SgrMouseReport(s, start, timed_out);
  bool number_only = true;  // one decimal number so far: rxvt's `$` may end it
  bool intermediate = false;
  bool misordered = false;
  for (std::size_t i = start; i < n; ++i) {
    const Byte b = At(s, i);
    if (IsParameter(b)) {
      misordered = misordered || intermediate;
      number_only = number_only && IsDigit(b);
    } else if (b == '$' && number_only && !intermediate && i > start) {
      return CsiKey(s.substr(start, i - start), b, i + 1, mods);
    } else if (IsIntermediate(b)) {
      intermediate = true;
    } else if (IsFinal(b)) {
      if (intermediate || misordered) return Swallow(i + 1);
      return CsiKey(s.substr(start, i - start), b, i + 1, mods);
    } else {
      return Swallow(i);
    }
  }
  return timed_out ? Swallow(n) : NeedMore();
}

// An SS3 sequence from `start`, the byte after `ESC O`, with an optional modifier parameter.
Step Ss3Sequence(std::string_view s, std::size_t start, bool timed_out, Byte mods) {
  const std::size_t n = s.size();
  if (start == n) return timed_out ? Step{Kind::kLoneIntro} : NeedMore();
  for (std::size_t i = start; i < n; ++i) {
    const Byte b = At(s, i);
    if (IsDigit(b) || b == ';') continue;
    if (IsFinal(b)) return Ss3Key(s.substr(start, i - start), b, i + 1, mods);
    return Swallow(i);
  }
  return timed_out ? Swallow(n) : NeedMore();
}

// `intro` is the index of the `[` or `O` after an Escape.
Step Sequence(std::string_view s, std::size_t intro, bool timed_out, Byte mods, bool utf8) {
  return At(s, intro) == '[' ? ControlSequence(s, intro + 1, timed_out, mods, utf8)
                             : Ss3Sequence(s, intro + 1, timed_out, mods);
}

// One UTF-8 character; a broken one is a single '?' for its longest valid beginning.
Step Utf8Char(std::string_view s, bool timed_out) {
  using Kind = console::Utf8Front::Kind;
  const console::Utf8Front front = console::DecodeUtf8Front(s);
  if (front.kind == Kind::kCut) return timed_out ? Char('?', front.length) : NeedMore();
  if (front.kind == Kind::kBroken) return Char('?', front.length);
  return Char(TypedGlyph(console::UnicodeToCp437(front.cp)), front.length);
}

// A key that does not begin with Escape.
Step PlainKey(std::string_view s, bool timed_out, bool utf8) {
  const Byte b = At(s, 0);
  if (b == 0) return Extended(key::kCtrlAt, 1);
  if (b == '\n') return Char(key::kEnter, 1);  // some terminals send LF for Enter
  if (b == 0x7F) return Char(key::kBackspace, 1);
  if (b < 0x80) return Char(b, 1);
  if (utf8) return Utf8Char(s, timed_out);
  return Char(TypedGlyph(console::UnicodeToCp437(b)), 1);
}

// Alt with a letter or digit has its PC scan code; Alt with another printable character is
// that character, since the PC has no code for it; Alt with a control key is no combination.
std::optional<Step> WithAlt(Step step) {
  const Byte c = step.code;
  if (const std::optional<Byte> scan = console::key_forms::AltScan(c))
    return Extended(*scan, step.length);
  if (c >= 0x20 && c != 0x7F) return step;
  return std::nullopt;
}

// A key that begins with Escape: a sequence, an Alt combination, or the Escape key itself.
Step EscapeKey(std::string_view s, bool timed_out, bool utf8) {
  // Made only where it is the answer: a Step is not small.
  const auto escape = [] { return Char(kEsc, 1); };
  if (s.size() == 1) return timed_out ? escape() : NeedMore();
  const Byte next = At(s, 1);
  if (next == '[' || next == 'O') {
    const Step step = Sequence(s, 1, timed_out, 0, utf8);
    if (step.kind != Kind::kLoneIntro) return step;
    // Nothing followed within the timeout: it was Alt with that key.
    return *WithAlt(Char(next, 2));
  }
  if (next == kEsc) {  // screen and tmux put an Escape before a sequence for Alt
    if (s.size() == 2) return timed_out ? escape() : NeedMore();
    const Byte intro = At(s, 2);
    if (intro != '[' && intro != 'O') return escape();
    const Step step = Sequence(s, 2, timed_out, kAlt, utf8);
    // An answer is no key Alt can go with: the Escape was typed on its own just before it.
    return step.kind == Kind::kLoneIntro || step.kind == Kind::kReport ? escape() : step;
  }
  Step plain = PlainKey(s.substr(1), timed_out, utf8);
  if (plain.kind == Kind::kNeedMore) return plain;
  ++plain.length;
  if (const std::optional<Step> alt = WithAlt(plain)) return *alt;
  return escape();
}

}  // namespace

MouseTail TailOfCutMouseReport(std::string_view cut, bool utf8) {
  if (cut.starts_with("\x1b[<")) return {true, false, 0};
  if (!cut.starts_with("\x1b[M")) return {};
  MouseTail tail{false, false, 3};
  for (std::size_t i = 3; i < cut.size() && tail.fields > 0; --tail.fields) {
    const bool two = utf8 && At(cut, i) >= 0xC0;
    tail.continuation = two && i + 1 == cut.size();
    i += two ? 2u : 1u;
  }
  return tail;
}

Step DecodeFront(std::string_view s, bool timed_out, bool utf8) {
  return At(s, 0) == kEsc ? EscapeKey(s, timed_out, utf8) : PlainKey(s, timed_out, utf8);
}

}  // namespace terminal
