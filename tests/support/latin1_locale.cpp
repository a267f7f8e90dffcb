// localedef from the system's sources (the locales package): de_DE's definitions in the
// ISO-8859-1 character map.
#include "support/latin1_locale.h"

#include <locale.h>

#include <cstdlib>
#include <stdexcept>

namespace testsupport {

namespace {

bool SystemHas(const char* name) {
  locale_t loc = ::newlocale(LC_CTYPE_MASK, name, locale_t{});
  if (loc == locale_t{}) return false;
  ::freelocale(loc);
  return true;
}

}  // namespace

Latin1Locale::Latin1Locale() {
  if (SystemHas(kName)) return;
  locpath_ = dir_.path().string();
  const std::string command =
      "localedef -c -i de_DE -f ISO-8859-1 '" + locpath_ + "/" + kName + "' >/dev/null 2>&1";
  // localedef reports warnings with status 1 and still writes the locale; -c asks it to.
  const int status = std::system(command.c_str());
  if (status == -1 || !std::filesystem::exists(dir_.path() / kName / "LC_CTYPE")) {
    throw std::runtime_error("localedef could not make " + std::string(kName));
  }
}

std::vector<std::string> Latin1Locale::Environment() const {
  std::vector<std::string> env = {std::string("LC_ALL=") + kName};
  if (!locpath_.empty()) env.push_back("LOCPATH=" + locpath_);
  return env;
}

}  // namespace testsupport
