// Starting and ending the console: on the controlling terminal, or headless for tests.
#pragma once

#include <memory>
#include <string_view>

#include "console/backend.h"
#include "console/page.h"
#include "console/types.h"

namespace console {

// Brings the console into its start-up state (video mode, blank screen in attribute 7,
// TextAttr from the cell under the cursor, the whole screen as the window) and shows it
// through `backend`: video mode 7 when it cannot show colour, else 3.
void Start(std::unique_ptr<Backend> backend);
// Headless start for tests: keys come from PushKeys, Delay returns at once.
void StartHeadless(Byte video_mode = 3);

// Presents the last picture and puts the terminal back. Idempotent.
void Shutdown();
// Shutdown, then exit with `status`.
[[noreturn]] void Halt(int status);

// Keyboard queue: the backend (or a test) appends PC key codes.
void PushKey(Byte code);
void PushKeys(std::string_view codes);
bool KeysWaiting();
// Ctrl-Break: handled at the next ReadKey.
void RequestBreak();
bool BreakPending();

// The visible page with the cursor, as the presenter shows it.
Page CurrentPage();

// The cursor shape set through the video service.
Byte CursorStart();
Byte CursorEnd();

// Writes through the console's teletype: at the cursor in TextAttr, CR, LF (new line),
// BS, wrap at the window's right edge, scroll the window at its bottom.
void WriteConsole(std::string_view bytes);

}  // namespace console
