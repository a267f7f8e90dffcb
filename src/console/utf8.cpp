// The lead byte gives the length and the range of the second byte, which is what shuts out
// overlong forms, surrogates and code points past U+10FFFF.
#include "console/utf8.h"

#include "console/types.h"

namespace console {

Utf8Front DecodeUtf8Front(std::string_view s) {
  using Kind = Utf8Front::Kind;
  const auto lead = static_cast<Byte>(s[0]);
  if (lead < 0x80) return {Kind::kCharacter, lead, 1};
  std::size_t length;
  char32_t cp;
  Byte low = 0x80;
  Byte high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return {Kind::kBroken, 0, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == s.size()) return {Kind::kCut, 0, i};
    const auto b = static_cast<Byte>(s[i]);
    if (b < low || b > high) return {Kind::kBroken, 0, i};
    cp = (cp << 6) | (b & 0x3Fu);
    low = 0x80;
    high = 0xBF;
  }
  return {Kind::kCharacter, cp, length};
}

}  // namespace console
