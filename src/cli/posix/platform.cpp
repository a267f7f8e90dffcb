// The command line on POSIX: the controlling terminal and the locale's character set.
#include "cli/platform.h"

#include "terminal/locale_charset.h"
#include "terminal/tty/controlling_terminal.h"
#include "terminal/tty/tty_modes.h"

namespace cli {

std::unique_ptr<console::Display> OpenDisplay(std::string& error, int& status, bool mouse) {
  return terminal::OpenTerminal(error, status, mouse);
}

ScriptText ScriptCharset() {
  // A script reads whatever it cannot type as '?', the same in the list and in a name it gives.
  auto charset = std::make_shared<const terminal::LocaleCharset>(
      terminal::LocaleCharset::UserCodeset(), [](Byte) { return '?'; });
  return [charset](std::string_view cp437) { return charset->Convert(cp437); };
}

void EmergencyRestore() {
  terminal::EmergencyRestore();
}

}  // namespace cli
