// The character set of the user's locale, and code page 437 text in it: for the screen and for
// everything else the program writes as text.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/types.h"

namespace terminal {

class LocaleCharset {
 public:
  // What stands for a glyph that the character set lacks: a printable ASCII character.
  using StandIn = char (*)(Byte cp437);

  // The set that iconv calls `codeset` ("UTF-8", "ISO-8859-1", ...); a set iconv does not
  // know counts as 7-bit ASCII. A glyph the set lacks becomes stand_in(b), and so does one that
  // would be a control byte there (C0, DEL, or any byte 0x80-0x9F of a set other than UTF-8:
  // C1 in the ISO 8859 sets), since a terminal would act on it.
  LocaleCharset(std::string_view codeset, StandIn stand_in);

  bool Utf8() const { return utf8_; }
  // The bytes of the glyph of code page 437 byte b.
  std::string_view Glyph(Byte b) const { return glyphs_[b]; }
  // The glyphs of the bytes of `cp437`, one after another.
  std::string Convert(std::string_view cp437) const;
  // UTF-8 text in this set; nullopt where the set lacks any of its characters.
  std::optional<std::string> FromUtf8(std::string_view utf8) const;

 private:
  std::string codeset_;
  bool utf8_;
  std::array<std::string, 256> glyphs_;
};

}  // namespace terminal
