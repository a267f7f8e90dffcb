// Standard streams and named files, both through the file layer, so a script sees the same
// errors whichever it gave.
#include "cli/streams.h"

#include "files/file_layer.h"
#include "io/printable.h"
#include "io/translation.h"
#include "io/write_all.h"

namespace cli {

// An empty file_ marks standard input, and Read and Close go by that. A file really called "-" can
// be given as "./-".
Input::Input(const std::string& name) {
  if (name != kStandardStream) file_.emplace(name, converter::Named::kByUser);
}

std::size_t Input::Read(std::span<char> into) {
  // The caller's buffer is viewed as Byte and filled in place.
  if (file_) return file_->Read(std::span(reinterpret_cast<Byte*>(into.data()), into.size()));
  return converter::ReadStandardInput(into, io::Tr(kStdinName));
}

void Input::Close() {
  if (file_) file_->Close();
}

// `named` and `backup` matter only for a named file; standard output has no old content to keep.
void Deliver(const std::string& name, std::span<const std::string_view> pieces,
             converter::Named named, const converter::Backup& backup) {
  if (name != kStandardStream) {
    converter::WriteFile(name, pieces, named, {}, backup);
    return;
  }
  for (const std::string_view bytes : pieces) {
    converter::WriteStandardOutput(bytes, io::Tr(kStdoutName));
  }
}

void Deliver(const std::string& name, std::string_view bytes, converter::Named named,
             const converter::Backup& backup) {
  // A span over the parameter itself, valid for the length of this call, so no bytes are copied.
  Deliver(name, std::span(&bytes, 1), named, backup);
}

bool SameFile(const std::string& input, const std::string& output) {
  // A null pointer stands for the standard stream on that side.
  return converter::SameRegularFile(input == kStandardStream ? nullptr : &input,
                                    output == kStandardStream ? nullptr : &output);
}

std::string Quoted(std::string_view s) {
  return io::Fill(io::Tr("»%1«"), {io::Printable(s)});
}

// A message may hold several lines, as the refusal of a backup control does; only the first gets
// the prefix.
void Complain(std::string_view message) {
  std::string line = "dat2tdt: ";
  line += message;
  line += '\n';
  io::WriteAll(STDERR_FILENO, line);
}

}  // namespace cli
