// Whether the user's locale speaks UTF-8, and so the terminal the program is shown on.
#pragma once

namespace terminal {

// The locale's character set as setlocale(LC_CTYPE, "") would find it is UTF-8; the
// program's own locale is left alone.
bool LocaleIsUtf8();

}  // namespace terminal
