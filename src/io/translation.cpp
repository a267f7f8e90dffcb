// gettext's catalogue, asked for UTF-8 whatever the locale, so that each message is converted
// to the reader's set where it is written, as the glyphs are.
#include "io/translation.h"

#include <cstdlib>

#ifdef DAT2TDT_NLS
#include <libintl.h>

#include <clocale>
#endif

namespace io {

#ifdef DAT2TDT_NLS
namespace {

constexpr const char* kDomain = "dat2tdt";

}  // namespace
#endif

void StartTranslation() {
#ifdef DAT2TDT_NLS
  // Only LC_MESSAGES: the rest of the program keeps the C locale's rules.
  if (std::setlocale(LC_MESSAGES, "") == nullptr) return;
  const char* dir = std::getenv("TEXTDOMAINDIR");
  ::bindtextdomain(kDomain, dir != nullptr && *dir != '\0' ? dir : DAT2TDT_LOCALEDIR);
  ::bind_textdomain_codeset(kDomain, "UTF-8");
#endif
}

const char* Tr(const char* german) {
#ifdef DAT2TDT_NLS
  return ::dgettext(kDomain, german);
#else
  return german;
#endif
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const char c = pattern[at];
    // The digit after '%' counts from 1; anything else is no place for a value.
    const std::size_t n =
        at + 1 < pattern.size()
            ? static_cast<std::size_t>(static_cast<unsigned char>(pattern[at + 1])) - '1'
            : values.size();
    if (c == '%' && n < values.size()) {
      out += values.begin()[n];
      ++at;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace io
