// The too-small notice: German text, wrapped at word boundaries by the terminal's width, each
// line placed with CUP, and the terminal erased without touching a multiplexer's scrollback.
#include "terminal/output/size_notice.h"

#include <string_view>
#include <vector>

#include "io/translation.h"
#include "terminal/output/pens.h"
#include "terminal/output/sequences.h"

namespace terminal {

namespace {

std::string Text(TermSize now, TermSize needed, bool plain) {
  // The plain form for a character set without the sign and the umlaut.
  return io::Fill(
      plain ? io::Tr("Bitte das Fenster auf mindestens %1 x %2 Zeichen vergroessern (jetzt "
                     "%3 x %4).")
            : io::Tr("Bitte das Fenster auf mindestens %1 × %2 Zeichen vergrößern (jetzt "
                     "%3 × %4)."),
      {std::to_string(needed.cols), std::to_string(needed.rows), std::to_string(now.cols),
       std::to_string(now.rows)});
}

// Lines of at most `width` characters, broken between words, a word longer than a line
// broken inside. `utf8`: a character is a lead byte and its continuation bytes.
std::vector<std::string> Wrap(std::string_view text, int width, bool utf8) {
  std::vector<std::string> lines(1);
  int column = 0;
  const auto starts_char = [utf8](char c) {
    return !utf8 || (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  };
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    int length = 0;
    for (const char c : word) length += starts_char(c) ? 1 : 0;
    if (column > 0 && column + 1 + length > width) {
      lines.emplace_back();
      column = 0;
    } else if (column > 0) {
      lines.back() += ' ';
      ++column;
    }
    for (const char c : word) {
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

}  // namespace

void EraseNotice(const TermCaps& caps, TermSize now, std::string& out) {
  AppendPenReset(caps, out);
  seq::AppendCursorTo(out, 0, 0);
  out += caps.el;
  if ((now.rows <= 0 || now.rows > 1) && !caps.ed.empty()) {
    seq::AppendCursorTo(out, 1, 0);
    out += caps.ed;
  }
}

Notice SizeNotice(TermSize now, TermSize needed, const TermCaps& caps,
                  const LocaleCharset& charset) {
  const std::optional<std::string> local = charset.FromUtf8(Text(now, needed, false));
  const std::string text = local ? *local : Text(now, needed, true);
  const int rows = now.rows > 0 ? now.rows : kRows;
  const int width = now.cols > 1 ? now.cols - 1 : 1;
  Notice notice;
  std::string& out = notice.bytes;
  EraseNotice(caps, now, out);
  for (const std::string& line : Wrap(text, width, charset.Utf8())) {
    if (notice.lines == rows) break;
    seq::AppendCursorTo(out, notice.lines++, 0);
    out += line;
  }
  return notice;
}

}  // namespace terminal
