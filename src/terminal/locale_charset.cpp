// The locale's character set: asked of the C library, or read from the locale's name where
// the locale is named but not installed.
#include "terminal/locale_charset.h"

#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace terminal {

namespace {

bool ContainsUtf8(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const std::string_view rest = name.substr(i);
    if (::strncasecmp(rest.data(), "utf-8", 5) == 0 || ::strncasecmp(rest.data(), "utf8", 4) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The program's byte handling stays that of the C locale, so the locale is looked at, not set.
bool LocaleIsUtf8() {
  if (locale_t loc = ::newlocale(LC_CTYPE_MASK, "", locale_t{})) {
    const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, loc), "UTF-8") == 0;
    ::freelocale(loc);
    return utf8;
  }
  // The locale is named but not installed here: its name still tells what the terminal speaks.
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(var);
    if (value != nullptr && *value != '\0') return ContainsUtf8(value);
  }
  return false;
}

}  // namespace terminal
