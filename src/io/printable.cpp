// Printable names: a character is kept only where the terminal will show it as one, since a
// name is whatever bytes the user, a file or the environment handed over.
#include "io/printable.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

namespace io {

namespace {

// The bytes of one UTF-8 character at the start of `s`, or 0 where none starts there:
// overlong forms, surrogates and code points past U+10FFFF are none.
std::size_t Utf8Length(std::string_view s, char32_t& cp) {
  const auto b = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(0);
  std::size_t n = 0;
  char32_t min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2, cp = lead & 0x1Fu, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3, cp = lead & 0x0Fu, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4, cp = lead & 0x07u, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3Fu);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

void AppendEscape(std::string& out, unsigned char b) {
  static constexpr std::string_view kNamed = "abtnvfr";  // 7..13
  char escape[8];
  if (b >= 7 && b <= 13) {
    std::snprintf(escape, sizeof escape, "\\%c", kNamed[b - 7u]);
  } else if (b < 0x20 || b == 0x7F) {
    std::snprintf(escape, sizeof escape, "\\%03o", b);
  } else {
    std::snprintf(escape, sizeof escape, "\\x%02x", b);
  }
  out += escape;
}

}  // namespace

bool NamesUtf8(std::string_view codeset) {
  for (std::size_t i = 0; i < codeset.size(); ++i) {
    const std::string_view rest = codeset.substr(i);
    if (::strncasecmp(rest.data(), "utf-8", 5) == 0 || ::strncasecmp(rest.data(), "utf8", 4) == 0) {
      return true;
    }
  }
  return false;
}

std::string Printable(std::string_view bytes) {
  const bool utf8 = NamesUtf8(UserCodeset());
  std::string out;
  while (!bytes.empty()) {
    const auto b = static_cast<unsigned char>(bytes.front());
    if (b == '\\') {
      out += "\\\\";
    } else if (b < 0x20 || b == 0x7F || (b >= 0x80 && b <= 0x9F && !utf8)) {
      AppendEscape(out, b);
    } else if (b >= 0x80 && utf8) {
      char32_t cp = 0;
      const std::size_t n = Utf8Length(bytes, cp);
      if (n == 0 || cp < 0xA0) {
        // A C1 control as UTF-8 is escaped whole: each of its bytes.
        for (std::size_t i = 0; i < std::max<std::size_t>(n, 1); ++i) {
          AppendEscape(out, static_cast<unsigned char>(bytes[i]));
        }
        bytes.remove_prefix(std::max<std::size_t>(n, 1));
        continue;
      }
      out += bytes.substr(0, n);
      bytes.remove_prefix(n);
      continue;
    } else {
      out += static_cast<char>(b);
    }
    bytes.remove_prefix(1);
  }
  return out;
}

}  // namespace io
