// dat2tdt: picks one printer from drucker.dat and writes it as drucker.tdt.
#include <csignal>
#include <cstdio>
#include <string>
#include <utility>

#include "console/lifetime.h"
#include "converter/program.h"
#include "screen/direct_output.h"
#include "terminal/controlling_terminal.h"
#include "toolkit/startup.h"

int main() {
  std::signal(SIGXFSZ, SIG_IGN);  // past a file size limit a write fails (EFBIG) and is reported
  // The console is shown on the controlling terminal: the one place the two meet.
  std::string error;
  auto display = terminal::OpenTerminal(error);
  if (!display) {
    std::fprintf(stderr, "dat2tdt: %s\n", error.c_str());
    return 1;
  }
  console::Start(std::move(display));
  screen::Start();
  toolkit::Start();
  const int status = converter::Programm();
  console::Shutdown();
  return status;
}
