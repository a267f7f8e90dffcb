// The program's entry: the command line read, then the screen program or one scripted action.
#pragma once

namespace cli {

// Runs dat2tdt with main's arguments and returns the exit status: 64 with a reason and the
// line "„dat2tdt --help“ liefert weitere Informationen." on standard error for a bad command line,
// decided before any file is opened or the terminal touched; without options, the list on the
// terminal.
int Main(int argc, char** argv);

}  // namespace cli
