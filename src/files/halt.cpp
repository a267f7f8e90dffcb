// The I/O failure stop: terminal put back first, so the line lands on a sane terminal.
#include "files/halt.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/lifetime.h"
#include "files/file_layer.h"
#include "io/printable.h"
#include "io/translation.h"
#include "io/write_all.h"

namespace files {

namespace {

// Turns a failed file operation into one line of text and an exit status, both carrying the same
// PC number. IoStop passes its arguments on to IoFailureStop, which reads chosen_form to pick
// RunError's line on standard output or a translated message on standard error. Both routes call
// console::Shutdown before they write and leave through std::exit, so neither returns to the
// caller.
StopForm chosen_form = StopForm::kRuntimeLine;

// What each PC number means to the user.
struct Cause {
  int code;
  const char* german;
};
constexpr Cause kCauses[] = {
    {2, N_("Datei nicht gefunden")},
    {3, N_("Pfad nicht gefunden")},
    {4, N_("zu viele offene Dateien")},
    {5, N_("Zugriff verweigert")},
    {100, N_("Datei unvollständig oder nicht lesbar")},
    {101, N_("Datenträger voll oder nicht beschreibbar")},
};

// The file operations, as "beim ..." takes them.
struct Operation {
  std::string_view name;
  const char* german;
};
constexpr Operation kOperations[] = {
    {"open", N_("Öffnen")},       {"read", N_("Lesen")},      {"close", N_("Schließen")},
    {"create", N_("Anlegen")},    {"write", N_("Schreiben")}, {"flush", N_("Sichern")},
    {"rename", N_("Umbenennen")},
};

// The table holds only marked German texts, so the translation happens here, at lookup. A number
// without an entry gets the general input/output text.
std::string_view CauseText(int code) {
  for (const Cause& c : kCauses) {
    if (c.code == code) return io::Tr(c.german);
  }
  return io::Tr("Ein-/Ausgabefehler");
}

std::string_view OperationText(std::string_view operation) {
  for (const Operation& o : kOperations) {
    if (o.name == operation) return io::Tr(o.german);
  }
  // An operation word without an entry appears as it was passed, untranslated.
  return operation;
}

}  // namespace

void SetStopForm(StopForm form) {
  chosen_form = form;
}

void RunError(int code, std::string_view location) {
  console::Shutdown();
  // %03d pads to three digits: 5 becomes "005" and 101 stays "101", so codes 1..255 fit with their
  // terminator.
  char number[8];
  std::snprintf(number, sizeof number, "%03d", code);
  std::string line = "Runtime error ";
  line += number;
  line += " at ";
  line += location;
  line += ".\n";
  io::WriteAll(STDOUT_FILENO, line);
  std::exit(code);
}

void IoFailureStop(int code, std::string_view operation, std::string_view name) {
  if (chosen_form == StopForm::kRuntimeLine) {
    std::string location(operation);
    location += ' ';
    location += io::Printable(name);
    // RunError never returns, so what follows runs only for kMessage.
    RunError(code, location);
  }
  console::Shutdown();
  std::string line = "dat2tdt: ";
  line += io::Fill(
      io::Tr("%1: %2 (Fehler %3 beim %4)"),
      {io::Printable(name), CauseText(code), std::to_string(code), OperationText(operation)});
  line += '\n';
  io::WriteAll(STDERR_FILENO, line);
  std::exit(code);
}

}  // namespace files

namespace converter {

int PcNumberOfKind(IoKind kind) {
  switch (kind) {
    case IoKind::kOpen:
      return 5;
    case IoKind::kRead:
      return 100;
    case IoKind::kWrite:
      // Leaves the switch for the final return, which also gives 101 for a value outside the
      // enumerators.
      break;
  }
  return 101;
}

void IoStop(int pc_number, std::string_view operation, std::string_view name) {
  files::IoFailureStop(pc_number, operation, name);
}

}  // namespace converter
