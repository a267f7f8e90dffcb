// The glyph table is made once with iconv, one glyph at a time, so a glyph the set lacks costs
// one stand-in and never the rest of the text. UTF-8 needs no conversion.
#include "terminal/locale_charset.h"

#include <iconv.h>

#include <algorithm>
#include <cstdint>

#include "console/glyphs_cp437.h"
#include "io/printable.h"

namespace terminal {

namespace {

constexpr const char* kAscii = "ANSI_X3.4-1968";
// iconv_open answers (iconv_t)-1 when it has no converter; the address is compared as a number
// so that no pointer is made from one.
bool Opened(iconv_t cd) {
  return reinterpret_cast<std::intptr_t>(cd) != -1;
}

// A terminal acts on these instead of showing them (0x80-0x9F: C1 in the ISO 8859 sets).
bool IsControl(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F || (b >= 0x80 && b <= 0x9F);
}

// A converter from UTF-8 into `codeset` that lives as long as it is needed.
class Converter {
 public:
  explicit Converter(const std::string& codeset) : cd_(::iconv_open(codeset.c_str(), "UTF-8")) {}
  ~Converter() {
    if (Opened(cd_)) ::iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Ok() const { return Opened(cd_); }

  // `utf8` in the set; nullopt when the set lacks some of it.
  std::optional<std::string> Encode(std::string_view utf8) const {
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state each time
    std::string out(utf8.size() * 4 + 16, '\0');
    char* in_at = const_cast<char*>(utf8.data());
    std::size_t in_left = utf8.size();
    char* out_at = out.data();
    std::size_t out_left = out.size();
    if (::iconv(cd_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
        ::iconv(cd_, nullptr, nullptr, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
      return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(out_at - out.data()));
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

LocaleCharset::LocaleCharset(std::string_view codeset, StandIn stand_in)
    : codeset_(codeset), utf8_(io::NamesUtf8(codeset)) {
  if (utf8_) {
    for (std::size_t b = 0; b < glyphs_.size(); ++b)
      glyphs_[b] = console::Cp437Utf8(static_cast<Byte>(b));
    return;
  }
  Converter converter(codeset_);
  if (!converter.Ok()) codeset_ = kAscii;
  const Converter ascii(kAscii);
  const Converter& use = converter.Ok() ? converter : ascii;
  for (std::size_t b = 0; b < glyphs_.size(); ++b) {
    const auto byte = static_cast<Byte>(b);
    std::optional<std::string> glyph =
        use.Ok() ? use.Encode(console::Cp437Utf8(byte)) : std::nullopt;
    const bool shown =
        glyph && !glyph->empty() && std::none_of(glyph->begin(), glyph->end(), IsControl);
    glyphs_[b] = shown ? std::move(*glyph) : std::string(1, stand_in(byte));
  }
}

std::string LocaleCharset::Convert(std::string_view cp437) const {
  std::string out;
  for (const char c : cp437) out += glyphs_[static_cast<Byte>(c)];
  return out;
}

std::optional<std::string> LocaleCharset::FromUtf8(std::string_view utf8) const {
  if (utf8_) return std::string(utf8);
  const Converter converter(codeset_);
  if (!converter.Ok()) return std::nullopt;
  std::optional<std::string> out = converter.Encode(utf8);
  const auto c1 = [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 && b <= 0x9F;
  };
  if (!out || std::any_of(out->begin(), out->end(), c1)) return std::nullopt;
  return out;
}

}  // namespace terminal
