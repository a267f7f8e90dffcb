// The too-small notice: German text, wrapped at word boundaries by the terminal's width, each
// line placed with CUP, and the terminal erased without touching a multiplexer's scrollback.
#include "terminal/output/size_notice.h"

#include "console/fit_notice.h"
#include "terminal/output/pens.h"
#include "terminal/output/sequences.h"

namespace terminal {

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
    seq::AppendCursorTo(out, notice.lines++, 0);
    out += line;
  }
  return notice;
}

}  // namespace terminal
