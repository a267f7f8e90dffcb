// Standard input and output through the file layer's numbers and stop, so a script sees the
// same errors as for a named file; and which file a name or stream is, by device and inode.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_layer.h"
#include "io/write_all.h"

namespace converter {

std::size_t ReadStandardInput(std::span<char> into, std::string_view name) {
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, into.data(), into.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) IoStop(PcErrorNumber(errno, IoKind::kRead), "read", name);
  }
}

void WriteStandardOutput(std::string_view bytes, std::string_view name) {
  // WriteAll stops at the first refused write, so errno is still that write's.
  if (!io::WriteAll(STDOUT_FILENO, bytes)) {
    IoStop(PcErrorNumber(errno, IoKind::kWrite), "write", name);
  }
}

bool SameRegularFile(const std::string* input, const std::string* output) {
  const auto status = [](const std::string* name, int stream, struct stat& st) {
    return (name == nullptr ? ::fstat(stream, &st) : ::stat(name->c_str(), &st)) == 0 &&
           S_ISREG(st.st_mode);
  };
  struct stat in {};
  struct stat out {};
  return status(input, STDIN_FILENO, in) && status(output, STDOUT_FILENO, out) &&
         in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

}  // namespace converter
