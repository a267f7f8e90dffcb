// Keys by their virtual-key code where the PC has a scan code for them, else by the character
// the console made of them; the modifier state decides the form, as the terminal's decoder
// decides it from xterm's modifier parameter.
#include "wincon/console_keys.h"

#include <array>
#include <optional>

#include "console/glyphs_cp437.h"
#include "console/key_forms.h"
#include "console/keys.h"

namespace wincon {

namespace {

namespace forms = console::key_forms;
using forms::Named;

struct VirtualKey {
  WORD vk;
  Named named;
};
constexpr std::array<VirtualKey, 22> kVirtualKeys = {{
    {VK_UP, Named::kUp},      {VK_DOWN, Named::kDown},  {VK_RIGHT, Named::kRight},
    {VK_LEFT, Named::kLeft},  {VK_HOME, Named::kHome},  {VK_END, Named::kEnd},
    {VK_INSERT, Named::kIns}, {VK_DELETE, Named::kDel}, {VK_PRIOR, Named::kPgUp},
    {VK_NEXT, Named::kPgDn},  {VK_F1, Named::kF1},      {VK_F2, Named::kF2},
    {VK_F3, Named::kF3},      {VK_F4, Named::kF4},      {VK_F5, Named::kF5},
    {VK_F6, Named::kF6},      {VK_F7, Named::kF7},      {VK_F8, Named::kF8},
    {VK_F9, Named::kF9},      {VK_F10, Named::kF10},    {VK_F11, Named::kF11},
    {VK_F12, Named::kF12},
}};

std::optional<Named> NamedKey(WORD vk) {
  for (const VirtualKey& k : kVirtualKeys) {
    if (k.vk == vk) return k.named;
  }
  return std::nullopt;
}

Byte Modifiers(DWORD state) {
  Byte mods = 0;
  if ((state & SHIFT_PRESSED) != 0) mods |= forms::kShiftBit;
  if ((state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0) mods |= forms::kAltBit;
  if ((state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0) mods |= forms::kCtrlBit;
  return mods;
}

std::string Extended(Byte scan) {
  return {static_cast<char>(console::key::kExtended), static_cast<char>(scan)};
}

// The code page 437 byte of a typed character; a glyph that would be a control key (a pasted
// arrow glyph) is '?', as on the terminal.
Byte Typed(WCHAR c) {
  if (c == 0x7F) return console::key::kBackspace;  // Ctrl-Backspace
  if (c == '\n') return console::key::kEnter;      // Ctrl-Enter
  if (c < 0x80) return static_cast<Byte>(c);
  const Byte b = console::UnicodeToCp437(c);
  return b < 0x20 || b == 0x7F ? Byte{'?'} : b;
}

// The codes of one press of `key` (down); Ctrl-C sets `ctrl_break` instead.
std::string OnePress(const KEY_EVENT_RECORD& key, bool& ctrl_break) {
  const Byte mods = Modifiers(key.dwControlKeyState);
  const bool alt = (mods & forms::kAltBit) != 0;
  const bool ctrl = (mods & forms::kCtrlBit) != 0;
  const WCHAR c = key.uChar.UnicodeChar;
  if (const std::optional<Named> named = NamedKey(key.wVirtualKeyCode)) {
    return Extended(forms::ScanCode(*named, mods));
  }
  if (key.wVirtualKeyCode == VK_TAB && (mods & forms::kShiftBit) != 0) {
    return Extended(forms::ScanCode(Named::kBackTab, mods));
  }
  if (key.wVirtualKeyCode == VK_SPACE && ctrl && !alt) return Extended(console::key::kCtrlAt);
  if (c == console::key::kCtrlC && !alt) {
    ctrl_break = true;
    return {};
  }
  // A modifier alone or a key without a character; half of a character beyond the PC's.
  if (c == 0) return {};
  if (c >= 0xD800 && c <= 0xDFFF) return "?";
  // Alt with a letter or digit has its scan code, with another printable character it is that
  // character, and with a control key it is no combination. Ctrl with Alt is AltGr, which types
  // the character it shows.
  if (alt && !ctrl) {
    if (const std::optional<Byte> scan = forms::AltScan(Typed(c))) return Extended(*scan);
    if (c < 0x20) return {};
  }
  return {static_cast<char>(Typed(c))};
}

}  // namespace

void AppendPcKey(const KEY_EVENT_RECORD& key, std::string& keys, bool& ctrl_break) {
  // A character typed as Alt and its number on the keypad comes with Alt's release.
  if (!key.bKeyDown && key.wVirtualKeyCode == VK_MENU && key.uChar.UnicodeChar != 0) {
    keys += static_cast<char>(Typed(key.uChar.UnicodeChar));
    return;
  }
  if (!key.bKeyDown) return;
  const std::string press = OnePress(key, ctrl_break);
  const int repeats = key.wRepeatCount > 0 ? key.wRepeatCount : 1;
  for (int i = 0; i < repeats; ++i) keys += press;
}

void AppendMouse(const MOUSE_EVENT_RECORD& mouse, DWORD& buttons, const SMALL_RECT& window,
                 std::int64_t ms, std::vector<console::MouseEvent>& out) {
  using console::MouseAction;
  const int x = mouse.dwMousePosition.X - window.Left + 1;
  const int y = mouse.dwMousePosition.Y - window.Top + 1;
  if ((mouse.dwEventFlags & MOUSE_WHEELED) != 0) {
    const auto delta = static_cast<SHORT>(HIWORD(mouse.dwButtonState));
    if (delta != 0) {
      out.push_back({delta > 0 ? MouseAction::kWheelUp : MouseAction::kWheelDown, x, y, ms});
    }
    return;
  }
  if ((mouse.dwEventFlags & MOUSE_HWHEELED) != 0) return;
  struct Button {
    DWORD bit;
    MouseAction press, release;
  };
  static constexpr Button kButtons[] = {
      {FROM_LEFT_1ST_BUTTON_PRESSED, MouseAction::kLeftPress, MouseAction::kLeftRelease},
      {FROM_LEFT_2ND_BUTTON_PRESSED, MouseAction::kMiddlePress, MouseAction::kMiddleRelease},
      {RIGHTMOST_BUTTON_PRESSED, MouseAction::kRightPress, MouseAction::kRightRelease},
  };
  const DWORD now = mouse.dwButtonState & 0xFFFF;
  for (const Button& b : kButtons) {
    const bool was = (buttons & b.bit) != 0;
    const bool is = (now & b.bit) != 0;
    if (was != is) out.push_back({is ? b.press : b.release, x, y, ms});
  }
  buttons = now;
}

}  // namespace wincon
