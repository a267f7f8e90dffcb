// getopt_long does the reading; its own messages are off (opterr = 0), so that every reason
// is ours, in German, and names the option as the user typed it.
#include "cli/options.h"

#include <getopt.h>

#include <cstdlib>
#include <vector>

#include "cli/streams.h"
#include "converter/table.h"
#include "io/translation.h"

namespace cli {

namespace {

using io::Fill;
using io::Tr;

// Values of the options without a short form.
enum : int { kDumpOption = 256, kCompileOption, kNoMouseOption, kForceOption, kShowOption };

// Each flag pointer is null, so getopt_long returns the last column. An option with a short form
// carries its letter there, so both spellings reach the same branch in ParseOptions. The all-zero
// row ends the table for getopt_long.
constexpr option kLongOptions[] = {
    {"file", required_argument, nullptr, 'f'},
    {"list", no_argument, nullptr, 'l'},
    {"select", required_argument, nullptr, 's'},
    {"show", required_argument, nullptr, kShowOption},
    {"output", required_argument, nullptr, 'o'},
    {"dump", no_argument, nullptr, kDumpOption},
    {"compile", required_argument, nullptr, kCompileOption},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"no-mouse", no_argument, nullptr, kNoMouseOption},
    {"force", no_argument, nullptr, kForceOption},
    {"backup", optional_argument, nullptr, 'b'},
    {"suffix", required_argument, nullptr, 'S'},
    {"check", no_argument, nullptr, 'c'},
    {nullptr, 0, nullptr, 0},
};
// The leading ':' makes a missing value ':' rather than '?'.
constexpr const char* kShortOptions = ":f:ls:o:hVbS:c";

// The row whose last column is `value`, or null. The name test keeps the closing row from matching
// a `value` of 0.
const option* Known(int value) {
  for (const option& o : kLongOptions) {
    if (o.name != nullptr && o.val == value) return &o;
  }
  return nullptr;
}

// `value` must be in kLongOptions: the row is used without a null test.
std::string LongName(int value) {
  return std::string("--") + Known(value)->name;
}

// The option `value` as `element` of the command line wrote it: long or short.
std::string TypedName(int value, std::string_view element) {
  // Values above 255 have no letter to show. A missing value for "-o" is reported as "-o", for
  // "--output" as "--output".
  if (element.starts_with("--") || value > 255) return LongName(value);
  return std::string("-") + static_cast<char>(value);
}

Action ActionOf(int value) {
  switch (value) {
    case 'l':
      return Action::kList;
    case 's':
      return Action::kSelect;
    case kShowOption:
      return Action::kShow;
    case kDumpOption:
      return Action::kDump;
    case 'h':
      return Action::kHelp;
    case 'V':
      return Action::kVersion;
    default:
      // Only kCompileOption gets here: ParseOptions deals with the options that are no action
      // before it calls this.
      return Action::kCompile;
  }
}

// Why getopt_long refused `element` with '?'.
std::string Refusal(std::string_view element) {
  if (optopt == 0) {  // a long option it does not know
    // Cut at the '=', so "--foo=1" is named "--foo"; without one, find gives npos and substr keeps
    // the whole element.
    return Fill(Tr("unbekannte Option %1"), {Quoted(element.substr(0, element.find('=')))});
  }
  // A known option refused with '?' was given a value it does not take, as in "--list=3".
  if (Known(optopt) != nullptr) return Fill(Tr("%1 nimmt keinen Wert"), {Quoted(LongName(optopt))});
  // The letter comes from optopt, not from `element`, because several short options may share one
  // element: "-lx" is refused for "-x".
  return Fill(Tr("unbekannte Option %1"), {Quoted(std::string("-") + static_cast<char>(optopt))});
}

}  // namespace

