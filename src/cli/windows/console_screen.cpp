// The screen program in the Windows console window.
#include "cli/screen_display.h"
#include "wincon/console_display.h"

namespace cli {

std::unique_ptr<console::Display> OpenScreen(std::string& error, int& status, bool mouse) {
  return wincon::OpenConsole(error, status, mouse);
}

void RestoreScreenInEmergency() {
  wincon::EmergencyRestore();
}

}  // namespace cli
