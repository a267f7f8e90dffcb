// The I/O failure stop: the one way a file error ends the program.
#pragma once

#include <string_view>

namespace console {

// Puts the terminal back, then writes "Runtime error NNN at LOCATION." and a line end to
// standard output and exits with status NNN (code is 1..255).
[[noreturn]] void RunError(int code, std::string_view location);

}  // namespace console
