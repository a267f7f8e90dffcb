// The actions over the converter's table, writer and file layer, and the script's glyphs.
#include "cli/actions.h"

#include <charconv>
#include <cstring>
#include <string>
#include <utility>
#include <variant>

#include "cli/screen_display.h"
#include "cli/script_charset.h"
#include "cli/streams.h"
#include "cli/text_reader.h"
#include "cli/text_writer.h"
#include "console/lifetime.h"
#include "converter/program.h"
#include "converter/table.h"
#include "converter/tdt_writer.h"
#include "screen/direct_output.h"
#include "toolkit/startup.h"

namespace cli {

namespace {

constexpr const char* kTdtName = "drucker.tdt";
// sysexits' EX_DATAERR: the input text was wrong, as 64 says the command line was.
constexpr int kTextFault = 65;
constexpr int kNoSuchEntry = 1;

// The entry that `wanted` names among Coll[1..Anzahl]; 0 for none.
Word FindEntry(const std::string& wanted, const ScriptText& charset) {
  if (!wanted.empty() && wanted.find_first_not_of("0123456789") == std::string::npos) {
    unsigned long number = 0;
    const auto [end, error] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
    // A number too large for any entry is no entry.
    if (error != std::errc() || number > converter::Anzahl) return 0;
    return static_cast<Word>(number);
  }
  for (Word i = 1; i <= converter::Anzahl; ++i) {
    if (charset(converter::NameText(*converter::Coll[i])) == wanted) return i;
  }
  return 0;
}

// Who chose the collection's name: the user with --file, else the program.
converter::Named DatNamed(const Options& options) {
  return options.file_given ? converter::Named::kByUser : converter::Named::kByProgram;
}

// The output the user named, or the action's own default.
void DeliverOutput(const Options& options, const std::string& fallback, std::string_view bytes) {
  if (options.output) {
    Deliver(*options.output, bytes, converter::Named::kByUser);
  } else {
    Deliver(fallback, bytes, converter::Named::kByProgram);
  }
}

}  // namespace

int RunScreen(const Options& options) {
  // The one place the console meets what it is shown on.
  std::string error;
  int status = 0;
  auto display = OpenScreen(error, status, !options.no_mouse);
  if (!display) {
    Complain(error);
    return status;
  }
  console::Start(std::move(display));
  screen::Start();
  toolkit::Start();
  status = converter::Programm(options.file, DatNamed(options));
  console::Shutdown();
  return status;
}

int List(const Options& options) {
  converter::einlesen(options.file, DatNamed(options));
  const ScriptText charset = ScriptCharset();
  std::string out;
  for (Word i = 1; i <= converter::Anzahl; ++i) {
    out += std::to_string(i);
    out += '\t';
    out += charset(converter::NameText(*converter::Coll[i]));
    out += '\n';
  }
  Deliver(std::string(kStandardStream), out);
  return 0;
}

int Select(const Options& options) {
  converter::einlesen(options.file, DatNamed(options));
  const Word n = FindEntry(options.argument, ScriptCharset());
  if (n == 0) {
    Complain(options.file + ": kein Eintrag " + Quoted(options.argument) + " (die Sammlung hat " +
             std::to_string(converter::Anzahl) + ")");
    return kNoSuchEntry;
  }
  DeliverOutput(options, kTdtName, converter::TdtText(*converter::Coll[n]));
  return 0;
}

int Dump(const Options& options) {
  const std::vector<converter::Druckerdef> entries =
      converter::ReadAll(options.file, DatNamed(options));
  DeliverOutput(options, std::string(kStandardStream), WriteText(entries));
  return 0;
}

int Compile(const Options& options) {
  const bool from_stdin = options.argument == kStandardStream;
  const auto parsed = ReadText(ReadWhole(options.argument));
  if (const TextFault* fault = std::get_if<TextFault>(&parsed)) {
    Complain((from_stdin ? std::string(kStdinName) : options.argument) + ":" +
             std::to_string(fault->line) + ": " + fault->reason);
    return kTextFault;
  }
  const auto& entries = std::get<std::vector<converter::Druckerdef>>(parsed);
  std::string bytes(entries.size() * converter::kRecordSize, '\0');
  if (!entries.empty()) std::memcpy(bytes.data(), entries.data(), bytes.size());
  DeliverOutput(options, converter::kDatName, bytes);
  return 0;
}

}  // namespace cli
