// The screen program on the controlling terminal.
#include "cli/screen_display.h"
#include "terminal/tty/controlling_terminal.h"
#include "terminal/tty/tty_modes.h"

namespace cli {

std::unique_ptr<console::Display> OpenScreen(std::string& error, int& status, bool mouse) {
  return terminal::OpenTerminal(error, status, mouse);
}

void RestoreScreenInEmergency() {
  terminal::EmergencyRestore();
}

}  // namespace cli
