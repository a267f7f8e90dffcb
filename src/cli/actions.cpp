// The actions over the converter's table, writer and file layer, and the locale's glyphs.
#include "cli/actions.h"

#include <unistd.h>

#include <charconv>
#include <cstring>
#include <string>
#include <utility>
#include <variant>

#include "cli/screen_display.h"
#include "cli/streams.h"
#include "cli/text_reader.h"
#include "cli/text_writer.h"
#include "console/lifetime.h"
#include "converter/program.h"
#include "converter/table.h"
#include "converter/tdt_writer.h"
#include "io/printable.h"
#include "io/standard_streams.h"
#include "screen/direct_output.h"
#include "terminal/locale_charset.h"
#include "toolkit/startup.h"

namespace cli {

namespace {

using terminal::LocaleCharset;

constexpr const char* kTdtName = "drucker.tdt";
// sysexits' EX_DATAERR: the input text was wrong, as 64 says the command line was.
constexpr int kTextFault = 65;
constexpr int kNoSuchEntry = 1;
// The streams or files of the command line do not allow the action.
constexpr int kRefused = 1;

// A script reads whatever it cannot type as '?', the same in the list and in a name it gives.
LocaleCharset UserCharset() {
  return {io::UserCodeset(), [](Byte) { return '?'; }};
}

// The entry that `wanted` names among Coll[1..Anzahl]; 0 for none.
Word FindEntry(const std::string& wanted, const LocaleCharset& charset) {
  if (!wanted.empty() && wanted.find_first_not_of("0123456789") == std::string::npos) {
    unsigned long number = 0;
    const auto [end, error] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
    // A number too large for any entry is no entry.
    if (error != std::errc() || number > converter::Anzahl) return 0;
    return static_cast<Word>(number);
  }
  for (Word i = 1; i <= converter::Anzahl; ++i) {
    if (charset.Convert(converter::NameText(*converter::Coll[i])) == wanted) return i;
  }
  return 0;
}

// Who chose the collection's name: the user with --file, else the program.
converter::Named DatNamed(const Options& options) {
  return options.file_given ? converter::Named::kByUser : converter::Named::kByProgram;
}

// The output the user named, or the action's own default.
std::string OutputOf(const Options& options, const std::string& fallback) {
  return options.output.value_or(fallback);
}

// Writes to the output the user named, or to the action's own default.
void DeliverOutput(const Options& options, const std::string& fallback,
                   std::span<const std::string_view> pieces) {
  Deliver(OutputOf(options, fallback), pieces,
          options.output ? converter::Named::kByUser : converter::Named::kByProgram);
}

void DeliverOutput(const Options& options, const std::string& fallback, std::string_view bytes) {
  DeliverOutput(options, fallback, std::span(&bytes, 1));
}

// What an action reads and writes: "-" a standard stream, "" none.
struct Ends {
  std::string input;
  std::string output;
  bool raw = false;  // the output is bytes for a printer or a program, no text for a person
};

// Why the action may not run with these ends, checked before anything is read or written; ""
// when it may.
std::string Refusal(const Options& options, const Ends& ends) {
  const bool from_stdin = ends.input == kStandardStream;
  const bool to_stdout = ends.output == kStandardStream;
  if (from_stdin && io::WasClosed(STDIN_FILENO)) {
    return std::string(kStdinName) + " ist geschlossen";
  }
  if (to_stdout && io::WasClosed(STDOUT_FILENO)) {
    return std::string(kStdoutName) + " ist geschlossen";
  }
  // As gzip does: bytes that may hold escape sequences would act on the terminal.
  if (ends.raw && to_stdout && !options.force && ::isatty(STDOUT_FILENO) == 1) {
    return std::string(kStdoutName) +
           " ist ein Terminal: mit --output=DATEI in eine Datei schreiben (oder --force)";
  }
  if (!ends.input.empty() && !ends.output.empty() && SameFile(ends.input, ends.output)) {
    const auto name = [](const std::string& n, std::string_view stream) {
      return n == kStandardStream ? std::string(stream) : Quoted(n);
    };
    return "die Ausgabe " + name(ends.output, kStdoutName) + " ist die Eingabe " +
           name(ends.input, kStdinName) + ": nichts geschrieben";
  }
  return "";
}

// Refusal said on standard error; true when there was one.
bool Refused(const Options& options, const Ends& ends) {
  const std::string why = Refusal(options, ends);
  if (why.empty()) return false;
  Complain(why);
  return true;
}

}  // namespace

int Help(const Options& options) {
  if (Refused(options, {"", std::string(kStandardStream)})) return kRefused;
  Deliver(std::string(kStandardStream), HelpText());
  return 0;
}

int Version(const Options& options) {
  if (Refused(options, {"", std::string(kStandardStream)})) return kRefused;
  Deliver(std::string(kStandardStream), VersionText());
  return 0;
}

int RunScreen(const Options& options) {
  // Enter would replace the collection with its own driver.
  if (Refused(options, {options.file, kTdtName})) return kRefused;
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
  if (Refused(options, {options.file, std::string(kStandardStream)})) return kRefused;
  converter::einlesen(options.file, DatNamed(options));
  const LocaleCharset charset = UserCharset();
  std::string out;
  for (Word i = 1; i <= converter::Anzahl; ++i) {
    out += std::to_string(i);
    out += '\t';
    out += charset.Convert(converter::NameText(*converter::Coll[i]));
    out += '\n';
  }
  Deliver(std::string(kStandardStream), out);
  return 0;
}

int Select(const Options& options) {
  if (Refused(options, {options.file, OutputOf(options, kTdtName), true})) return kRefused;
  converter::einlesen(options.file, DatNamed(options));
  const Word n = FindEntry(options.argument, UserCharset());
  if (n == 0) {
    Complain(io::Printable(options.file) + ": kein Eintrag " + Quoted(options.argument) +
             " (die Sammlung hat " + std::to_string(converter::Anzahl) + ")");
    return kNoSuchEntry;
  }
  DeliverOutput(options, kTdtName, converter::TdtText(*converter::Coll[n]));
  return 0;
}

int Dump(const Options& options) {
  if (Refused(options, {options.file, OutputOf(options, std::string(kStandardStream))})) {
    return kRefused;
  }
  const std::vector<converter::Druckerdef> entries =
      converter::ReadAll(options.file, DatNamed(options));
  DeliverOutput(options, std::string(kStandardStream), WriteText(entries));
  return 0;
}

int Compile(const Options& options) {
  if (Refused(options, {options.argument, OutputOf(options, converter::kDatName), true})) {
    return kRefused;
  }
  const bool from_stdin = options.argument == kStandardStream;
  // The records in blocks that are never moved: the collection takes its own size in memory
  // and no more, however large it is.
  constexpr std::size_t kBlockRecords = 1024;
  std::vector<std::vector<converter::Druckerdef>> blocks;
  const auto take = [&blocks](const converter::Druckerdef& d) {
    if (blocks.empty() || blocks.back().size() == kBlockRecords) {
      blocks.emplace_back().reserve(kBlockRecords);
    }
    blocks.back().push_back(d);
  };
  Input input(options.argument);
  const auto fault = ReadText([&input](std::span<char> into) { return input.Read(into); }, take);
  input.Close();
  if (fault) {
    Complain((from_stdin ? std::string(kStdinName) : io::Printable(options.argument)) + ":" +
             std::to_string(fault->line) + ": " + fault->reason);
    return kTextFault;
  }
  std::vector<std::string_view> pieces;
  pieces.reserve(blocks.size());
  for (const auto& block : blocks) {
    pieces.emplace_back(reinterpret_cast<const char*>(block.data()),
                        block.size() * converter::kRecordSize);
  }
  DeliverOutput(options, converter::kDatName, pieces);
  return 0;
}

}  // namespace cli
