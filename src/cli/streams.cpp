// Standard streams through the file layer's numbers and stop, named files through the file
// layer itself, so a script sees the same errors whichever it gave.
#include "cli/streams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_layer.h"
#include "io/printable.h"
#include "io/translation.h"
#include "io/write_all.h"

namespace cli {

Input::Input(const std::string& name) {
  if (name != kStandardStream) file_.emplace(name, converter::Named::kByUser);
}

std::size_t Input::Read(std::span<char> into) {
  if (file_) return file_->Read(std::span(reinterpret_cast<Byte*>(into.data()), into.size()));
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, into.data(), into.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) {
      converter::IoStop(converter::PcErrorNumber(errno, converter::IoKind::kRead), "read",
                        io::Tr(kStdinName));
    }
  }
}

void Input::Close() {
  if (file_) file_->Close();
}

void Deliver(const std::string& name, std::span<const std::string_view> pieces,
             converter::Named named, const converter::Backup& backup) {
  if (name != kStandardStream) {
    converter::WriteFile(name, pieces, named, {}, backup);
    return;
  }
  for (const std::string_view bytes : pieces) {
    // WriteAll stops at the first refused write, so errno is still that write's.
    if (!io::WriteAll(STDOUT_FILENO, bytes)) {
      converter::IoStop(converter::PcErrorNumber(errno, converter::IoKind::kWrite), "write",
                        io::Tr(kStdoutName));
    }
  }
}

void Deliver(const std::string& name, std::string_view bytes, converter::Named named,
             const converter::Backup& backup) {
  Deliver(name, std::span(&bytes, 1), named, backup);
}

bool SameFile(const std::string& input, const std::string& output) {
  const auto status = [](const std::string& name, int stream, struct stat& st) {
    return (name == kStandardStream ? ::fstat(stream, &st) : ::stat(name.c_str(), &st)) == 0 &&
           S_ISREG(st.st_mode);
  };
  struct stat in {
  }, out{};
  return status(input, STDIN_FILENO, in) && status(output, STDOUT_FILENO, out) &&
         in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

std::string Quoted(std::string_view s) {
  return io::Fill(io::Tr("»%1«"), {io::Printable(s)});
}

void Complain(std::string_view message) {
  std::string line = "dat2tdt: ";
  line += message;
  line += '\n';
  io::WriteAll(STDERR_FILENO, line);
}

}  // namespace cli
