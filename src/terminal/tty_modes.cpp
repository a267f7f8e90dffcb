// Raw mode and its put-back: handlers only record a signal and wake the poll through a pipe;
// the fatal ones write the prepared restore bytes and termios themselves, then raise again.
#include "terminal/tty_modes.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace terminal {

namespace {

struct Watched {
  int sig;
  unsigned bit;
};
// Signals the wait loop acts on.
constexpr std::array<Watched, 7> kWatched = {{{SIGWINCH, kSigWinch},
                                              {SIGTSTP, kSigTstp},
                                              {SIGCONT, kSigCont},
                                              {SIGINT, kSigInt},
                                              {SIGTERM, kSigTerm},
                                              {SIGQUIT, kSigQuit},
                                              {SIGHUP, kSigHup}}};
// Signals after which the program cannot go on: the handler itself puts the terminal back.
constexpr std::array<int, 5> kFatal = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything a handler touches. Signals are per process, so this is too.
std::atomic<bool> instance_active{false};
std::atomic<int> tty_fd{-1};  // -1: nothing to put back
std::atomic<bool> hung_up{false};
termios saved_settings{};  // set before any handler is installed, then only read
std::atomic<unsigned> pending{0};
int wake_pipe[2] = {-1, -1};
std::array<struct sigaction, kWatched.size()> old_watched{};
std::array<bool, kWatched.size()> taken{};  // false: left alone (it was ignored, as by nohup)
std::array<struct sigaction, kFatal.size()> old_fatal{};
bool fatal_taken = false;

// The emergency restore bytes: two buffers, so the handler always reads a complete one while
// the other is being filled.
struct EmergencyBytes {
  std::array<char, TtyMode::kMaxEmergencyBytes> data{};
  std::size_t size = 0;
};
std::array<EmergencyBytes, 2> emergency{};
std::atomic<int> emergency_current{0};

static_assert(std::atomic<unsigned>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

void OnWatched(int sig) {
  const int saved_errno = errno;
  for (const Watched& w : kWatched) {
    if (w.sig == sig) pending.fetch_or(w.bit);
  }
  const char byte = 0;
  // A full pipe is already a wake-up; nothing to do when this write fails.
  [[maybe_unused]] const ssize_t n = ::write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

// Async-signal-safe: write(2), tcsetattr(3), sigaction(2), raise(3) only.
void OnFatal(int sig, siginfo_t* info, void*) {
  const int fd = tty_fd.exchange(-1);
  if (fd >= 0) {
    if (!hung_up.load()) {
      const EmergencyBytes& e = emergency[static_cast<std::size_t>(emergency_current.load())];
      [[maybe_unused]] const ssize_t n = ::write(fd, e.data.data(), e.size);
    }
    ::tcsetattr(fd, TCSANOW, &saved_settings);
  }
  for (std::size_t i = 0; i < kFatal.size(); ++i) {
    if (kFatal[i] == sig) ::sigaction(sig, &old_fatal[i], nullptr);
  }
  // A fault happens again when the handler returns, now with the old action (the default, or
  // a sanitizer's report) and its real context; a signal sent by someone is sent again.
  if (sig == SIGABRT || info == nullptr || info->si_code <= 0) ::raise(sig);
}

int RetryTcsetattr(int fd, int when, const termios& t) {
  int r;
  while ((r = ::tcsetattr(fd, when, &t)) != 0 && errno == EINTR) {
  }
  return r;
}

void RestoreDispositions() {
  for (std::size_t i = 0; i < kWatched.size(); ++i) {
    if (taken[i]) ::sigaction(kWatched[i].sig, &old_watched[i], nullptr);
    taken[i] = false;
  }
  if (!fatal_taken) return;
  for (std::size_t i = 0; i < kFatal.size(); ++i) ::sigaction(kFatal[i], &old_fatal[i], nullptr);
  fatal_taken = false;
}

}  // namespace

std::unique_ptr<TtyMode> TtyMode::Enter(int fd) {
  if (instance_active.exchange(true)) {
    errno = EBUSY;
    return nullptr;
  }
  if (::tcgetattr(fd, &saved_settings) != 0) {
    instance_active = false;
    return nullptr;
  }
  std::unique_ptr<TtyMode> mode(new TtyMode(fd));
  if (!mode->Install()) return nullptr;  // the destructor undoes what was done
  return mode;
}

TtyMode::TtyMode(int fd) : fd_(fd) {}

bool TtyMode::Install() {
  if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  pending = 0;
  hung_up = false;
  emergency[0].size = emergency[1].size = 0;

  struct sigaction watch {};
  watch.sa_handler = OnWatched;
  ::sigemptyset(&watch.sa_mask);
  watch.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kWatched.size(); ++i) {
    ::sigaction(kWatched[i].sig, nullptr, &old_watched[i]);
    // A signal ignored by whoever started us (nohup, a background job) stays ignored.
    taken[i] = old_watched[i].sa_handler != SIG_IGN;
    if (taken[i]) ::sigaction(kWatched[i].sig, &watch, nullptr);
  }
  struct sigaction fatal {};
  fatal.sa_sigaction = OnFatal;
  ::sigemptyset(&fatal.sa_mask);
  // SA_NODEFER: the signal raised again inside the handler is delivered at once.
  fatal.sa_flags = SA_SIGINFO | SA_NODEFER;
  for (std::size_t i = 0; i < kFatal.size(); ++i) ::sigaction(kFatal[i], &fatal, &old_fatal[i]);
  fatal_taken = true;
  // Writing to a closed pipe or terminal fails with EPIPE instead of ending the program;
  // this stays so until the end, so that the exit status is the program's own.
  ::signal(SIGPIPE, SIG_IGN);

  tty_fd = fd_;
  Reenter();
  termios now{};
  if (::tcgetattr(fd_, &now) != 0) return false;
  if ((now.c_lflag & (ICANON | ECHO | ISIG)) != 0) {
    errno = EINVAL;  // the terminal took none of it
    return false;
  }
  return true;
}

TtyMode::~TtyMode() {
  Leave();
  for (int& fd : wake_pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  instance_active = false;
}

void TtyMode::Reenter() {
  termios raw = saved_settings;
  ::cfmakeraw(&raw);
  // Reads return what has arrived, at once; the wait loop blocks in poll instead.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  RetryTcsetattr(fd_, TCSADRAIN, raw);
}

void TtyMode::Leave() {
  if (!active_) return;
  active_ = false;
  // Settings first, dispositions after: a signal in between still finds a handler.
  RetryTcsetattr(fd_, hung_up ? TCSANOW : TCSADRAIN, saved_settings);
  tty_fd = -1;
  RestoreDispositions();
}

void TtyMode::Suspend() {
  RetryTcsetattr(fd_, TCSADRAIN, saved_settings);
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  ::sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &stop, &ours);
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &ours, nullptr);
  Reenter();
}

int TtyMode::WakeFd() const {
  return wake_pipe[0];
}

unsigned TtyMode::TakeSignals() {
  char buffer[64];
  while (::read(wake_pipe[0], buffer, sizeof buffer) > 0) {
  }
  return pending.exchange(0);
}

void TtyMode::SetEmergencyRestore(std::string_view bytes) {
  const int next = 1 - emergency_current.load();
  EmergencyBytes& e = emergency[static_cast<std::size_t>(next)];
  e.size = std::min(bytes.size(), e.data.size());
  std::memcpy(e.data.data(), bytes.data(), e.size);
  emergency_current = next;
}

void TtyMode::MarkHungUp() {
  hung_up = true;
}

void EndBySignal(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  ::sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  sigset_t set;
  ::sigemptyset(&set);
  ::sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);  // only when the default action does not end the process
}

}  // namespace terminal
