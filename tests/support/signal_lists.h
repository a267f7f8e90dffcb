// The signals the tests send to a program, by what their default action does.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The signals whose default action ends a process, besides the faults below, SIGKILL, SIGINT
// (Ctrl-Break) and SIGPIPE and SIGXFSZ (which the program ignores); of the real-time signals
// the first, one between and the last.
std::vector<int> EndingSignals();
// The signals of faults, as another process sends them. AddressSanitizer answers SIGSEGV,
// SIGBUS and SIGFPE itself, after the program's handler, with a report and an exit status: in
// a sanitizer build they are left out.
std::vector<int> FaultSignals();
// "SIGTERM", "SIGRTMIN+15".
std::string SignalName(int sig);

}  // namespace testsupport
