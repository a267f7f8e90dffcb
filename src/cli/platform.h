// What the command line takes from the platform it runs on: the display the list is shown on,
// the character set of text for scripts, and the last-resort put-back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "console/display.h"

namespace cli {

// The display for the list: the controlling terminal (POSIX) or the console window (Windows).
// Null where there is none, with a message for the user in `error` and the exit status that
// goes with it in `status`. mouse: mouse events while a page reads the mouse, unless
// DAT2TDT_NO_MOUSE is set.
std::unique_ptr<console::Display> OpenDisplay(std::string& error, int& status, bool mouse);

// Code page 437 text as a script reads it: in the locale's character set on POSIX ('?' for a
// glyph it lacks), UTF-8 on Windows.
using ScriptText = std::function<std::string(std::string_view cp437)>;
ScriptText ScriptCharset();

// Puts the display back without allocating, where memory has run out.
void EmergencyRestore();

}  // namespace cli
