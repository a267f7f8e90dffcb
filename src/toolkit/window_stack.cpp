// The window stack: each operation changes the chain and then re-applies an entry.
#include "toolkit/window_stack.h"

#include "console/console.h"
#include "toolkit/chain.h"

namespace toolkit {

namespace {

// The console ignores a rectangle it rejects, so re-applying one changes nothing.
void Apply(const TWDat& entry) {
  console::Window(entry.x1, entry.y1, entry.x2, entry.y2);
}

}  // namespace

TWindow::TWindow(Byte x1, Byte y1, Byte x2, Byte y2) {
  // The current window straight from its packed corners, one byte at a time, 0- to 1-based;
  // no console operation is involved.
  auto bottom = std::make_unique<TWDat>();
  bottom->x1 = static_cast<Byte>((console::WindMin & 0xFF) + 1);
  bottom->y1 = static_cast<Byte>((console::WindMin >> 8) + 1);
  bottom->x2 = static_cast<Byte>((console::WindMax & 0xFF) + 1);
  bottom->y2 = static_cast<Byte>((console::WindMax >> 8) + 1);
  chain::Append(Liste, Letzter, std::move(bottom));
  New(x1, y1, x2, y2);
}

TWindow::~TWindow() {
  chain::Release(Liste, Letzter, Apply);
}

void TWindow::New(Byte x1, Byte y1, Byte x2, Byte y2) {
  auto entry = std::make_unique<TWDat>();
  console::Window(x1, y1, x2, y2);
  entry->x1 = x1;
  entry->y1 = y1;
  entry->x2 = x2;
  entry->y2 = y2;
  chain::Append(Liste, Letzter, std::move(entry));
}

void TWindow::Close() {
  chain::Pop(Liste, Letzter, Apply);
}

}  // namespace toolkit
