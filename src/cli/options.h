// The command line: what the user asked for, read with getopt_long, and the help and version.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "files/backup.h"

namespace cli {

enum class Action {
  kScreen,   // no action option: the list on the terminal
  kList,     // --list
  kSelect,   // --select=N|NAME
  kShow,     // --show=N|NAME
  kDump,     // --dump
  kCompile,  // --compile=TEXT|-
  kHelp,     // --help
  kVersion,  // --version
};

struct Options {
  Action action = Action::kScreen;
  std::string file;                   // --file: the collection, drucker.dat unless given
  bool file_given = false;            // --file was given: the user named the collection
  std::optional<std::string> output;  // --output, when given
  std::string argument;               // --select's entry, --compile's text
  bool no_mouse = false;              // --no-mouse: for the list on the terminal
  bool force = false;                 // --force: raw bytes to standard output, a terminal too
  converter::Backup backup;           // -b, --backup, --suffix: what a write keeps of the old
  bool check = false;                 // --check: --compile reads and checks, writes nothing
};

// Reads the arguments after the program's name, the whole line before anything is done.
// nullopt, with the reason in German in `error`, for a bad command line: an unknown option, a
// missing, empty or unexpected value, an operand, two actions (--help and --version are
// actions too), --output without an action that writes a file (--select, --dump, --compile),
// or --file with --compile; --check without --compile or with --output; a backup option
// (-b, --backup[=CONTROL], -S/--suffix, VERSION_CONTROL) without a write or with a CONTROL
// that is none of cp's. A repeated option keeps its last value.
std::optional<Options> ParseOptions(std::span<char* const> args, std::string& error);

}  // namespace cli
