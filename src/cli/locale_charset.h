// Code page 437 text in the character set of the user's locale.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/types.h"

namespace cli {

// What stands for a glyph that the character set lacks: a printable ASCII character.
using StandIn = char (*)(Byte cp437);

// The glyph of every code page 437 byte (the PC glyphs of the control bytes included) in one
// character set, converted by iconv.
class LocaleCharset {
 public:
  // The set that iconv calls `codeset` ("UTF-8", "ISO-8859-1", ...); a set iconv does not
  // know counts as 7-bit ASCII. A glyph the set lacks becomes stand_in(b), and so does one
  // that would be a control byte there (C0, DEL, or C1 0x80-0x9F of an 8-bit set), since a
  // terminal would act on it.
  LocaleCharset(std::string_view codeset, StandIn stand_in);

  // The character set of the user's locale (LC_ALL, LC_CTYPE, LANG) as nl_langinfo names it,
  // without changing the program's own locale. A locale that is named but not installed:
  // "UTF-8" when its name says so, else "ANSI_X3.4-1968" (ASCII), as for the screen.
  static std::string UserCodeset();

  // The glyphs of the bytes of `cp437`, one after another.
  std::string Convert(std::string_view cp437) const;

 private:
  std::array<std::string, 256> glyphs_;
};

}  // namespace cli
