// Cell translation tables, built once per terminal: a page cell becomes a terminal cell in
// two lookups and a mask.
#include "terminal/output/cell_translator.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "console/glyphs_cp437.h"

namespace terminal {

CellTranslator::CellTranslator(const TermCaps& caps, bool monochrome,
                               const LocaleCharset& charset) {
  static_assert(sizeof(GlyphBytes) == 4 && offsetof(GlyphBytes, bytes) == 0);
  for (int a = 0; a < 256; ++a) {
    const Look look = LookOf(static_cast<Byte>(a), caps, monochrome);
    const auto i = static_cast<std::size_t>(a);
    looks_[i] = Bits(look.hidden ? TermCell{} : TermCell{0, look.pen});
    glyph_mask_[i] = look.hidden ? 0 : Bits(TermCell{0xFF, Pen{0, 0, 0}});
  }
  for (int b = 0; b < 256; ++b) {
    const auto ch = static_cast<Byte>(b);
    std::string_view sent = charset.Glyph(ch);
    const char stand_in = console::Cp437Ascii(ch);
    if (sent.size() > GlyphBytes{}.bytes.size()) sent = std::string_view(&stand_in, 1);
    // Glyphs sent as the same ASCII byte are the same cell: byte 0 is a blank, and erases like
    // one; two glyphs with one stand-in need not be sent again.
    const bool ascii = sent.size() == 1 && static_cast<unsigned char>(sent[0]) < 0x80;
    const Byte glyph = ascii ? static_cast<Byte>(sent[0]) : ch;
    glyphs_[static_cast<std::size_t>(b)] = Bits(TermCell{glyph, Pen{0, 0, 0}});
    GlyphBytes& bytes = glyph_bytes_[glyph];
    std::copy(sent.begin(), sent.end(), bytes.bytes.begin());
    bytes.size = static_cast<Byte>(sent.size());
  }
}

}  // namespace terminal
