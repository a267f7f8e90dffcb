// Raw mode on the controlling terminal, and the signal handling that puts it back on every way out.
#pragma once

#include <memory>
#include <string_view>

namespace terminal {

// The signals the wait loop acts on, as bits of TtyMode::TakeSignals().
enum TtySignal : unsigned {
  kSigWinch = 1u << 0,  // the terminal changed size
  kSigTstp = 1u << 1,   // the user wants to suspend
  kSigCont = 1u << 2,   // continued after a stop
  kSigInt = 1u << 3,    // Ctrl-Break
  kSigTerm = 1u << 4,   // end now, terminal still there
  kSigQuit = 1u << 5,   // end now, terminal still there
  kSigHup = 1u << 6,    // the terminal is gone
};

// Owns the terminal settings and the process's signal dispositions while the program runs.
// Handlers only record the signal and wake the wait loop through a self-pipe; fatal signals
// (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) put the terminal back in the handler itself,
// async-signal-safely, and end the process by the same signal. There is one per process.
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
  // The saved settings back (after output has drained) and the old signal dispositions.
  // Idempotent.
  void Leave();
  // The saved settings back, then stops the process as SIGTSTP would by default; once
  // continued, raw mode again. Returns at once where the kernel discards the stop (a process
  // group that no shell controls).
  void Suspend();

  // Readable while signals are waiting to be taken.
  int WakeFd() const;
  // The TtySignal bits that arrived since the last call.
  unsigned TakeSignals();
  // The bytes a fatal signal writes before the settings go back (colours, cursor). Copied;
  // at most kMaxEmergencyBytes are kept.
  void SetEmergencyRestore(std::string_view bytes);
  static constexpr std::size_t kMaxEmergencyBytes = 120;
  // The terminal is gone: from now on the emergency path writes nothing.
  void MarkHungUp();

 private:
  explicit TtyMode(int fd);
  bool Install();

  int fd_;
  bool active_ = true;
};

// Ends the process by `sig` with its default action (status as if the signal had not been
// caught); for SIGTERM, SIGHUP, SIGQUIT after the terminal has been put back.
[[noreturn]] void EndBySignal(int sig);

}  // namespace terminal
