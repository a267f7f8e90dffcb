// What the command line does: the list on the terminal, or one scripted action.
#pragma once

#include "cli/options.h"

namespace cli {

// The list on the terminal for options.file: today's program. Status 1 without a terminal,
// and, before the terminal is touched, where the collection is drucker.tdt itself; a file
// error is the stop in its PC form. options.no_mouse: the list without the mouse.
int RunScreen(const Options& options);

// The scripted actions need no terminal and write no escape sequence; each returns the exit
// status, and a file error ends in the stop, which the caller has set to its message form.
// Before anything is read or written, each refuses with one line and status 1 a standard
// stream it would use that was closed at start, and an output that is its own input (the same
// regular file, links followed); --select and --compile also refuse raw bytes to standard
// output that is a terminal, unless options.force.
// --help, --version: the usage or the version on standard output.
int Help(const Options& options);
int Version(const Options& options);
// --list: "N<TAB>NAME<LF>" for every entry, the name as the list shows it, in the locale's
// character set ('?' for a glyph it lacks).
int List(const Options& options);
// The actions over the table (--list, --select, --show) say once on standard error when the
// file holds more than the 1000 records the table takes.
// --select: the TDT text of the entry options.argument names (FindEntry: a number, the name as
// --list writes it, or a part of it that fits one entry alone) to options.output (drucker.tdt
// unless given; "-" standard output, the file's exact bytes). Status 1, and nothing written,
// when no entry or several fit; standard error then lists the candidates as --list does
// (at most ten), or the names that come close.
int Select(const Options& options);
// --show: the driver --select would write, on standard output for reading: each byte as its
// glyph in the locale's character set, lines ended by LF.
int Show(const Options& options);
// --dump: every record of the collection as text to options.output (standard output unless
// given).
int Dump(const Options& options);
// --compile: the text options.argument ("-" standard input) as a collection in
// options.output (drucker.dat unless given). Status 65 for a fault in the text, which is
// named with its line on standard error; then nothing is written.
int Compile(const Options& options);

}  // namespace cli
