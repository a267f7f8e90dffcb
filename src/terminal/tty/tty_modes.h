// Raw mode on the controlling terminal, and the signal handling that puts it back on every way out.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

namespace terminal {

// The signals the wait loop acts on, as bits of TtyMode::TakeSignals().
enum TtySignal : unsigned {
  kSigWinch = 1u << 0,  // the terminal changed size
  kSigTstp = 1u << 1,   // the user wants to suspend
  kSigCont = 1u << 2,   // continued after a stop
  kSigInt = 1u << 3,    // Ctrl-Break
  kSigEnd = 1u << 4,    // a signal that ends the program came during a wait: EndingSignal()
};

// Owns the terminal settings and the process's signal dispositions while the program runs.
//
// Handlers of the signals the wait loop acts on only record them and wake the loop through a
// self-pipe. A signal whose default action ends the process (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1,
// SIGALRM, the real-time signals, …) is recorded the same way while the program waits in
// poll, so that the loop ends it in order; at any other moment (a file that does not take its
// bytes, say) the handler itself puts the terminal back and ends the process at once. Faults
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) put the terminal back in the
// handler, async-signal-safely, and end the process by the same signal. A signal ignored by
// whoever started the program stays ignored. There is one per process.
class TtyMode {
 public:
  // Saves the settings of the terminal `fd`, enters raw mode and takes over the signals.
  // Null when that fails (errno says why) or when another TtyMode is active.
  static std::unique_ptr<TtyMode> Enter(int fd);
  ~TtyMode();  // Leave()
  TtyMode(const TtyMode&) = delete;
  TtyMode& operator=(const TtyMode&) = delete;

  // Raw mode again (after a stop, or when something else changed the settings).
  void Reenter();
  // The saved settings back (after output has drained, unless the terminal hung up) and the old
  // signal dispositions. Idempotent.
  void Leave();
  // False where a stop would be discarded: in a process group that no shell controls
  // (orphaned), nobody could continue the program.
  bool CanStop() const;
  // The saved settings back, then stops the process as SIGTSTP would by default; once
  // continued, raw mode again.
  void Suspend();
  // The suspend character of the saved settings (normally Ctrl-Z), unless it is disabled.
  std::optional<unsigned char> SuspendCharacter() const;

  // Readable while signals are waiting to be taken.
  int WakeFd() const;
  // True while the program waits in poll: an ending signal is then recorded for the loop
  // (kSigEnd) instead of ending the process at once.
  void SetWaiting(bool waiting);
  // The TtySignal bits that arrived since the last call.
  unsigned TakeSignals();
  // The signal behind kSigEnd: the first that came.
  int EndingSignal() const;
  // The bytes written before the settings go back when the program ends outside an orderly
  // put-back (colours, cursor, region, mouse). Copied; at most kMaxEmergencyBytes are kept,
  // twice what the longest put-back of the usual entries takes.
  void SetEmergencyRestore(std::string_view bytes);
  static constexpr std::size_t kMaxEmergencyBytes = 128;
  // The terminal is gone or hung up: the settings go back without waiting for output to drain.
  void MarkHungUp();

 private:
  explicit TtyMode(int fd);
  bool Install();

  int fd_;
  bool active_ = true;
  bool hung_up_ = false;
};

// Puts the terminal of the active TtyMode back with the emergency bytes and the saved settings:
// writes only what the terminal takes without waiting, allocates nothing, and is
// async-signal-safe (a crash, an ending signal outside a wait, memory that ran out). Only the
// first call does anything.
void EmergencyRestore();

// Ends the process by `sig` with its default action (status as if the signal had not been
// caught), once the terminal has been put back.
[[noreturn]] void EndBySignal(int sig);

}  // namespace terminal
