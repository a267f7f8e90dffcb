// Closed standard descriptors found with F_GETFD and taken by /dev/null: open(2) returns the
// lowest free number, which is the closed one, as all below it are open by then. Close-on-exec
// marks them: a descriptor that came through exec cannot have it.
#include "io/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace io {

bool OpenClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    if (::open("/dev/null", (fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) | O_CLOEXEC) < 0) {
      return false;
    }
  }
  return true;
}

bool WasClosed(int fd) {
  const int flags = ::fcntl(fd, F_GETFD);
  return flags < 0 || (flags & FD_CLOEXEC) != 0;
}

bool IsTerminal(int fd) {
  return ::isatty(fd) == 1;
}

}  // namespace io
