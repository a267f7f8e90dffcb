// The controlling terminal as the console's display: raw mode, signals, frames, keys.
#pragma once

#include <memory>
#include <string>

#include "console/display.h"

namespace terminal {

// Opens /dev/tty, enters raw mode and installs the signal handling. Without a controlling
// terminal: null, with a message for the user in `error`.
std::unique_ptr<console::Display> OpenTerminal(std::string& error);

}  // namespace terminal
