// A closed standard descriptor of the C runtime taken by NUL; every standard descriptor in
// binary mode, so that the bytes a script reads are the Linux build's (LF, not CR LF).
#include "io/standard_streams.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>

namespace console {

bool OpenClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::_get_osfhandle(fd) < 0) {
      // The runtime gives the lowest free number, which is this one.
      if (::_open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY) < 0) return false;
    }
    ::_setmode(fd, _O_BINARY);
  }
  return true;
}

}  // namespace console
