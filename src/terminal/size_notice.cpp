// The too-small notice: German text, wrapped at word boundaries by the terminal's width.
#include "terminal/size_notice.h"

#include <string_view>

#include "terminal/sequences.h"

namespace terminal {

// Builds the whole sentence first, then places it word by word, tracking the column so that a line
// break replaces the space before a word that would not fit.
std::string SizeNotice(int cols, int rows, bool utf8) {
  const std::string times = utf8 ? "\u00d7" : "x";
  const std::string text = std::string("Bitte das Fenster auf mindestens 80 ") + times +
                           " 25 Zeichen " + (utf8 ? "vergr\u00f6\u00dfern" : "vergroessern") +
                           " (jetzt " + std::to_string(cols) + " " + times + " " +
                           std::to_string(rows) + ").";
  std::string out;
  out += seq::kSgrReset;
  out += seq::kHome;
  out += seq::kEraseDisplay;
  int column = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view word(text.data() + start, end - start);
    int width = 0;
    // UTF-8 continuation bytes (10xxxxxx) take no column: "vergrößern" is 12 bytes but counts as
    // 10.
    for (const char c : word) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // The 1 is the pending space: "das" after "Bitte" needs 5 + 1 + 3 = 9 columns, so it breaks at
    // cols 8. A word at column 0 is written whole, however wide.
    if (column > 0 && column + 1 + width > cols) {
      out += seq::kCr;
      out += seq::kLf;
      column = 0;
    } else if (column > 0) {
      out += ' ';
      ++column;
    }
    out += word;
    column += width;
    start = end + 1;
  }
  return out;
}

}  // namespace terminal
