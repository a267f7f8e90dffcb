// The saved view: a screen rectangle opened as the console window in its own colours, and
// put back exactly as it was when the view closes.
#pragma once

#include <memory>

#include "console/types.h"
#include "screen/rect_save.h"
#include "toolkit/farbe.h"
#include "toolkit/window_stack.h"

namespace toolkit {

// Opening saves the cells under (x1, y1)-(x2, y2) (absolute, 1-based), gives the view an
// attribute stack with yellow on blue on top and pushes the rectangle on the shared window
// stack Haupt, which must outlive the view. Nothing is drawn. Closing writes the cells back,
// makes the attribute from before the view current and pops the window.
//
// Views on one window stack are closed in the reverse order of their opening. The rectangle
// should lie on the screen: a reversed one gives Breite or Hoehe 0, and one the console
// rejects is pushed all the same, leaving the window beneath current, which drawing then
// changes and closing does not put back.
class TSave {
 public:
  TSave(Byte x1, Byte y1, Byte x2, Byte y2, PWindow Haupt);
  TSave(const TSave&) = delete;
  TSave& operator=(const TSave&) = delete;
  // Done. A descendant's destructor runs first; this part then does all the work.
  virtual ~TSave();

 protected:
  std::unique_ptr<TFarbe> Farbe;      // the view's own colours
  std::unique_ptr<screen::TMon> Mon;  // the rectangle and the cells it covered
  PWindow Main = nullptr;             // borrowed window stack
  Byte Hoehe = 0;                     // rows: y2 - y1 + 1
  Byte Breite = 0;                    // columns: x2 - x1 + 1
};
using PSave = TSave*;

// A saved view that can draw itself.
class TView : public TSave {
 public:
  using TSave::TSave;

  // Clears the current console window in the current attribute.
  virtual void Draw();
  // Redraws through the virtual Draw, so a descendant's drawing is used.
  virtual void clr();
};
using PView = TView*;

}  // namespace toolkit
