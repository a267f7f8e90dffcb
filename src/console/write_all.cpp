// The write loop: what write(2) did not take is sent again, EINTR and EAGAIN retried.
#include "console/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace console {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace console
