// Standard streams and named files, both through the file layer, so a script sees the same
// errors whichever it gave.
#include "cli/streams.h"

#include "files/file_layer.h"
#include "io/write_all.h"

namespace cli {

namespace {

constexpr std::size_t kReadChunk = std::size_t{64} * 1024;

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
  return name == kStandardStream ? converter::ReadStandardInput(kStdinName) : ReadFile(name);
}

void Deliver(const std::string& name, std::string_view bytes, converter::Named named) {
  if (name != kStandardStream) {
    converter::WriteFile(name, bytes, named);
    return;
  }
  converter::WriteStandardOutput(bytes, kStdoutName);
}

std::string Quoted(std::string_view s) {
  return "»" + std::string(s) + "«";
}

void Complain(std::string_view message) {
  std::string line = "dat2tdt: ";
  line += message;
  line += '\n';
  console::WriteAll(STDERR_FILENO, line);
}

}  // namespace cli
