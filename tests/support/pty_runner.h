// Runs a program in a pseudo-terminal (or with no terminal at all) and lets a test drive it.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

using std::chrono::milliseconds;

// How a program ended: exited with a status, or killed by a signal.
struct ExitStatus {
  bool exited = false;  // true: `code` holds the exit status; false: `signal` ended it
  int code = -1;
  int signal = 0;

  static ExitStatus Exited(int status) { return {true, status, 0}; }
  static ExitStatus Signalled(int sig) { return {false, -1, sig}; }
  friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};
void PrintTo(const ExitStatus& status, std::ostream* os);

// The environment every run gets unless the test says otherwise:
// TERM=xterm-256color, LANG=C.UTF-8 and a plain PATH; nothing inherited from the test but
// its sanitizer settings.
std::vector<std::string> DefaultEnvironment();

struct PtyOptions {
  // argv[0] is the program's path (no PATH search).
  std::vector<std::string> argv;
  // The complete environment, "NAME=value" each.
  std::vector<std::string> env = DefaultEnvironment();
  // Working directory of the program; empty: the test's own.
  std::string cwd;
  unsigned short rows = 25;
  unsigned short cols = 80;
  // Non-empty: the program's standard input is read from / standard output and error are
  // written to (created, truncated) this file instead of the terminal. The terminal stays the
  // program's controlling terminal either way.
  std::string stdin_path;
  std::string stdout_path;
  std::string stderr_path;
  // Standard descriptors (0, 1, 2) the program starts with closed, as `prog <&- >&-` starts it.
  // Any other descriptor of the test is closed for the program in every case.
  std::vector<int> closed;
  // The terminal's settings when the program starts; unset: those of a fresh pseudo-terminal.
  std::optional<termios> settings;
  // True: the program runs as a shell runs a job: in its own foreground process group below
  // a waiting parent that leads the session, ignores SIGHUP and mirrors the program's exit
  // status. Stop signals (SIGTSTP) really stop it, and a hang-up sends it no signal.
  // False: the program itself leads the terminal's session (its stop signals are discarded
  // by the kernel, as for every orphaned process group; a hang-up sends it SIGHUP, SIGCONT).
  bool job_control = false;
  // Signals the program starts with ignored, as nohup starts it with SIGHUP ignored.
  std::vector<int> ignored_signals;
  // Resource limits (soft and hard) the program starts with, as `ulimit` sets them.
  struct Limit {
    decltype(RLIMIT_FSIZE) resource;
    rlim_t value;
  };
  std::vector<Limit> limits;
};

// One program on a fresh pseudo-terminal whose master side the test holds.
// Every byte the program writes to the terminal is kept (Output) and handed to the sink,
// typically a VtermScreen's feed. The destructor kills a program that is still running.
class PtyRunner {
 public:
  using Sink = std::function<void(std::string_view bytes)>;

  // Starts the program; throws std::runtime_error when the terminal or process cannot be made.
  explicit PtyRunner(const PtyOptions& options, Sink sink = nullptr);
  ~PtyRunner();
  PtyRunner(const PtyRunner&) = delete;
  PtyRunner& operator=(const PtyRunner&) = delete;

  // The program's process id (in job-control mode: the job's, not its waiting parent's).
  pid_t ProgramPid() const { return program_; }

  // Writes bytes to the terminal as typed keys; false when the terminal refused them or the
  // program left them unread for 30 s.
  bool Send(std::string_view bytes);
  // Waits at most `max_wait` for output, then reads all that has arrived and feeds it to the
  // sink. True when something was read.
  bool Pump(milliseconds max_wait);
  // Pumps until `done()` is true or `timeout` passed or the terminal closed with `done()`
  // still false. `done()` is checked first, after each read and at least every 10 ms, so it
  // may also look at things other than the output (the process state, the settings).
  // Returns `done()`'s last value.
  bool WaitFor(const std::function<bool()>& done, milliseconds timeout);
  // Waits until the program has read every byte sent so far (the terminal's input queue is
  // empty), pumping output meanwhile. True when it has within `timeout`.
  bool WaitInputRead(milliseconds timeout);
  // Sets the terminal's size; the kernel sends SIGWINCH to the program.
  void Resize(unsigned short rows, unsigned short cols);
  // Sends sig to the program.
  void Signal(int sig);
  // Closes the master side: the terminal hangs up (SIGHUP and SIGCONT to the session's
  // leader); no more output, and TermiosNow can no longer be read.
  void HangUp();
  // Pumps until the program has ended and its output is drained, at most `timeout`.
  // nullopt: still running.
  std::optional<ExitStatus> Wait(milliseconds timeout);

  // The terminal's settings before the program started, and as they are now (read through
  // the master side, which shows the slave's settings; throws after HangUp).
  const termios& TermiosBefore() const { return before_; }
  termios TermiosNow() const;
  // Changes the terminal's settings, as a shell does while the program is stopped.
  void SetTermios(const termios& settings);
  // True while the program is stopped by a signal (read from its process state).
  bool Stopped();

  // All bytes the program has written to the terminal so far.
  const std::string& Output() const { return output_; }

 private:
  void Reap(bool block);
  long InputQueued() const;

  int master_ = -1;
  int pidfd_ = -1;  // becomes readable when the child we forked ends
  pid_t child_ = -1;
  pid_t program_ = -1;
  bool eof_ = false;  // every process has closed the terminal: nothing more to read
  termios before_{};
  Sink sink_;
  std::string output_;
  std::optional<ExitStatus> status_;
};

// True when the settings that matter to a terminal's user (modes, control characters, speeds)
// are equal. Describe gives a readable dump for failure messages.
bool SameTermios(const termios& a, const termios& b);
std::string Describe(const termios& t);

// The result of a run with no terminal.
struct DetachedRun {
  std::optional<ExitStatus> status;  // nullopt: killed after the timeout
  std::string out;
  std::string err;
};
// Runs the program in a new session without a controlling terminal, standard input from
// /dev/null, standard output and error captured. Uses argv, env and cwd of `options`.
DetachedRun RunWithoutTerminal(const PtyOptions& options, milliseconds timeout);

}  // namespace testsupport
