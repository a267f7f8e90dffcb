// getopt_long does the reading; its own messages are off (opterr = 0), so that every reason
// is ours, in German, and names the option as the user typed it.
#include "cli/options.h"

#include <getopt.h>

#include <vector>

#include "cli/streams.h"
#include "converter/table.h"

namespace cli {

namespace {

// Values of the options without a short form.
enum : int { kDumpOption = 256, kCompileOption, kNoMouseOption, kForceOption };

constexpr option kLongOptions[] = {
    {"file", required_argument, nullptr, 'f'},
    {"list", no_argument, nullptr, 'l'},
    {"select", required_argument, nullptr, 's'},
    {"output", required_argument, nullptr, 'o'},
    {"dump", no_argument, nullptr, kDumpOption},
    {"compile", required_argument, nullptr, kCompileOption},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"no-mouse", no_argument, nullptr, kNoMouseOption},
    {"force", no_argument, nullptr, kForceOption},
    {nullptr, 0, nullptr, 0},
};
// The leading ':' makes a missing value ':' rather than '?'.
constexpr const char* kShortOptions = ":f:ls:o:hV";

const option* Known(int value) {
  for (const option& o : kLongOptions) {
    if (o.name != nullptr && o.val == value) return &o;
  }
  return nullptr;
}

std::string LongName(int value) {
  return std::string("--") + Known(value)->name;
}

// The option `value` as `element` of the command line wrote it: long or short.
std::string TypedName(int value, std::string_view element) {
  if (element.starts_with("--") || value > 255) return LongName(value);
  return std::string("-") + static_cast<char>(value);
}

Action ActionOf(int value) {
  switch (value) {
    case 'l':
      return Action::kList;
    case 's':
      return Action::kSelect;
    case kDumpOption:
      return Action::kDump;
    case 'h':
      return Action::kHelp;
    case 'V':
      return Action::kVersion;
    default:
      return Action::kCompile;
  }
}

// Why getopt_long refused `element` with '?'.
std::string Refusal(std::string_view element) {
  if (optopt == 0) {  // a long option it does not know
    return "unbekannte Option " + Quoted(element.substr(0, element.find('=')));
  }
  if (Known(optopt) != nullptr) return Quoted(LongName(optopt)) + " nimmt keinen Wert";
  return "unbekannte Option " + Quoted(std::string("-") + static_cast<char>(optopt));
}

}  // namespace

std::optional<Options> ParseOptions(std::span<char* const> args, std::string& error) {
  // getopt_long permutes what it reads; it gets a copy, with a program name in front.
  static char program[] = "dat2tdt";
  std::vector<char*> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size() - 1);

  Options options;
  options.file = converter::kDatName;
  int action_option = 0;
  const auto refuse = [&error](std::string reason) {
    error = std::move(reason);
    return std::nullopt;
  };
  opterr = 0;
  optind = 0;  // 0, not 1: glibc starts afresh, forgetting an earlier parse
  for (;;) {
    const int c = ::getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);
    if (c == -1) break;
    const std::string_view element = argv[static_cast<std::size_t>(optind - 1)];
    if (c == '?') return refuse(Refusal(element));
    if (c == ':') return refuse(Quoted(TypedName(optopt, element)) + " braucht einen Wert");
    const std::string value = optarg != nullptr ? optarg : "";
    if (c == kNoMouseOption || c == kForceOption) {
      (c == kNoMouseOption ? options.no_mouse : options.force) = true;
      continue;
    }
    if (value.empty() && Known(c)->has_arg == required_argument) {
      return refuse(Quoted(LongName(c)) + (c == 's' ? " braucht eine Nummer oder einen Namen"
                                                    : " braucht einen Dateinamen"));
    }
    if (c == 'f') {
      options.file = value;
      options.file_given = true;
    } else if (c == 'o') {
      options.output = value;
    } else {
      if (action_option != 0 && ActionOf(action_option) != ActionOf(c)) {
        return refuse("nur eine Aktion auf einmal: " + Quoted(LongName(action_option)) + " und " +
                      Quoted(LongName(c)));
      }
      action_option = c;
      options.action = ActionOf(c);
      options.argument = value;
    }
  }
  if (optind < argc) {
    return refuse("unerwartetes Argument " + Quoted(argv[static_cast<std::size_t>(optind)]));
  }
  const bool writes_a_file = options.action == Action::kSelect || options.action == Action::kDump ||
                             options.action == Action::kCompile;
  if (options.output && !writes_a_file) {
    return refuse(Quoted("--output") + " gehört zu --select, --dump oder --compile");
  }
  if (options.file_given && options.action == Action::kCompile) {
    return refuse(Quoted("--file") + " passt nicht zu --compile: die neue Sammlung nennt --output");
  }
  return options;
}

std::string HelpText() {
  return "Aufruf: dat2tdt [--file=DAT] [--no-mouse]\n"
         "  oder: dat2tdt [--file=DAT] --list\n"
         "  oder: dat2tdt [--file=DAT] --select=N|NAME [--output=DATEI|-] [--force]\n"
         "  oder: dat2tdt [--file=DAT] --dump [--output=DATEI|-]\n"
         "  oder: dat2tdt --compile=TEXT|- [--output=DAT|-] [--force]\n"
         "Wählt einen Drucker aus der Sammlung drucker.dat und schreibt ihn als Treiber\n"
         "drucker.tdt. Ohne Aktion zeigt dat2tdt die Liste der Drucker auf dem Terminal.\n"
         "\n"
         "Aktionen:\n"
         "  -l, --list            jeden Eintrag als Zeile \"NUMMER<Tab>NAME\" ausgeben\n"
         "  -s, --select=N|NAME   den Eintrag N (nur Ziffern) oder den ersten namens NAME\n"
         "                        als Treiber schreiben, wie Enter in der Liste\n"
         "      --dump            die Sammlung als bearbeitbaren Text ausgeben\n"
         "      --compile=TEXT|-  aus dem Text (- = Standardeingabe) die Sammlung machen\n"
         "  -h, --help            diese Hilfe ausgeben\n"
         "  -V, --version         die Version ausgeben\n"
         "\n"
         "Optionen:\n"
         "  -f, --file=DAT        die Sammlung DAT statt drucker.dat\n"
         "  -o, --output=DATEI|-  wohin geschrieben wird (- = Standardausgabe); sonst\n"
         "                        drucker.tdt (--select), die Standardausgabe (--dump),\n"
         "                        drucker.dat (--compile)\n"
         "      --no-mouse        die Liste ohne Maus bedienen\n"
         "      --force           mit --output=- den Treiber (--select) oder die\n"
         "                        Sammlung (--compile) auch auf ein Terminal ausgeben\n"
         "\n"
         "Rückgabewert: 0 in Ordnung; 1 kein solcher Eintrag oder kein Terminal;\n"
         "2, 3, 4, 5, 100, 101 Dateifehler; 64 falscher Aufruf; 65 Fehler im Text.\n"
         "Das Textformat beschreibt \"man dat2tdt\".\n"
         "Eine Beispielsammlung liegt in " DAT2TDT_SAMPLE_COLLECTION ".\n";
}

std::string VersionText() {
  return "dat2tdt " DAT2TDT_VERSION "\nLizenz: MIT\n";
}

}  // namespace cli
