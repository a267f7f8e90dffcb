// A browser's key events as PC key codes: the key's name as KeyboardEvent.key gives it, and
// the modifiers held.
#pragma once

#include <string>
#include <string_view>

namespace web {

// The modifiers of a key event, as bits.
enum KeyModifier : int {
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
  kMeta = 8,
};

// What one key event asks of the console.
struct BrowserKey {
  std::string codes;        // PC key codes: a character, or 0 and a scan code; empty for none
  bool ctrl_break = false;  // Ctrl-C or Ctrl-Pause
};

// The PC codes of the key named `key` with `modifiers` held: the arrows, page and editing keys,
// F1..F12 with Shift, Ctrl and Alt as a PC keyboard gives them, Enter, Escape, Backspace and
// Tab, Ctrl with a letter as 1..26, Alt with a letter or digit as 0 and its scan code, and a
// character (one code point) as its code page 437 byte, '?' for one the code page lacks. A
// modifier pressed alone, a Meta combination (the system's own) and an unknown name give none.
BrowserKey PcKey(std::string_view key, int modifiers);

}  // namespace web
