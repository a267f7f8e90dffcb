// The command line on Windows: the console window, and UTF-8 for scripts.
#include "cli/platform.h"

#include "console/glyphs_cp437.h"
#include "wincon/console_display.h"

namespace cli {

std::unique_ptr<console::Display> OpenDisplay(std::string& error, int& status, bool mouse) {
  return wincon::OpenConsole(error, status, mouse);
}

ScriptText ScriptCharset() {
  // UTF-8 has every glyph; the console shows it as characters (the write loop converts).
  return [](std::string_view cp437) {
    std::string out;
    for (const char c : cp437) out += console::Cp437Utf8(static_cast<Byte>(c));
    return out;
  };
}

void EmergencyRestore() {
  wincon::EmergencyRestore();
}

}  // namespace cli
