// Frame presenter: turns the picture the terminal shows into the next page with few bytes.
#pragma once

#include <string>

#include "console/page.h"
#include "console/term_caps.h"

namespace console {

class Presenter {
 public:
  // monochrome: attributes drawn the mode 7 way (underline, reverse, bold, invisible).
  Presenter(TermCaps caps, bool monochrome);

  // Forgets what the terminal shows (after a resize, a suspend, a notice): the next frame is a
  // full repaint.
  void Invalidate();
  // Appends to out the bytes that turn what the terminal shows into `page` (cells, cursor
  // position and visibility); afterwards `page` counts as shown. Nothing when nothing changed.
  void Frame(const Page& page, std::string& out);
  // The bytes that put colours and cursor back for the shell: SGR 0, the cursor shape reset
  // when it was changed, cursor visible.
  std::string RestoreSequence() const;

 private:
  struct State;  // implementation-defined cache of the shown picture, colours and cursor
  TermCaps caps_;
  bool monochrome_;
};

}  // namespace console
