// Standard input read whole and standard output written whole, failures through the file
// layer's numbers and stop, so a script sees the same errors as for a named file.
#include <unistd.h>

#include <cerrno>

#include "files/file_layer.h"
#include "io/write_all.h"

namespace converter {

namespace {

constexpr std::size_t kReadChunk = std::size_t{64} * 1024;

}  // namespace

std::string ReadStandardInput(std::string_view name) {
  std::string bytes;
  char chunk[kReadChunk];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n == 0) return bytes;
    if (n > 0) {
      bytes.append(chunk, static_cast<std::size_t>(n));
    } else if (errno != EINTR) {
      IoStop(PcErrorNumber(errno, IoKind::kRead), "read", name);
    }
  }
}

void WriteStandardOutput(std::string_view bytes, std::string_view name) {
  // WriteAll stops at the first refused write, so errno is still that write's.
  if (!console::WriteAll(STDOUT_FILENO, bytes)) {
    IoStop(PcErrorNumber(errno, IoKind::kWrite), "write", name);
  }
}

}  // namespace converter
