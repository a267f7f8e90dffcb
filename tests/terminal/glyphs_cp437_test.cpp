// Code page 437 glyphs: the PC's symbols, UTF-8 a terminal decodes, the ASCII stand-ins, the way
// back.
#include "console/glyphs_cp437.h"

#include <gtest/gtest.h>

#include "support/vterm_screen.h"

namespace terminal {
namespace {

TEST(Cp437, GlyphsOfTheCodePage) {
  struct Case {
    Byte b;
    char32_t cp;
  };
  const Case cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x0F, U'\u263C'}, {0x10, U'\u25BA'}, {0x1F, U'\u25BC'},
      {'A', U'A'},       {0x7F, U'\u2302'}, {0x81, U'\u00FC'}, {0x9E, U'\u20A7'}, {0xB3, U'\u2502'},
      {0xC9, U'\u2554'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(console::Cp437ToUnicode(c.b), c.cp) << "byte " << int{c.b};
  }
}

// libvterm decodes the UTF-8 of every byte to its glyph, one cell wide.
TEST(Cp437, Utf8DecodesToTheGlyph) {
  testsupport::VtermScreen vt(1, 80);
  for (int b = 0; b < 256; ++b) {
    vt.Feed("\r");
    vt.Feed(console::Cp437Utf8(static_cast<Byte>(b)));
    ASSERT_EQ(vt.CursorCol(), 1) << "byte " << b;
    EXPECT_EQ(vt.At(0, 0).ch, console::Cp437ToUnicode(static_cast<Byte>(b))) << "byte " << b;
  }
}

// Every glyph leads back to its byte; 0x00 shares the blank with 0x20.
TEST(Cp437, UnicodeLeadsBack) {
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(console::UnicodeToCp437(console::Cp437ToUnicode(static_cast<Byte>(b))), b)
        << "byte " << b;
  }
  struct Case {
    char32_t cp;
    Byte b;
  };
  const Case cases[] = {
      {U' ', 0x20},     {U'\r', 0x0D},    {U'\u03B2', 0xE1},    {U'\u03BC', 0xE6},
      {U'\u20AC', '?'}, {U'\u4E00', '?'}, {U'\U0001F600', '?'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(console::UnicodeToCp437(c.cp), c.b)
        << "U+" << std::hex << static_cast<unsigned>(c.cp);
  }
}

TEST(Cp437, AsciiStandInsArePrintable) {
  for (int b = 0; b < 256; ++b) {
    const char a = console::Cp437Ascii(static_cast<Byte>(b));
    EXPECT_TRUE(a >= 0x20 && a <= 0x7E) << "byte " << b;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(a, static_cast<char>(b));
    }
  }
  struct Case {
    Byte b;
    char a;
  };
  const Case cases[] = {
      {0xB3, '|'}, {0xBA, '|'}, {0xC4, '-'}, {0xCD, '-'}, {0xDA, '+'}, {0xC5, '+'},
      {0xBC, '+'}, {0xB0, '#'}, {0xB2, '#'}, {0xDB, '#'}, {0x84, 'a'}, {0x99, 'O'},
      {0x81, 'u'}, {0x80, 'C'}, {0xA5, 'N'}, {0x00, ' '}, {0xFF, ' '},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(console::Cp437Ascii(c.b), c.a) << "byte " << int{c.b};
  }
}

}  // namespace
}  // namespace terminal
