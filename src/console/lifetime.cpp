// The console's start and end: the display it is shown on is owned here for the whole run.
#include "console/lifetime.h"

#include <cstdlib>
#include <utility>

#include "console/console.h"
#include "console/keyboard.h"

namespace console {

namespace {

bool started = false;
std::unique_ptr<Display> shown_on;

void Reset(std::unique_ptr<Display> display, Byte mode) {
  ResetScreen(mode);
  ClearKeys();
  shown_on = std::move(display);
  started = true;
}

}  // namespace

void Start(std::unique_ptr<Display> display) {
  const Byte mode = display && display->Monochrome() ? 7 : 3;
  Reset(std::move(display), mode);
}

void StartHeadless(Byte mode) {
  Reset(nullptr, mode);
}

void Shutdown(CursorAfter after) {
  if (!started) return;
  started = false;
  if (!shown_on) return;
  shown_on->Present(CurrentPage());
  shown_on->Restore(after);
}

void Halt(int status, CursorAfter after) {
  Shutdown(after);
  std::exit(status);
}

bool Started() {
  return started;
}

Display* ShownOn() {
  return shown_on.get();
}

}  // namespace console
