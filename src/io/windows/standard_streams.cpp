// A closed standard descriptor of the C runtime taken by NUL, and remembered; every standard
// descriptor in binary mode, so that the bytes a script reads are the Linux build's (LF, not
// CR LF).
#include "io/standard_streams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <array>

namespace io {

namespace {

// Which of 0, 1 and 2 were closed at start: Windows has no flag to mark them by.
std::array<bool, 3> closed_at_start{};

}  // namespace

bool OpenClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::_get_osfhandle(fd) < 0) {
      closed_at_start[static_cast<std::size_t>(fd)] = true;
      // The runtime gives the lowest free number, which is this one.
      if (::_open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY) < 0) return false;
    }
    ::_setmode(fd, _O_BINARY);
  }
  return true;
}

bool WasClosed(int fd) {
  return fd >= 0 && fd <= 2 && closed_at_start[static_cast<std::size_t>(fd)];
}

bool IsTerminal(int fd) {
  DWORD mode = 0;
  // The runtime hands the handle over as a number.
  const auto h =
      reinterpret_cast<HANDLE>(::_get_osfhandle(fd));  // NOLINT(performance-no-int-to-ptr)
  return ::GetConsoleMode(h, &mode) != 0;
}

}  // namespace io
