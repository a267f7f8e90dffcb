// Everything is decided from the command line alone before the first file or terminal call;
// a scripted action first turns the I/O failure stop into its one-line message.
#include "cli/command_line.h"

#include <csignal>
#include <new>
#include <span>
#include <string>

#include "cli/actions.h"
#include "cli/help_text.h"
#include "cli/last_resort.h"
#include "cli/options.h"
#include "cli/streams.h"
#include "files/halt.h"
#include "io/translation.h"

namespace cli {

namespace {

// sysexits' EX_USAGE.
constexpr int kBadCommandLine = 64;

int Run(int argc, char** argv) {
  std::string error;
  const std::span<char* const> args(argv + 1, argc > 0 ? static_cast<std::size_t>(argc - 1) : 0);
  const std::optional<Options> options = ParseOptions(args, error);
  if (!options) {
    Complain(error + '\n' + HelpHint());
    return kBadCommandLine;
  }
  // The screen program keeps the PC line, which lands where its user is looking.
  if (options->action != Action::kScreen) files::SetStopForm(files::StopForm::kMessage);
  switch (options->action) {
    case Action::kScreen:
      return RunScreen(*options);
    case Action::kHelp:
      return Help(*options);
    case Action::kVersion:
      return Version(*options);
    case Action::kList:
      return List(*options);
    case Action::kSelect:
      return Select(*options);
    case Action::kShow:
      return Show(*options);
    case Action::kDump:
      return Dump(*options);
    case Action::kCompile:
      return Compile(*options);
  }
  return kBadCommandLine;  // every action is a case above
}

}  // namespace

int Main(int argc, char** argv) {
  // Before anything opens a file, so that none of them becomes standard output or error.
  if (int status = 0; !TakeClosedStandardStreams(status)) return status;
  io::StartTranslation();
#if defined(SIGXFSZ)
  std::signal(SIGXFSZ, SIG_IGN);  // past a file size limit a write fails (EFBIG) and is reported
#endif
  EndUncaughtForWantOfMemory();
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

}  // namespace cli
