// The saved view. The steps of opening and closing run in a fixed order: the cells are saved
// before the window changes, and put back before the attribute and the window are.
#include "toolkit/view.h"

#include <algorithm>

#include "console/console.h"

namespace toolkit {

namespace {

// Cells from first to last inclusive: 0 for a reversed span, at most what a Byte holds.
Byte Extent(Byte first, Byte last) {
  return static_cast<Byte>(std::clamp(last - first + 1, 0, 255));
}

}  // namespace

TSave::TSave(Byte x1, Byte y1, Byte x2, Byte y2, PWindow Haupt) {
  Farbe = std::make_unique<TFarbe>(14, 1);
  Mon = std::make_unique<screen::TMon>();
  Main = Haupt;
  Mon->x1 = x1;
  Mon->y1 = y1;
  Mon->x2 = x2;
  Mon->y2 = y2;
  screen::SaveMon(Mon.get());
  Main->New(x1, y1, x2, y2);
  Breite = Extent(x1, x2);
  Hoehe = Extent(y1, y2);
}

TSave::~TSave() {
  screen::ResetMon(Mon.get());
  Mon.reset();
  // Whatever a descendant pushed, this brings back the attribute from before the view.
  Farbe.reset();
  Main->Close();
}

void TView::Draw() {
  console::ClrScr();
}

void TView::clr() {
  Draw();
}

}  // namespace toolkit
