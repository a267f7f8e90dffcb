// Console input records as the program's input: key events as PC key codes, the way the
// terminal's decoder gives the same keys, and mouse events as the page counts them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/mouse.h"

namespace wincon {

// Appends the PC codes of one key event to `keys` (an extended key as 0 and its scan code,
// a character as its code page 437 byte, each repeat once more); nothing for a release or a
// modifier alone, but the release of Alt that brings a character typed by its number. Ctrl-C
// sets `ctrl_break` instead.
void AppendPcKey(const KEY_EVENT_RECORD& key, std::string& keys, bool& ctrl_break);

// The mouse events in one record: presses and releases of the buttons that changed against
// `buttons` (updated), or a wheel step; the cell counted from the top-left of `window`.
void AppendMouse(const MOUSE_EVENT_RECORD& mouse, DWORD& buttons, const SMALL_RECT& window,
                 std::int64_t ms, std::vector<console::MouseEvent>& out);

}  // namespace wincon
