// The files named on the command line, where "-" means a standard stream, and the messages.
#pragma once

#include <string>
#include <string_view>

#include "files/file_layer.h"

namespace cli {

// The name that stands for standard input or output.
inline constexpr std::string_view kStandardStream = "-";
// What messages call the two streams.
inline constexpr std::string_view kStdinName = "Standardeingabe";
inline constexpr std::string_view kStdoutName = "Standardausgabe";

// Every byte of the file `name`, or of standard input for "-". A failure is the I/O failure
// stop, naming the file (or kStdinName).
std::string ReadWhole(const std::string& name);

// Makes the file `name` hold exactly `bytes`, replaced as a whole (converter::WriteFile), or
// writes them to standard output for "-". `named` says whether the user gave the name or it is
// the action's default; `backup` what is kept of an old file. A failure is the I/O failure
// stop, naming the file (or kStdoutName).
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
