// dat2tdt: picks one printer from drucker.dat and writes it as drucker.tdt.
#include <csignal>
#include <cstdio>
#include <string>
#include <utility>

#include "console/session.h"
#include "console/terminal.h"
#include "converter/program.h"
#include "screen/direct_output.h"
#include "toolkit/startup.h"

int main() {
  std::signal(SIGXFSZ, SIG_IGN);  // past a file size limit a write fails (EFBIG) and is reported
  std::string error;
  auto terminal = console::OpenTerminal(error);
  if (!terminal) {
    std::fprintf(stderr, "dat2tdt: %s\n", error.c_str());
    return 1;
  }
  console::Start(std::move(terminal));
  screen::Start();
  toolkit::Start();
  const int status = converter::Programm();
  console::Shutdown();
  return status;
}
