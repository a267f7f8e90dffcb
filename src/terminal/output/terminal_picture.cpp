// The fit rule: what the page draws (not its blanks in the default look, and the cursor where
// shown) must lie inside the terminal; otherwise the notice stands in for the whole page.
#include "terminal/output/terminal_picture.h"

#include "terminal/output/cursor_moves.h"
#include "terminal/output/sequences.h"
#include "terminal/output/size_notice.h"

namespace terminal {

TerminalPicture::TerminalPicture(const TermCaps& caps, bool monochrome,
                                 const LocaleCharset& charset)
    : caps_(caps), charset_(charset), presenter_(caps, monochrome, charset) {}

void TerminalPicture::Resize(TermSize size) {
  size_ = size;
  presenter_.Resize(size);
  Invalidate();
}

void TerminalPicture::Invalidate() {
  presenter_.Invalidate();
  notice_shown_ = false;
}

bool TerminalPicture::Fits(TermSize needed) const {
  if (size_.rows <= 0 || size_.cols <= 0) return true;
  return needed.rows <= size_.rows && needed.cols <= size_.cols;
}

void TerminalPicture::Present(const console::Page& page, std::string& out) {
  cursor_row_ = page.cursor_y;
  cursor_col_ = page.cursor_x;
  presenter_.SetPage(page);
  const TermSize needed = presenter_.Extent();
  if (Fits(needed)) {
    notice_shown_ = false;
    presenter_.Paint(out);
    return;
  }
  const bool same = notice_shown_ && notice_size_.rows == size_.rows &&
                    notice_size_.cols == size_.cols && notice_needed_.rows == needed.rows &&
                    notice_needed_.cols == needed.cols;
  if (same) return;
  const Notice notice = SizeNotice(size_, needed, caps_, charset_);
  out += notice.bytes;
  notice_lines_ = notice.lines;
  notice_shown_ = true;
  notice_size_ = size_;
  notice_needed_ = needed;
  // The notice replaced the picture: the page comes back whole.
  presenter_.Invalidate();
}

std::string TerminalPicture::LineStart(int row) const {
  std::string move;
  if (size_.rows <= 0 || row < size_.rows) {
    AppendCursorTo(caps_, row, 0, move);
  } else {
    // The picture fills the terminal: the shell's line is one more, fed in from below.
    AppendCursorTo(caps_, size_.rows - 1, 0, move);
    move += caps_.ind.empty() ? std::string(1, seq::kLf) : caps_.ind;
  }
  return move;
}

std::string TerminalPicture::PutBack(console::CursorAfter after) {
  std::string out;
  if (notice_shown_) {
    // Invalidated when the notice went up, so this paints the page whole, cut to the terminal.
    presenter_.Paint(out);
    notice_shown_ = false;
  }
  std::string move;
  const bool inside = Fits({cursor_row_ + 1, cursor_col_ + 1});
  if (after == console::CursorAfter::kPageCursor && inside) {
    AppendCursorTo(caps_, cursor_row_, cursor_col_, move);
  } else if (after == console::CursorAfter::kPageCursor) {
    move = LineStart(cursor_row_ + 1);
  } else {
    move = LineStart(presenter_.Extent().rows);
  }
  presenter_.AppendPutBack(move, out);
  return out;
}

std::string TerminalPicture::EmergencyRestore() const {
  std::string out;
  if (presenter_.Synchronized()) out += seq::kSyncEnd;
  std::string move;
  if (notice_shown_) {
    EraseNotice(caps_, size_, out);
    AppendCursorTo(caps_, 0, 0, move);
  } else {
    AppendCursorTo(caps_, cursor_row_, cursor_col_, move);
  }
  presenter_.AppendPutBack(move, out);
  return out;
}

}  // namespace terminal
