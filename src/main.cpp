// dat2tdt: picks one printer from drucker.dat and writes it as drucker.tdt.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "console/lifetime.h"
#include "console/standard_streams.h"
#include "console/write_all.h"
#include "converter/program.h"
#include "screen/direct_output.h"
#include "terminal/controlling_terminal.h"
#include "terminal/tty_modes.h"
#include "toolkit/startup.h"

namespace {

// The exit status of a program that could not go on (no terminal, no memory).
constexpr int kFailed = 1;
// The number of the I/O stop for too many open files.
constexpr int kNoDescriptor = 4;

// "dat2tdt: MESSAGE" and a line end on standard error, in one write.
int Complain(std::string_view message, int status) {
  std::string line = "dat2tdt: ";
  line += message;
  line += '\n';
  console::WriteAll(STDERR_FILENO, line);
  return status;
}

constexpr std::string_view kNoMemory = "dat2tdt: zu wenig Arbeitsspeicher\n";

// Memory ran out where not even the orderly end can run: the terminal put back with the
// prepared bytes and the line written from static storage, neither of which needs memory.
[[noreturn]] void EndForWantOfMemory() {
  terminal::EmergencyRestore();
  console::WriteAll(STDERR_FILENO, kNoMemory);
  // Nothing may run now that allocates, such as the destructors of the half-ended console.
  ::_exit(kFailed);
}

// Memory ran out: the terminal put back in order where that still succeeds, then the one line.
int OutOfMemory() {
  try {
    console::Shutdown();
  } catch (const std::bad_alloc&) {
    EndForWantOfMemory();
  }
  console::WriteAll(STDERR_FILENO, kNoMemory);
  return kFailed;
}

// What ends the program when an exception cannot be handled. With no exception at all, the
// memory for one ran out: the runtime could not even allocate the bad_alloc.
[[noreturn]] void OnTerminate() {
  bool no_memory = std::current_exception() == nullptr;
  try {
    if (!no_memory) std::rethrow_exception(std::current_exception());
  } catch (const std::bad_alloc&) {
    no_memory = true;
  } catch (...) {
  }
  if (no_memory) EndForWantOfMemory();
  std::abort();  // a fault: the handler of SIGABRT puts the terminal back
}

int Run() {
  // The console is shown on the controlling terminal: the one place the two meet.
  std::string error;
  int status = 0;
  auto display = terminal::OpenTerminal(error, status);
  if (!display) return Complain(error, status);
  console::Start(std::move(display));
  screen::Start();
  toolkit::Start();
  status = converter::Programm();
  console::Shutdown();
  return status;
}

}  // namespace

int main() {
  // Before anything opens a file, so that none of them becomes standard output or error.
  if (!console::OpenClosedStandardStreams()) {
    return errno == EMFILE || errno == ENFILE
               ? Complain("keine freien Dateideskriptoren (/dev/null lässt sich nicht öffnen)",
                          kNoDescriptor)
               : Complain("/dev/null lässt sich nicht öffnen", kFailed);
  }
  std::signal(SIGXFSZ, SIG_IGN);  // past a file size limit a write fails (EFBIG) and is reported
  std::set_terminate(OnTerminate);
  try {
    return Run();
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}
