// The actions over the converter's table, writer and file layer, and the locale's glyphs.
#include "cli/actions.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <variant>

#include "cli/entry_finder.h"
#include "cli/streams.h"
#include "cli/text_reader.h"
#include "cli/text_writer.h"
#include "console/lifetime.h"
#include "converter/program.h"
#include "converter/table.h"
#include "converter/tdt_writer.h"
#include "screen/direct_output.h"
#include "terminal/locale_charset.h"
#include "terminal/tty/controlling_terminal.h"
#include "toolkit/startup.h"

namespace cli {

namespace {

using terminal::LocaleCharset;

constexpr const char* kTdtName = "drucker.tdt";
// sysexits' EX_DATAERR: the input text was wrong, as 64 says the command line was.
constexpr int kTextFault = 65;
constexpr int kNoSuchEntry = 1;

// A script reads whatever it cannot type as '?', the same in the list and in a name it gives.
LocaleCharset UserCharset() {
  return {LocaleCharset::UserCodeset(), [](Byte) { return '?'; }};
}

// Who chose the collection's name: the user with --file, else the program.
converter::Named DatNamed(const Options& options) {
  return options.file_given ? converter::Named::kByUser : converter::Named::kByProgram;
}

// Loads the table for an action that uses it and returns how many records the file holds.
// Where that is more than the table takes, says once that only the first 1000 are used.
std::size_t LoadTable(const Options& options) {
  const std::size_t held = converter::LoadAndCount(options.file, DatNamed(options));
  if (held > converter::kMaxEntries) {
    Complain(options.file + ": die Sammlung hält " + std::to_string(held) +
             " Einträge; benutzt werden die ersten " + std::to_string(converter::kMaxEntries));
  }
  return held;
}

// "N<TAB>NAME" as --list writes entry n.
std::string ListLine(Word n, const LocaleCharset& charset) {
  return std::to_string(n) + '\t' + charset.Convert(converter::NameText(*converter::Coll[n])) +
         '\n';
}

// The entry options.argument names, in a table of `held` records; 0, said why on standard
// error, where none or several fit.
Word ChosenEntry(const Options& options, std::size_t held, const LocaleCharset& charset) {
  const Found found = FindEntry(options.argument, charset);
  if (found.entry != 0) return found.entry;
  constexpr std::size_t kShownCandidates = 10;
  std::string message;
  if (found.ambiguous) {
    message = options.file + ": " + Quoted(options.argument) + " passt auf " +
              std::to_string(found.candidates.size()) + " Einträge";
    message += found.candidates.size() > kShownCandidates ? ", die ersten zehn:" : ":";
  } else {
    std::string count = "die Sammlung hat " + std::to_string(held);
    if (held > converter::Anzahl) count += ", benutzt werden " + std::to_string(converter::Anzahl);
    message = options.file + ": kein Eintrag " + Quoted(options.argument) + " (" + count + ")";
    if (!found.candidates.empty()) message += "; meinten Sie:";
  }
  message += '\n';
  const std::size_t shown = std::min(found.candidates.size(), kShownCandidates);
  for (std::size_t i = 0; i < shown; ++i) message += ListLine(found.candidates[i], charset);
  message.pop_back();
  Complain(message);
  return 0;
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
  // The console is shown on the controlling terminal: the one place the two meet.
  std::string error;
  int status = 0;
  auto display = terminal::OpenTerminal(error, status, !options.no_mouse);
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
  LoadTable(options);
  const LocaleCharset charset = UserCharset();
  std::string out;
  for (Word i = 1; i <= converter::Anzahl; ++i) out += ListLine(i, charset);
  Deliver(std::string(kStandardStream), out);
  return 0;
}

int Select(const Options& options) {
  const std::size_t held = LoadTable(options);
  const Word n = ChosenEntry(options, held, UserCharset());
  if (n == 0) return kNoSuchEntry;
  DeliverOutput(options, kTdtName, converter::TdtText(*converter::Coll[n]));
  return 0;
}

int Show(const Options& options) {
  const std::size_t held = LoadTable(options);
  const LocaleCharset charset = UserCharset();
  const Word n = ChosenEntry(options, held, charset);
  if (n == 0) return kNoSuchEntry;
  // Each line's bytes as their glyphs; the file's CR LF becomes the terminal's line end.
  const std::string tdt = converter::TdtText(*converter::Coll[n]);
  std::string out;
  for (std::size_t at = 0; at < tdt.size();) {
    std::size_t end = tdt.find("\r\n", at);
    if (end == std::string::npos) end = tdt.size();
    out += charset.Convert(std::string_view(tdt).substr(at, end - at));
    out += '\n';
    at = end + 2;
  }
  Deliver(std::string(kStandardStream), out);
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
