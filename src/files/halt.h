// The I/O failure stop: the one way a file error ends the program.
#pragma once

#include <string_view>

namespace files {

// Who reads the stop's report: the screen program's user sees the PC line where the cursor
// is; a script wants one line on standard error that it can show or log.
enum class StopForm {
  kRuntimeLine,  // "Runtime error NNN at OPERATION NAME." on standard output (the default)
  kMessage,      // "dat2tdt: NAME: REASON" on standard error
};

// Chooses the form of every later stop; made once, before the first file operation.
void SetStopForm(StopForm form);

// Puts the terminal back, then writes "Runtime error NNN at LOCATION." and a line end to
// standard output and exits with status NNN (code is 1..255).
[[noreturn]] void RunError(int code, std::string_view location);

// The stop for a failed file operation (`operation` one of open, read, close, create, write,
// flush, rename) on the file `name` with the PC error number `code`, in the chosen form:
// RunError with the location "OPERATION NAME", or, after SetStopForm(kMessage), the terminal
// put back, one line "dat2tdt: NAME: REASON" on standard error and exit status `code`.
// REASON tells in German what the number means and what was being done, for instance
// "Datei nicht gefunden (Fehler 2 beim Öffnen)". NAME is shown as io::Printable shows it.
[[noreturn]] void IoFailureStop(int code, std::string_view operation, std::string_view name);

}  // namespace files
