// The controlling terminal as the console's display: raw mode, signals, frames, keys.
#pragma once

#include <memory>
#include <string>

#include "console/display.h"

namespace terminal {

// Opens /dev/tty, enters raw mode and installs the signal handling. Without a controlling
// terminal, or without the descriptors it needs: null, with a message for the user in `error`
// and the exit status that goes with it in `status` (1 no terminal, 4 no free descriptors).
// mouse: mouse reporting while a page reads the mouse, where the terminal's entry has a mouse
// and DAT2TDT_NO_MOUSE is empty or unset.
std::unique_ptr<console::Display> OpenTerminal(std::string& error, int& status, bool mouse);

}  // namespace terminal
