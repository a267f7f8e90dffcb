// The glyph table is made once with iconv, one glyph at a time, so a glyph the set lacks
// costs one stand-in and never the rest of the text.
#include "cli/locale_charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <strings.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>

#include "terminal/glyphs_cp437.h"

namespace cli {

namespace {

constexpr const char* kAscii = "ANSI_X3.4-1968";

bool NamesUtf8(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const std::string_view rest = name.substr(i);
    if (::strncasecmp(rest.data(), "utf-8", 5) == 0 || ::strncasecmp(rest.data(), "utf8", 4) == 0) {
      return true;
    }
  }
  return false;
}

// A terminal acts on these instead of showing them.
bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
}

// iconv_open's failure is (iconv_t)-1; compared as a number, so no pointer is made from one.
bool Opened(iconv_t cd) {
  return reinterpret_cast<std::intptr_t>(cd) != -1;
}

// `utf8` in the set of `cd`; empty when the set lacks it.
std::string Encode(iconv_t cd, std::string_view utf8) {
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state for every glyph
  char out[16];
  char* in_at = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* out_at = out;
  std::size_t out_left = sizeof out;
  if (::iconv(cd, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
      ::iconv(cd, nullptr, nullptr, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
    return {};
  }
  return {out, static_cast<std::size_t>(out_at - out)};
}

}  // namespace

LocaleCharset::LocaleCharset(std::string_view codeset, StandIn stand_in) {
  iconv_t cd = ::iconv_open(std::string(codeset).c_str(), "UTF-8");
  if (!Opened(cd)) cd = ::iconv_open(kAscii, "UTF-8");
  const bool opened = Opened(cd);
  for (std::size_t b = 0; b < glyphs_.size(); ++b) {
    const auto byte = static_cast<Byte>(b);
    std::string glyph = opened ? Encode(cd, terminal::Cp437Utf8(byte)) : std::string();
    const bool shown =
        !glyph.empty() && !(glyph.size() == 1 && IsControl(static_cast<unsigned char>(glyph[0])));
    glyphs_[b] = shown ? std::move(glyph) : std::string(1, stand_in(byte));
  }
  if (opened) ::iconv_close(cd);
}

std::string LocaleCharset::UserCodeset() {
  if (locale_t loc = ::newlocale(LC_CTYPE_MASK, "", locale_t{})) {
    std::string codeset = ::nl_langinfo_l(CODESET, loc);
    ::freelocale(loc);
    return codeset;
  }
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(var);
    if (value != nullptr && *value != '\0') return NamesUtf8(value) ? "UTF-8" : kAscii;
  }
  return kAscii;
}

std::string LocaleCharset::Convert(std::string_view cp437) const {
  std::string out;
  for (const char c : cp437) out += glyphs_[static_cast<Byte>(c)];
  return out;
}

}  // namespace cli
