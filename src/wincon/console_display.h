// The Windows console as the console's display: its active screen buffer shows the pages, its
// input gives the keys and the mouse.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "console/display.h"
#include "wincon/console_calls.h"

namespace wincon {

struct DisplayOptions {
  bool mouse = true;        // mouse events while a page reads the mouse
  bool monochrome = false;  // NO_COLOR: the monochrome page
  bool stdout_is_console = true;
};

// A display on the console of `in` and `out` through `calls`. It takes the console as it
// finds it (modes, code pages, cursor, colours) and puts that back on Restore, without
// touching a cell. Ctrl-C and Ctrl-Break become Ctrl-Break with the next input; closing the
// window, logging off and shutting down put the console back before the system ends the
// program.
std::unique_ptr<console::Display> MakeConsoleDisplay(std::unique_ptr<ConsoleCalls> calls, HANDLE in,
                                                     HANDLE out, const DisplayOptions& options);

// The display on the process's console (CONIN$ and CONOUT$, so that standard input and output
// may be redirected). Null without a console, with the message for the user in `error` and
// status 1. mouse: mouse events unless DAT2TDT_NO_MOUSE is set; NO_COLOR: monochrome.
std::unique_ptr<console::Display> OpenConsole(std::string& error, int& status, bool mouse);

// The control handler a display installs, called by the system on a thread of its own: Ctrl-C
// and Ctrl-Break are recorded (TRUE: handled); closing, logging off and shutting down put the
// console back (FALSE: the system ends the program).
BOOL WINAPI OnControlEvent(DWORD event);

// The filter for a fault nobody handles (an access violation, say): the console put back, then
// the system's own end (EXCEPTION_CONTINUE_SEARCH). A display installs it, and the same for
// abort.
LONG WINAPI OnFault(EXCEPTION_POINTERS* fault);

// Puts the console's modes, code pages, cursor and colours back without allocating, for the
// end where memory ran out.
void EmergencyRestore();

}  // namespace wincon
