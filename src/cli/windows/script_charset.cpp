// Text for scripts on Windows: UTF-8, which has every glyph; the write loop shows it on the
// console as characters.
#include "cli/script_charset.h"

#include "console/glyphs_cp437.h"

namespace cli {

ScriptText ScriptCharset() {
  return [](std::string_view cp437) {
    std::string out;
    for (const char c : cp437) out += console::Cp437Utf8(static_cast<Byte>(c));
    return out;
  };
}

}  // namespace cli
