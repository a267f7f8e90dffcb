// The I/O failure stop: terminal put back first, so the line lands on a sane terminal.
#include "console/halt.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/lifetime.h"
#include "console/write_all.h"

namespace console {

void RunError(int code, std::string_view location) {
  // Does nothing if the console was never started or is already shut down, so this stop works at
  // those times too.
  Shutdown();
  char number[8];
  // Pads to three digits: code 5 prints as "005", while the exit status stays 5.
  std::snprintf(number, sizeof number, "%03d", code);
  std::string line = "Runtime error ";
  line += number;
  line += " at ";
  line += location;
  line += ".\n";
  WriteAll(STDOUT_FILENO, line);
  std::exit(code);
}

}  // namespace console
