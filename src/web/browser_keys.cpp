// The PC keyboard's layers: a key's plain code, then its Shift, Ctrl and Alt forms where the PC
// gives them one; what it does not give, the key without that modifier.
#include "web/browser_keys.h"

#include <array>
#include <optional>

#include "console/glyphs_cp437.h"
#include "console/keys.h"

namespace web {

namespace {

namespace key = console::key;

// A key that the PC gives as an extended code, with its forms under Ctrl and Alt (0: the
// plain form is kept).
struct ExtendedKey {
  std::string_view name;
  Byte plain;
  Byte ctrl;
  Byte alt;
};
constexpr std::array<ExtendedKey, 10> kExtendedKeys = {{
    {"ArrowUp", key::kUp, key::kCtrlUp, key::kAltUp},
    {"ArrowDown", key::kDown, key::kCtrlDown, key::kAltDown},
    {"ArrowLeft", key::kLeft, key::kCtrlLeft, key::kAltLeft},
    {"ArrowRight", key::kRight, key::kCtrlRight, key::kAltRight},
    {"Home", key::kHome, key::kCtrlHome, key::kAltHome},
    {"End", key::kEnd, key::kCtrlEnd, key::kAltEnd},
    {"PageUp", key::kPgUp, key::kCtrlPgUp, key::kAltPgUp},
    {"PageDown", key::kPgDn, key::kCtrlPgDn, key::kAltPgDn},
    {"Insert", key::kIns, key::kCtrlIns, key::kAltIns},
    {"Delete", key::kDel, key::kCtrlDel, key::kAltDel},
}};

std::string Extended(Byte scan) {
  return std::string{static_cast<char>(key::kExtended), static_cast<char>(scan)};
}
std::string Plain(Byte code) {
  return {static_cast<char>(code)};  // one character
}

// F1..F12 ("F" and the number), or nullopt for another name.
std::optional<std::string> FunctionKey(std::string_view name, int modifiers) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return std::nullopt;
  int n = 0;
  for (const char c : name.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 12) return std::nullopt;
  if (n <= 10) {
    if (modifiers & kAlt) return Extended(key::AltF(n));
    if (modifiers & kCtrl) return Extended(key::CtrlF(n));
    if (modifiers & kShift) return Extended(key::ShiftF(n));
    return Extended(key::F(n));
  }
  const bool twelve = n == 12;
  if (modifiers & kAlt) return Extended(twelve ? key::kAltF12 : key::kAltF11);
  if (modifiers & kCtrl) return Extended(twelve ? key::kCtrlF12 : key::kCtrlF11);
  if (modifiers & kShift) return Extended(twelve ? key::kShiftF12 : key::kShiftF11);
  return Extended(twelve ? key::kF12 : key::kF11);
}

// The one code point of `s` (UTF-8), or nullopt when it holds more or less than one.
std::optional<char32_t> OneCodePoint(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t length = 1;
  char32_t cp = lead;
  if (lead >= 0xF0) {
    length = 4;
    cp = lead & 0x07u;
  } else if (lead >= 0xE0) {
    length = 3;
    cp = lead & 0x0Fu;
  } else if (lead >= 0xC0) {
    length = 2;
    cp = lead & 0x1Fu;
  } else if (lead >= 0x80) {
    return std::nullopt;
  }
  if (s.size() != length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0u) != 0x80u) return std::nullopt;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  return cp;
}

// A character key with Ctrl or Alt held, where the PC gives that a code of its own.
std::optional<std::string> ChordOf(char32_t cp, int modifiers) {
  const bool letter = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
  if (modifiers & kAlt) {
    if (letter) return Extended(key::Alt(static_cast<char>(cp)));
    if (cp == '0') return Extended(key::kAltZero);
    if (cp >= '1' && cp <= '9') return Extended(static_cast<Byte>(key::kAltOne + (cp - '1')));
    return std::nullopt;
  }
  if ((modifiers & kCtrl) && letter) {
    return Plain(static_cast<Byte>((cp | 0x20u) - 'a' + 1));
  }
  return std::nullopt;
}

}  // namespace

BrowserKey PcKey(std::string_view name, int modifiers) {
  if (modifiers & kMeta) return {};
  const bool ctrl = (modifiers & kCtrl) != 0;
  if ((ctrl && (name == "c" || name == "C")) || (ctrl && name == "Pause") || name == "Cancel") {
    return {"", true};
  }
  for (const ExtendedKey& k : kExtendedKeys) {
    if (k.name != name) continue;
    if ((modifiers & kAlt) && k.alt != 0) return {Extended(k.alt)};
    if (ctrl && k.ctrl != 0) return {Extended(k.ctrl)};
    return {Extended(k.plain)};
  }
  if (auto f = FunctionKey(name, modifiers)) return {*f};
  if (name == "Enter") return {Plain(key::kEnter)};
  if (name == "Escape") return {Plain(key::kEscape)};
  if (name == "Backspace") return {Plain(key::kBackspace)};
  if (name == "Tab") {
    return {(modifiers & kShift) ? Extended(key::kShiftTab) : Plain(key::kTab)};
  }
  const std::optional<char32_t> cp = OneCodePoint(name);
  if (!cp) return {};  // a modifier alone, a dead key, a key the PC did not have
  if (ctrl || (modifiers & kAlt)) {
    if (auto chord = ChordOf(*cp, modifiers)) return {*chord};
    // AltGr arrives as Ctrl and Alt together and makes characters such as '@' or '{'.
    if (!(ctrl && (modifiers & kAlt))) return {};
  }
  return {Plain(console::UnicodeToCp437(*cp))};
}

}  // namespace web
