// The signal lists, the real-time ones read at run time (the C library reserves the lowest).
#include "support/signal_lists.h"

#include <csignal>
#include <cstring>

#include "support/sanitizer.h"

namespace testsupport {

std::vector<int> EndingSignals() {
  return {SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,  SIGTERM,       SIGSTKFLT, SIGXCPU,
          SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGRTMIN, SIGRTMIN + 15, SIGRTMAX};
}

std::vector<int> FaultSignals() {
  std::vector<int> faults = {SIGILL, SIGTRAP, SIGABRT, SIGSYS};
  if (!kAddressSanitizer) faults.insert(faults.end(), {SIGBUS, SIGFPE, SIGSEGV});
  return faults;
}

std::string SignalName(int sig) {
  if (sig >= SIGRTMIN && sig <= SIGRTMAX) return "SIGRTMIN+" + std::to_string(sig - SIGRTMIN);
  return std::string("SIG") + ::sigabbrev_np(sig);
}

}  // namespace testsupport
