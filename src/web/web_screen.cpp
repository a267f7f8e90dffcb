// The screen program in the browser page.
#include "cli/screen_display.h"
#include "web/page_display.h"

namespace cli {

std::unique_ptr<console::Display> OpenScreen(std::string& /*error*/, int& /*status*/, bool mouse) {
  return web::OpenPage(mouse);
}

// The page's script shows the end; there is nothing of a terminal to put back.
void RestoreScreenInEmergency() {}

}  // namespace cli
