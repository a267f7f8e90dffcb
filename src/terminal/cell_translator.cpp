// Cell translation tables, built once per terminal: a page cell becomes a terminal cell in
// two lookups and a mask.
#include "terminal/cell_translator.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "terminal/glyphs_cp437.h"

namespace terminal {

CellTranslator::CellTranslator(const TermCaps& caps, bool monochrome) {
  static_assert(sizeof(GlyphBytes) == 4 && offsetof(GlyphBytes, bytes) == 0);
  for (int a = 0; a < 256; ++a) {
    const Look look = LookOf(static_cast<Byte>(a), caps, monochrome);
    const auto i = static_cast<std::size_t>(a);
    looks_[i] = Bits(look.hidden ? TermCell{} : TermCell{0, look.pen});
    glyph_mask_[i] = look.hidden ? 0 : Bits(TermCell{0xFF, Pen{0, 0, 0}});
  }
  for (int b = 0; b < 256; ++b) {
    const auto ch = static_cast<Byte>(b);
    // Byte 0 shows as a blank; sent as one, it erases like one.
    const Byte glyph = caps.utf8 ? (b == 0 ? Byte{' '} : ch) : static_cast<Byte>(Cp437Ascii(ch));
    glyphs_[static_cast<std::size_t>(b)] = Bits(TermCell{glyph, Pen{0, 0, 0}});
    const std::string_view utf8 = Cp437Utf8(ch);
    GlyphBytes& bytes = glyph_bytes_[static_cast<std::size_t>(b)];
    std::copy(utf8.begin(), utf8.end(), bytes.bytes.begin());
    bytes.size = static_cast<Byte>(utf8.size());
  }
}

}  // namespace terminal
