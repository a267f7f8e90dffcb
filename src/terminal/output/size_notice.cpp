// The too-small notice: German text, wrapped at word boundaries by the terminal's width, each
// line placed by the entry's moves, and the terminal erased without touching a multiplexer's
// scrollback.
#include "terminal/output/size_notice.h"

#include "console/fit_notice.h"
#include "terminal/output/cursor_moves.h"
#include "terminal/output/pens.h"

namespace terminal {

void EraseNotice(const TermCaps& caps, TermSize now, std::string& out) {
  AppendPenReset(caps, out);
  AppendCursorTo(caps, 0, 0, out);
  out += caps.el;
  if ((now.rows <= 0 || now.rows > 1) && !caps.ed.empty()) {
    AppendCursorTo(caps, 1, 0, out);
    out += caps.ed;
  }
}

Notice SizeNotice(TermSize now, TermSize needed, const TermCaps& caps,
                  const LocaleCharset& charset) {
  const std::optional<std::string> local =
      charset.FromUtf8(console::FitNoticeText(now.cols, now.rows, needed.cols, needed.rows, false));
  const std::string text =
      local ? *local : console::FitNoticeText(now.cols, now.rows, needed.cols, needed.rows, true);
  const int rows = now.rows > 0 ? now.rows : kRows;
  const int width = now.cols > 1 ? now.cols - 1 : 1;
  Notice notice;
  std::string& out = notice.bytes;
  EraseNotice(caps, now, out);
  for (const std::string& line : console::WrapWords(text, width, charset.Utf8())) {
    if (notice.lines == rows) break;
    AppendCursorTo(caps, notice.lines++, 0, out);
    out += line;
  }
  return notice;
}

}  // namespace terminal
