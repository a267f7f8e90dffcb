// The character set of text for the user on Windows: UTF-8, which has every glyph and which the
// console is written in as characters (WriteConsoleW); without iconv, any other set is taken as
// 7-bit ASCII. The declaration is the terminal's, whose POSIX side asks iconv.
#include "terminal/locale_charset.h"

#include <algorithm>

#include "console/glyphs_cp437.h"
#include "io/printable.h"

namespace terminal {

LocaleCharset::LocaleCharset(std::string_view codeset, StandIn stand_in)
    : codeset_(codeset), utf8_(io::NamesUtf8(codeset)) {
  for (std::size_t b = 0; b < glyphs_.size(); ++b) {
    const auto byte = static_cast<Byte>(b);
    const std::string_view glyph = console::Cp437Utf8(byte);
    const bool ascii = glyph.size() == 1 && glyph[0] >= 0x20 && glyph[0] < 0x7F;
    glyphs_[b] = utf8_ || ascii ? std::string(glyph) : std::string(1, stand_in(byte));
  }
}

std::string LocaleCharset::Convert(std::string_view cp437) const {
  std::string out;
  for (const char c : cp437) out += glyphs_[static_cast<Byte>(c)];
  return out;
}

std::optional<std::string> LocaleCharset::FromUtf8(std::string_view utf8) const {
  const bool ascii =
      std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<Byte>(c) < 0x80; });
  if (utf8_ || ascii) return std::string(utf8);
  return std::nullopt;
}

}  // namespace terminal
