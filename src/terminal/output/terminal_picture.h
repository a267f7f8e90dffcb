// What the terminal shows: the page wherever everything it draws fits, the size notice in its
// place where something would be cut off; and the bytes that put the terminal back.
#pragma once

#include <string>

#include "console/display.h"
#include "console/page.h"
#include "terminal/locale_charset.h"
#include "terminal/output/frame_presenter.h"
#include "terminal/output/painter.h"
#include "terminal/term_caps.h"

namespace terminal {

class TerminalPicture {
 public:
  TerminalPicture(const TermCaps& caps, bool monochrome, const LocaleCharset& charset);

  // The terminal's size now (0: not known, then everything counts as fitting).
  void Resize(TermSize size);
  // The terminal's picture may have been damaged (a continue, a repaint asked for): the next
  // Present draws it whole.
  void Invalidate();
  // Synchronized output, once the terminal said it has it.
  void SetSynchronized(bool on) { presenter_.SetSynchronized(on); }

  // Appends the bytes that show `page`, or the notice while it does not fit; nothing where the
  // terminal already shows that.
  void Present(const console::Page& page, std::string& out);
  bool NoticeShown() const { return notice_shown_; }

  // The put-back for the shell. An end never leaves the notice behind: in its place goes what
  // fits of the last page. The cursor goes where `after` says, and wherever that lies outside
  // the terminal, to column 1 of a line of its own under what is shown.
  std::string PutBack(console::CursorAfter after);
  // What a fatal signal writes, wherever a frame was cut off: synchronized output ended, then
  // a put-back that needs no painting (the notice erased, the cursor at home in its place). It
  // begins with ESC, which ends any sequence cut off.
  std::string EmergencyRestore() const;

 private:
  bool Fits(TermSize needed) const;
  // The move to column 1 of row `row`, or of a new line under the terminal's last row.
  std::string LineStart(int row) const;

  const TermCaps& caps_;
  const LocaleCharset& charset_;
  FramePresenter presenter_;
  TermSize size_{0, 0};
  bool notice_shown_ = false;
  TermSize notice_size_;
  TermSize notice_needed_;
  int notice_lines_ = 0;
  // The cursor of the page last presented.
  int cursor_row_ = 0;
  int cursor_col_ = 0;
};

}  // namespace terminal
