// The out-of-memory end needs no memory of its own: the screen's prepared restore and a line
// from static storage.
#include "cli/last_resort.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <new>
#include <string_view>

#include "cli/screen_display.h"
#include "cli/streams.h"
#include "console/lifetime.h"
#include "io/standard_streams.h"
#include "io/write_all.h"

namespace cli {

namespace {

// The exit status of a program that could not go on (no terminal, no memory).
constexpr int kFailed = 1;
// The number of the I/O stop for too many open files.
constexpr int kNoDescriptor = 4;

constexpr std::string_view kNoMemory = "dat2tdt: zu wenig Arbeitsspeicher\n";

// Memory ran out where not even the orderly end can run.
[[noreturn]] void EndForWantOfMemory() {
  RestoreScreenInEmergency();
  io::WriteAll(STDERR_FILENO, kNoMemory);
  // Nothing may run now that allocates, such as the destructors of the half-ended console.
  ::_exit(kFailed);
}

// With no exception at all, the memory for one ran out: the runtime could not even allocate
// the bad_alloc.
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

}  // namespace

bool TakeClosedStandardStreams(int& status) {
  if (io::OpenClosedStandardStreams()) return true;
  if (errno == EMFILE || errno == ENFILE) {
    Complain("keine freien Dateideskriptoren (/dev/null lässt sich nicht öffnen)");
    status = kNoDescriptor;
  } else {
    Complain("/dev/null lässt sich nicht öffnen");
    status = kFailed;
  }
  return false;
}

void EndUncaughtForWantOfMemory() {
  std::set_terminate(OnTerminate);
}

int OutOfMemory() {
  try {
    console::Shutdown();
  } catch (const std::bad_alloc&) {
    EndForWantOfMemory();
  }
  io::WriteAll(STDERR_FILENO, kNoMemory);
  return kFailed;
}

}  // namespace cli
