// Closed standard descriptors found with F_GETFD and taken by /dev/null: open(2) returns the
// lowest free number, which is the closed one, as all below it are open by then.
#include "io/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace io {

bool OpenClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    if (::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) < 0) return false;
  }
  return true;
}

}  // namespace io
