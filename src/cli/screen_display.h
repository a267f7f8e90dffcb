// Where the screen program is shown: the build links one definition, the controlling terminal
// on a POSIX system, the console window on Windows or the page in a browser.
#pragma once

#include <memory>
#include <string>

#include "console/display.h"

namespace cli {

// The display for the list. Null where there is none, with a message for the user in `error`
// and the exit status that goes with it in `status`. mouse: the list may read the mouse.
std::unique_ptr<console::Display> OpenScreen(std::string& error, int& status, bool mouse);

// Puts the screen back with no memory to spare and from any state: the last thing before an
// end for want of memory.
void RestoreScreenInEmergency();

}  // namespace cli
