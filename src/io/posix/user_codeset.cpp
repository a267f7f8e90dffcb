// The locale's character set, asked of the C library without changing the program's locale.
#include <langinfo.h>

#include <clocale>
#include <cstdlib>

#include "io/printable.h"

namespace io {

std::string UserCodeset() {
  constexpr const char* kAscii = "ANSI_X3.4-1968";
  if (locale_t loc = ::newlocale(LC_CTYPE_MASK, "", locale_t{})) {
    std::string codeset = ::nl_langinfo_l(CODESET, loc);
    ::freelocale(loc);
    return codeset;
  }
  // The locale is named but not installed here: its name still tells what the terminal speaks.
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(var);
    if (value != nullptr && *value != '\0') return NamesUtf8(value) ? "UTF-8" : kAscii;
  }
  return kAscii;
}

}  // namespace io
