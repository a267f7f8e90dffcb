// Standard streams through the file layer's numbers and stop, named files through the file
// layer itself, so a script sees the same errors whichever it gave.
#include "cli/streams.h"

#include <unistd.h>

#include <cerrno>

#include "files/file_layer.h"
#include "io/write_all.h"

namespace cli {

namespace {

constexpr std::size_t kReadChunk = std::size_t{64} * 1024;

std::string ReadStdin() {
  std::string bytes;
  char chunk[kReadChunk];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n == 0) return bytes;
    if (n > 0) {
      bytes.append(chunk, static_cast<std::size_t>(n));
    } else if (errno != EINTR) {
      converter::IoStop(converter::PcErrorNumber(errno, converter::IoKind::kRead), "read",
                        kStdinName);
    }
  }
}

std::string ReadFile(const std::string& name) {
  converter::InputFile f(name, converter::Named::kByUser);
  std::string bytes;
  std::size_t got;
  do {
    const std::size_t at = bytes.size();
    bytes.resize(at + kReadChunk);
    got = f.Read(std::span(reinterpret_cast<Byte*>(bytes.data()) + at, kReadChunk));
    bytes.resize(at + got);
  } while (got == kReadChunk);
  f.Close();
  return bytes;
}

}  // namespace

std::string ReadWhole(const std::string& name) {
  return name == kStandardStream ? ReadStdin() : ReadFile(name);
}

void Deliver(const std::string& name, std::string_view bytes, converter::Named named) {
  if (name != kStandardStream) {
    converter::WriteFile(name, bytes, named);
    return;
  }
  // WriteAll stops at the first refused write, so errno is still that write's.
  if (!io::WriteAll(STDOUT_FILENO, bytes)) {
    converter::IoStop(converter::PcErrorNumber(errno, converter::IoKind::kWrite), "write",
                      kStdoutName);
  }
}

std::string Quoted(std::string_view s) {
  return "»" + std::string(s) + "«";
}

void Complain(std::string_view message) {
  std::string line = "dat2tdt: ";
  line += message;
  line += '\n';
  io::WriteAll(STDERR_FILENO, line);
}

}  // namespace cli
