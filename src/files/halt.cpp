// The I/O failure stop: terminal put back first, so the line lands on a sane terminal.
#include "files/halt.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/lifetime.h"
#include "io/printable.h"
#include "io/write_all.h"

namespace files {

namespace {

StopForm chosen_form = StopForm::kRuntimeLine;

// What each PC number means to the user.
struct Cause {
  int code;
  std::string_view german;
};
constexpr Cause kCauses[] = {
    {2, "Datei nicht gefunden"},
    {3, "Pfad nicht gefunden"},
    {4, "zu viele offene Dateien"},
    {5, "Zugriff verweigert"},
    {100, "Datei unvollständig oder nicht lesbar"},
    {101, "Datenträger voll oder nicht beschreibbar"},
};

// The file operations, as "beim ..." takes them.
struct Operation {
  std::string_view name;
  std::string_view german;
};
constexpr Operation kOperations[] = {
    {"open", "Öffnen"},     {"read", "Lesen"},    {"close", "Schließen"},   {"create", "Anlegen"},
    {"write", "Schreiben"}, {"flush", "Sichern"}, {"rename", "Umbenennen"},
};

std::string_view CauseText(int code) {
  for (const Cause& c : kCauses) {
    if (c.code == code) return c.german;
  }
  return "Ein-/Ausgabefehler";
}

std::string_view OperationText(std::string_view operation) {
  for (const Operation& o : kOperations) {
    if (o.name == operation) return o.german;
  }
  return operation;
}

}  // namespace

void SetStopForm(StopForm form) {
  chosen_form = form;
}

void RunError(int code, std::string_view location) {
  console::Shutdown();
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
    RunError(code, location);
  }
  console::Shutdown();
  const std::string number = std::to_string(code);
  std::string line = "dat2tdt: ";
  line += io::Printable(name);
  line += ": ";
  line += CauseText(code);
  line += " (Fehler ";
  line += number;
  line += " beim ";
  line += OperationText(operation);
  line += ")\n";
  io::WriteAll(STDERR_FILENO, line);
  std::exit(code);
}

}  // namespace files
