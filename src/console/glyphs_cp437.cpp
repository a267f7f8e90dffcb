// Code page 437 glyph tables: Unicode, UTF-8, a 7-bit stand-in, and the way back.
#include "console/glyphs_cp437.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace console {

namespace {

// The glyph a PC shows for every byte: 0x00 is a blank, the control bytes and 0x7F have their
// symbols, 0xFF is the no-break space.
constexpr std::array<char32_t, 256> kUnicode = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    U'X',      U'Y',      U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',
    U'`',      U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',
    U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// What a 7-bit terminal shows instead: the base letter of an accented one, box lines as
// '|', '-' and '+', shades and blocks as '#', and a near shape for the symbols.
constexpr std::array<char, 32> kAsciiLow = {
    ' ', 'o', 'o', '*', '*', '*', '*', '*', '#', 'o', '#', '*', '*', '*', '*', '*',
    '>', '<', '|', '!', 'P', 'S', '-', '|', '^', 'v', '>', '<', '+', '-', '^', 'v',
};
constexpr std::array<char, 128> kAsciiHigh = {
    'C', 'u', 'e', 'a', 'a', 'a', 'a', 'c', 'e', 'e', 'e', 'i', 'i', 'i', 'A', 'A',  // 80
    'E', 'a', 'A', 'o', 'o', 'o', 'u', 'u', 'y', 'O', 'U', 'c', 'L', 'Y', 'P', 'f',  // 90
    'a', 'i', 'o', 'u', 'n', 'N', 'a', 'o', '?', '-', '-', '/', '/', '!', '<', '>',  // A0
    '#', '#', '#', '|', '+', '+', '+', '+', '+', '+', '|', '+', '+', '+', '+', '+',  // B0
    '+', '+', '+', '+', '-', '+', '+', '+', '+', '+', '+', '+', '+', '-', '+', '+',  // C0
    '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '#', '#', '#', '#', '#',  // D0
    'a', 's', 'G', 'p', 'S', 's', 'u', 't', 'F', 'O', 'O', 'd', '8', 'o', 'e', 'n',  // E0
    '=', '+', '>', '<', '|', '|', '/', '~', 'o', '.', '.', 'v', 'n', '2', '#', ' ',  // F0
};

struct Utf8 {
  std::array<char, 4> bytes{};
  std::size_t size = 0;
};

constexpr Utf8 Encode(char32_t cp) {
  Utf8 u;
  const auto put = [&u](unsigned v) { u.bytes[u.size++] = static_cast<char>(v); };
  if (cp < 0x80) {
    put(static_cast<unsigned>(cp));
  } else if (cp < 0x800) {
    put(0xC0 | static_cast<unsigned>(cp >> 6));
    put(0x80 | static_cast<unsigned>(cp & 0x3F));
  } else {
    // Every glyph of the code page lies in the Basic Multilingual Plane.
    put(0xE0 | static_cast<unsigned>(cp >> 12));
    put(0x80 | static_cast<unsigned>((cp >> 6) & 0x3F));
    put(0x80 | static_cast<unsigned>(cp & 0x3F));
  }
  return u;
}

constexpr std::array<Utf8, 256> kUtf8 = [] {
  std::array<Utf8, 256> t{};
  for (std::size_t b = 0; b < t.size(); ++b) t[b] = Encode(kUnicode[b]);
  return t;
}();

struct Back {
  char32_t cp;
  Byte b;
};

// The glyphs of the control bytes, 0x7F and the upper half, and two look-alikes, sorted by code
// point for the way back.
// Code points below 0x80 map to themselves, so ASCII and control input stay what they are.
constexpr std::size_t kSymbols = 31 + 1 + 128 + 2;
constexpr std::array<Back, kSymbols> kBack = [] {
  std::array<Back, kSymbols> t{};
  std::size_t n = 0;
  for (int b = 1; b < 32; ++b)
    t[n++] = {kUnicode[static_cast<std::size_t>(b)], static_cast<Byte>(b)};
  t[n++] = {kUnicode[0x7F], 0x7F};
  for (int b = 0x80; b < 0x100; ++b) {
    t[n++] = {kUnicode[static_cast<std::size_t>(b)], static_cast<Byte>(b)};
  }
  // Look-alikes that text from elsewhere uses for the same letters.
  t[n++] = {U'\u03B2', 0xE1};  // beta, drawn as sharp s
  t[n++] = {U'\u03BC', 0xE6};  // mu, drawn as micro sign
  std::sort(t.begin(), t.end(), [](const Back& l, const Back& r) { return l.cp < r.cp; });
  return t;
}();

}  // namespace

char32_t Cp437ToUnicode(Byte b) {
  return kUnicode[b];
}

std::string_view Cp437Utf8(Byte b) {
  return {kUtf8[b].bytes.data(), kUtf8[b].size};
}

char Cp437Ascii(Byte b) {
  if (b < 0x20) return kAsciiLow[b];
  if (b == 0x7F) return '^';
  if (b >= 0x80) return kAsciiHigh[b - 0x80u];
  return static_cast<char>(b);
}

Byte UnicodeToCp437(char32_t cp) {
  if (cp < 0x80) return static_cast<Byte>(cp);
  const auto it = std::lower_bound(kBack.begin(), kBack.end(), cp,
                                   [](const Back& e, char32_t v) { return e.cp < v; });
  return it != kBack.end() && it->cp == cp ? it->b : Byte{'?'};
}

}  // namespace console
