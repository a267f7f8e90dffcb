// Cell translation: the terminal cell each page cell becomes on this terminal, and the bytes
// each glyph is sent as.
#pragma once

#include <array>
#include <cstdint>

#include "console/page.h"
#include "terminal/locale_charset.h"
#include "terminal/output/term_cells.h"
#include "terminal/term_caps.h"

namespace terminal {

// The bytes of one glyph as sent (in the locale's character set, or the ASCII stand-in): the
// bytes first and their count last, so that four bytes can be copied at once.
struct GlyphBytes {
  std::array<char, 3> bytes{};
  Byte size = 0;
};

class CellTranslator {
 public:
  // monochrome: attributes drawn the mode 7 way (see LookOf); glyphs sent in `charset`.
  CellTranslator(const TermCaps& caps, bool monochrome, const LocaleCharset& charset);

  // The terminal cell of page cell `c`, as a word (see Bits).
  std::uint32_t Translate(console::Cell c) const {
    return looks_[c.attr] | (glyphs_[c.ch] & glyph_mask_[c.attr]);
  }
  // How glyph `glyph` of a terminal cell is sent. A glyph sent as one ASCII byte is that byte
  // (so a blank is ' ' whatever the page had), any other is its code page 437 byte.
  const GlyphBytes& Bytes(Byte glyph) const { return glyph_bytes_[glyph]; }

 private:
  // Per PC attribute, the terminal cell without its glyph (a blank where the attribute shows
  // nothing), and the mask that lets the glyph through.
  std::array<std::uint32_t, 256> looks_{};
  std::array<std::uint32_t, 256> glyph_mask_{};
  std::array<std::uint32_t, 256> glyphs_{};  // the glyph sent for each character byte, as a word
  std::array<GlyphBytes, 256> glyph_bytes_{};
};

}  // namespace terminal
