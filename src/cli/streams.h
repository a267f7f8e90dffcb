// The files named on the command line, where "-" means a standard stream, and the messages.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/file_layer.h"
#include "io/translation.h"

namespace cli {

// The name that stands for standard input or output.
inline constexpr std::string_view kStandardStream = "-";
// What messages call the two streams, in German; io::Tr gives them in the reader's
// language.
inline constexpr const char* kStdinName = N_("Standardeingabe");
inline constexpr const char* kStdoutName = N_("Standardausgabe");

// The file `name`, or standard input for "-", read a piece at a time. A failure is the I/O
// failure stop, naming the file (or kStdinName).
class Input {
 public:
  explicit Input(const std::string& name);
  // Reads into `into` what comes next, at least one byte; 0 at the end.
  std::size_t Read(std::span<char> into);
  // Closes a named file, checked.
  void Close();

 private:
  std::optional<converter::InputFile> file_;  // none: standard input
};

// Makes the file `name` hold exactly `pieces`, one after another, replaced as a whole
// (converter::WriteFile), or writes them to standard output for "-". `named` says whether the
// user gave the name or it is the action's default; `backup` what is kept of an old file. A
// failure is the I/O failure stop, naming the file (or kStdoutName).
void Deliver(const std::string& name, std::span<const std::string_view> pieces,
             converter::Named named = converter::Named::kByUser,
             const converter::Backup& backup = {});
// The same for bytes in one piece.
void Deliver(const std::string& name, std::string_view bytes,
             converter::Named named = converter::Named::kByUser,
             const converter::Backup& backup = {});

// The names `input` ("-": standard input) and `output` ("-": standard output) lead to one and
// the same regular file: the same device and inode, links followed.
bool SameFile(const std::string& input, const std::string& output);

// `s` in the quotation marks of the messages, its control bytes as escapes: »s«.
std::string Quoted(std::string_view s);

// "dat2tdt: MESSAGE" and a line end on standard error, in one write.
void Complain(std::string_view message);

}  // namespace cli
