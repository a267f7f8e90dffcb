// The same pictures put on a terminal by ncurses, to count what its screen optimiser sends.
#pragma once

#include <string>

#include "console/page.h"

namespace bench {

// One ncurses screen (newterm on the benchmarks' TERM, 80 x 25, the wide-character API, colour
// pairs with the terminal's default colours for attribute 7, insert/delete line allowed)
// that writes into memory. Only one may exist at a time.
class NcursesReplay {
 public:
  NcursesReplay();
  ~NcursesReplay();
  NcursesReplay(const NcursesReplay&) = delete;
  NcursesReplay& operator=(const NcursesReplay&) = delete;

  // Puts `page` on the screen with one refresh and returns the bytes ncurses wrote for it.
  // The set-up (modes, the alternate screen) is not counted; the first frame clears the screen.
  std::string Frame(const console::Page& page);
  // Makes the next frame a full repaint, as after a resize.
  void Invalidate();

 private:
  std::string Take();

  struct Impl;
  Impl* impl_;
};

}  // namespace bench
