// The actions over the converter's table, writer and file layer, and the locale's glyphs.
#include "cli/actions.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <variant>

#include "cli/entry_finder.h"
#include "cli/help_text.h"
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
#include "io/translation.h"
#include "screen/direct_output.h"
#include "terminal/locale_charset.h"
#include "toolkit/startup.h"

namespace cli {

namespace {

using io::Fill;
using io::Tr;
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

// UTF-8 text in the user's character set, '?' for each character the set lacks.
std::string ForTheReader(std::string_view utf8) {
  const LocaleCharset charset = UserCharset();
  if (auto whole = charset.FromUtf8(utf8)) return *std::move(whole);
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t n = 1;
    while (at + n < utf8.size() && (static_cast<unsigned char>(utf8[at + n]) & 0xC0) == 0x80) ++n;
    const auto one = charset.FromUtf8(utf8.substr(at, n));
    out += one ? *one : "?";
    at += n;
  }
  return out;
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
    Complain(Fill(Tr("%1: die Sammlung hält %2 Einträge; benutzt werden die ersten %3"),
                  {io::Printable(options.file), std::to_string(held),
                   std::to_string(converter::kMaxEntries)}));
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
  const std::string file = io::Printable(options.file);
  if (found.ambiguous) {
    message = Fill(found.candidates.size() > kShownCandidates
                       ? Tr("%1: %2 passt auf %3 Einträge, die ersten zehn:")
                       : Tr("%1: %2 passt auf %3 Einträge:"),
                   {file, Quoted(options.argument), std::to_string(found.candidates.size())});
  } else {
    const std::string count = held > converter::Anzahl
                                  ? Fill(Tr("die Sammlung hat %1, benutzt werden %2"),
                                         {std::to_string(held), std::to_string(converter::Anzahl)})
                                  : Fill(Tr("die Sammlung hat %1"), {std::to_string(held)});
    message = Fill(found.candidates.empty() ? Tr("%1: kein Eintrag %2 (%3)")
                                            : Tr("%1: kein Eintrag %2 (%3); meinten Sie:"),
                   {file, Quoted(options.argument), count});
  }
  message += '\n';
  const std::size_t shown = std::min(found.candidates.size(), kShownCandidates);
  for (std::size_t i = 0; i < shown; ++i) message += ListLine(found.candidates[i], charset);
  message.pop_back();
  Complain(message);
  return 0;
}

// The output the user named, or the action's own default.
std::string OutputOf(const Options& options, const std::string& fallback) {
  return options.output.value_or(fallback);
}

// Writes to the output the user named, or to the action's own default.
void DeliverOutput(const Options& options, const std::string& fallback,
                   std::span<const std::string_view> pieces) {
  Deliver(OutputOf(options, fallback), pieces,
          options.output ? converter::Named::kByUser : converter::Named::kByProgram,
          options.backup);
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
    return Fill(Tr("%1 ist geschlossen"), {Tr(kStdinName)});
  }
  if (to_stdout && io::WasClosed(STDOUT_FILENO)) {
    return Fill(Tr("%1 ist geschlossen"), {Tr(kStdoutName)});
  }
  // As gzip does: bytes that may hold escape sequences would act on the terminal.
  if (ends.raw && to_stdout && !options.force && io::IsTerminal(STDOUT_FILENO)) {
    // A driver is also there to be read: --show gives it as text.
    return Fill(options.action == Action::kSelect
                    ? Tr("%1 ist ein Terminal: mit --show lesen, mit --output=DATEI in eine "
                         "Datei schreiben (oder --force)")
                    : Tr("%1 ist ein Terminal: mit --output=DATEI in eine Datei schreiben (oder "
                         "--force)"),
                {Tr(kStdoutName)});
  }
  if (!ends.input.empty() && !ends.output.empty() && SameFile(ends.input, ends.output)) {
    const auto name = [](const std::string& n, std::string_view stream) {
      return n == kStandardStream ? std::string(stream) : Quoted(n);
    };
    return Fill(Tr("die Ausgabe %1 ist die Eingabe %2: nichts geschrieben"),
                {name(ends.output, Tr(kStdoutName)), name(ends.input, Tr(kStdinName))});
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
  Deliver(std::string(kStandardStream), ForTheReader(HelpText()));
  return 0;
}

int Version(const Options& options) {
  if (Refused(options, {"", std::string(kStandardStream)})) return kRefused;
  Deliver(std::string(kStandardStream), ForTheReader(VersionText()));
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
  status = converter::Programm(options.file, DatNamed(options), options.backup);
  console::Shutdown();
  return status;
}

int List(const Options& options) {
  if (Refused(options, {options.file, std::string(kStandardStream)})) return kRefused;
  LoadTable(options);
  const LocaleCharset charset = UserCharset();
  std::string out;
  for (Word i = 1; i <= converter::Anzahl; ++i) out += ListLine(i, charset);
  Deliver(std::string(kStandardStream), out);
  return 0;
}

int Select(const Options& options) {
  if (Refused(options, {options.file, OutputOf(options, kTdtName), true})) return kRefused;
  const std::size_t held = LoadTable(options);
  const Word n = ChosenEntry(options, held, UserCharset());
  if (n == 0) return kNoSuchEntry;
  DeliverOutput(options, kTdtName, converter::TdtText(*converter::Coll[n]));
  return 0;
}

int Show(const Options& options) {
  if (Refused(options, {options.file, std::string(kStandardStream)})) return kRefused;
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
  if (Refused(options, {options.file, OutputOf(options, std::string(kStandardStream))})) {
    return kRefused;
  }
  const std::vector<converter::Druckerdef> entries =
      converter::ReadAll(options.file, DatNamed(options));
  DeliverOutput(options, std::string(kStandardStream), WriteText(entries));
  return 0;
}

int Compile(const Options& options) {
  const std::string output = options.check ? "" : OutputOf(options, converter::kDatName);
  if (Refused(options, {options.argument, output, !options.check})) return kRefused;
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
    Complain((from_stdin ? std::string(Tr(kStdinName)) : io::Printable(options.argument)) + ":" +
             std::to_string(fault->line) + ": " + fault->reason);
    return kTextFault;
  }
  if (options.check) return 0;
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
