// Standard input, output and error at start: none of them is left closed, and a closed one
// stays known as closed.
#pragma once

namespace io {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed (for reading on 0, for
// writing on 1 and 2), so that no file opened later takes its number and receives what is
// meant for standard output or error. Call it before anything opens a file. False when one
// could not be opened; errno says why. On Windows the device is NUL, and all three are put in
// binary mode, so that what is written reaches a file byte for byte.
bool OpenClosedStandardStreams();

// Descriptor `fd` (0, 1 or 2) was closed when OpenClosedStandardStreams ran.
bool WasClosed(int fd);

// Descriptor `fd` is a terminal, on Windows a console (NUL, a character device too, is none).
bool IsTerminal(int fd);

}  // namespace io
