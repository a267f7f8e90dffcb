// What a message may show of a name: the user's character set, and every byte a terminal would
// act on written as an escape.
#pragma once

#include <string>
#include <string_view>

namespace io {

// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG) as nl_langinfo names it,
// without changing the program's own locale. A locale that is named but not installed:
// "UTF-8" where its name says so, else "ANSI_X3.4-1968" (ASCII). On Windows: "UTF-8".
std::string UserCodeset();

// `codeset` is UTF-8 by its name ("UTF-8", "utf8", in any case).
bool NamesUtf8(std::string_view codeset);

// `bytes` (an argument, a file name, TERM) as one line of a message may show it in the user's
// character set: a backslash as \\, TAB, LF, CR and the other C escapes as \t, \n, \r, ...,
// any other C0 byte and DEL in octal (\033, \177), and in hexadecimal (\x9b) every byte of
// 0x80-0x9F that is no part of a character of the set, the UTF-8 form of a C1 control and a
// byte that is no UTF-8 in a UTF-8 locale. Everything else stays as it is.
std::string Printable(std::string_view bytes);

}  // namespace io
