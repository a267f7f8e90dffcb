// Text for scripts in the locale's character set.
#include "cli/script_charset.h"

#include <memory>

#include "io/printable.h"
#include "terminal/locale_charset.h"

namespace cli {

ScriptText ScriptCharset() {
  // A script reads whatever it cannot type as '?', the same in the list and in a name it gives.
  auto charset = std::make_shared<const terminal::LocaleCharset>(console::UserCodeset(),
                                                                 [](Byte) { return '?'; });
  return [charset](std::string_view cp437) { return charset->Convert(cp437); };
}

}  // namespace cli