// The loop collects the options and refuses what is wrong in one alone. Rules about combinations
// come after it, since --output may stand before the action it belongs to.
std::optional<Options> ParseOptions(std::span<char* const> args, std::string& error) {
  // getopt_long permutes what it reads; it gets a copy, with a program name in front.
  static char program[] = "dat2tdt";
  std::vector<char*> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  // The null ends the vector as in main's argv and is not counted in argc.
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size() - 1);

  Options options;
  options.file = converter::kDatName;
  // 0 means no action yet; no option has that value. The option is kept beside the Action so that
  // a refusal can name both.
  int action_option = 0;
  // Sets the reason and gives the nullopt to return, so each refusal is a single return statement.
  const auto refuse = [&error](std::string reason) {
    error = std::move(reason);
    return std::nullopt;
  };
  opterr = 0;
  optind = 0;  // 0, not 1: glibc starts afresh, forgetting an earlier parse
  // As cp: -b or --backup alone take VERSION_CONTROL's control, and --suffix asks for a
  // backup too.
  std::optional<std::string> control;
  std::optional<std::string> suffix;
  bool backup = false;
  for (;;) {
    const int c = ::getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);
    if (c == -1) break;
    // optind has already moved past what was just read. This is used for refusals only: after an
    // option with a separate value it would be that value.
    const std::string_view element = argv[static_cast<std::size_t>(optind - 1)];
    if (c == '?') return refuse(Refusal(element));
    if (c == ':') {
      // The BSD getopt_long of mingw-w64 answers ':' for a value given to an option without
      // one, too.
      const option* o = Known(optopt);
      if (o != nullptr && o->has_arg == no_argument) return refuse(Refusal(element));
      return refuse(Fill(Tr("%1 braucht einen Wert"), {Quoted(TypedName(optopt, element))}));
    }
    // optarg is null for an option without a value, and a string must not be made from null.
    const std::string value = optarg != nullptr ? optarg : "";
    if (c == kNoMouseOption || c == kForceOption || c == 'c') {
      (c == kNoMouseOption ? options.no_mouse : c == 'c' ? options.check : options.force) = true;
      continue;
    }
    if (c == 'b') {
      backup = true;
      // Tests optarg, not `value`, to tell a bare --backup (nullopt, decided later) from
      // "--backup=" (an empty control, which is parsed as given). A later bare -b also drops an
      // earlier control.
      control = optarg != nullptr ? std::optional<std::string>(value) : std::nullopt;
      continue;
    }
    if (c == 'S') {
      // The empty value is refused here because this branch continues before the general test
      // below.
      if (value.empty() || value.find('/') != std::string::npos) {
        return refuse(
            Fill(Tr("%1 braucht eine Endung ohne %2"), {Quoted("--suffix"), Quoted("/")}));
      }
      backup = true;
      suffix = value;
      continue;
    }
    // getopt_long accepts "--file=" as a value that is present but empty. The has_arg test spares
    // options like --list, whose `value` is empty anyway.
    if (value.empty() && Known(c)->has_arg == required_argument) {
      const bool entry = c == 's' || c == kShowOption;
      return refuse(Fill(
          entry ? Tr("%1 braucht eine Nummer oder einen Namen") : Tr("%1 braucht einen Dateinamen"),
          {Quoted(LongName(c))}));
    }
    if (c == 'f') {
      options.file = value;
      options.file_given = true;
    } else if (c == 'o') {
      options.output = value;
    } else {
      // Compares actions, so "--select=1 --select=2" passes and the last wins, while "--list
      // --dump" is refused.
      if (action_option != 0 && ActionOf(action_option) != ActionOf(c)) {
        return refuse(Fill(Tr("nur eine Aktion auf einmal: %1 und %2"),
                           {Quoted(LongName(action_option)), Quoted(LongName(c))}));
      }
      action_option = c;
      options.action = ActionOf(c);
      options.argument = value;
    }
  }
  // Whatever getopt_long left unread is an operand, and no action takes one.
  if (optind < argc) {
    return refuse(
        Fill(Tr("unerwartetes Argument %1"), {Quoted(argv[static_cast<std::size_t>(optind)])}));
  }
  const bool writes_a_file = options.action == Action::kSelect || options.action == Action::kDump ||
                             options.action == Action::kCompile;
  if (options.output && !writes_a_file) {
    return refuse(Fill(Tr("%1 gehört zu --select, --dump oder --compile"), {Quoted("--output")}));
  }
  if (options.file_given && options.action == Action::kCompile) {
    return refuse(Fill(Tr("%1 passt nicht zu --compile: die neue Sammlung nennt --output"),
                       {Quoted("--file")}));
  }
  if (options.check && (options.action != Action::kCompile || options.output)) {
    return refuse(
        Fill(Tr("%1 gehört zu --compile ohne --output: es schreibt nichts"), {Quoted("--check")}));
  }
  if (backup) {
    // The list on the terminal may write too, so it accepts a backup option although it refuses
    // --output.
    const bool writes = writes_a_file || options.action == Action::kScreen;
    if (!writes || options.check) {
      return refuse(Fill(Tr("%1 gehört zu --select, --dump, --compile oder der Liste: sonst wird "
                            "nichts geschrieben"),
                         {Quoted("--backup")}));
    }
    const char* env = std::getenv("VERSION_CONTROL");
    // The environment counts only when a backup was asked for without a control; unset or empty,
    // it gives way to "existing". The flag also lets the refusal name the source of a bad control.
    const bool from_env = !control && env != nullptr && *env != '\0';
    const std::string asked = control ? *control : from_env ? env : "existing";
    const auto parsed = converter::ParseBackupControl(asked);
    if (!parsed) {
      return refuse(Fill(Tr("ungültiges Argument %1 für %2\nGültige Argumente sind:"),
                         {Quoted(asked), Quoted(from_env ? "$VERSION_CONTROL" : "--backup")}) +
                    '\n' + converter::BackupControlChoices(Quoted));
    }
    options.backup = {*parsed, converter::BackupSuffix(suffix)};
  }
  return options;
}

}  // namespace cli
