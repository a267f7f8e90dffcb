// Messages in the reader's language: the German of the source, or a catalogue's translation.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace io {

// Chooses the catalogue once, before the first message: the one the usual locale variables
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) ask for, from the directory TEXTDOMAINDIR names or
// else the installed one. The program's own character set stays the "C" locale's. A build
// without gettext (DAT2TDT_NLS unset) speaks German alone and this does nothing.
void StartTranslation();

// `german` in the reader's language, as UTF-8: the catalogue's text where it has one, else
// `german` itself.
const char* Tr(const char* german);

// `pattern` with %1, %2, ... replaced by `values` in order (a translation may move them).
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace io

// Marks a German text for the catalogue where it is defined; Tr translates it where it is used.
#define N_(text) text
