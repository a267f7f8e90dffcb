// The controlling terminal as the console's backend: raw mode, signals, presenting, keys.
#pragma once

#include <memory>
#include <string>

#include "console/backend.h"

namespace console {

// Opens /dev/tty, enters raw mode and installs the signal handling. Without a controlling
// terminal: null, with a message for the user in `error`.
std::unique_ptr<Backend> OpenTerminal(std::string& error);

}  // namespace console
