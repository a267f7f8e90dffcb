// The too-small notice's words, and the wrap that fits them to a window.
#include "console/fit_notice.h"

#include "io/translation.h"

namespace console {

// Words the request for a larger window and, separately, breaks a text into lines by counting
// characters, not bytes. The two functions share no state. The needed size is passed to the
// template first, the reverse of the parameter order, because %1 and %2 are the minimum.
std::string FitNoticeText(int now_cols, int now_rows, int needed_cols, int needed_rows,
                          bool plain) {
  // The plain form for a character set without the sign and the umlaut.
  return io::Fill(
      plain ? io::Tr("Bitte das Fenster auf mindestens %1 x %2 Zeichen vergroessern (jetzt "
                     "%3 x %4).")
            : io::Tr("Bitte das Fenster auf mindestens %1 × %2 Zeichen vergrößern (jetzt "
                     "%3 × %4)."),
      {std::to_string(needed_cols), std::to_string(needed_rows), std::to_string(now_cols),
       std::to_string(now_rows)});
}

std::vector<std::string> WrapWords(std::string_view text, int width, bool utf8) {
  // Starting with one line keeps lines.back() valid and makes an empty text give one empty line.
  std::vector<std::string> lines(1);
  int column = 0;
  const auto starts_char = [utf8](char c) {
    // UTF-8 continuation bytes are 10xxxxxx, so × (C3 97) counts as one column.
    return !utf8 || (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  };
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    int length = 0;
    for (const char c : word) length += starts_char(c) ? 1 : 0;
    // The 1 is the joining space: at width 10 and column 4, a word of 5 fits exactly and one of 6
    // moves down.
    if (column > 0 && column + 1 + length > width) {
      lines.emplace_back();
      column = 0;
    } else if (column > 0) {
      lines.back() += ' ';
      ++column;
    }
    for (const char c : word) {
      // Breaking only before a character's first byte keeps its bytes together; at width 5, seven
      // letters become 5 and 2.
      if (starts_char(c) && column == width) {
        lines.emplace_back();
        column = 0;
      }
      lines.back() += c;
      column += starts_char(c) ? 1 : 0;
    }
    start = end + 1;
  }
  return lines;
}

}  // namespace console
