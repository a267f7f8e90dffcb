// Starting and ending the console: shown on a display, or headless for tests.
#pragma once

#include <memory>

#include "console/display.h"
#include "console/types.h"

namespace console {

// Brings the console into its start-up state (ResetScreen: video mode 7 when `display` cannot
// show colour, else 3) with an empty keyboard queue, shown on `display`.
void Start(std::unique_ptr<Display> display);
// Headless start for tests: keys come from PushKeys, Delay returns at once.
void StartHeadless(Byte video_mode = 3);

// Shows the last picture and puts the display back, its cursor as `after` says. Idempotent.
void Shutdown(CursorAfter after = CursorAfter::kPageCursor);
// Shutdown, then exit with `status`.
[[noreturn]] void Halt(int status, CursorAfter after = CursorAfter::kPageCursor);

// True between a start and the shutdown.
bool Started();
// The display the console is shown on; null when headless.
Display* ShownOn();

}  // namespace console
