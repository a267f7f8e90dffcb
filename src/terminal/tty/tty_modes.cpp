// Raw mode and its put-back: handlers of the wait loop's signals only record them and wake the
// poll through a pipe; an ending signal outside the poll, and every fault, writes the prepared
// restore bytes and termios in the handler itself, then raises the signal again.
#include "terminal/tty/tty_modes.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "io/write_all.h"

namespace terminal {

namespace {

// What a signal is to the program while a TtyMode is active.
enum class Role : unsigned char {
  kLeft,     // left as it is: SIGKILL, the stops, those ignored by default, SIGPIPE, SIGXFSZ
  kWatched,  // recorded for the wait loop
  kEnding,   // ends the program: in order during a wait, else at once
  kFatal,    // a fault: put back in the handler, then ended by it
};

struct Watched {
  int sig;
  unsigned bit;
};
// Signals the wait loop acts on.
constexpr std::array<Watched, 4> kWatched = {
    {{SIGWINCH, kSigWinch}, {SIGTSTP, kSigTstp}, {SIGCONT, kSigCont}, {SIGINT, kSigInt}}};
// Signals after which the program cannot go on.
constexpr std::array<int, 7> kFatal = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// Signals whose default action ends the process, besides the faults and SIGINT (Ctrl-Break);
// the real-time signals join them at run time. SIGPIPE and SIGXFSZ are ignored instead, so
// that a write reports EPIPE or EFBIG.
constexpr std::array<int, 12> kEnding = {SIGHUP,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                                         SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR,  SIGIO,   SIGSTKFLT};

// How far up the line of parents CanStop looks before it leaves the question to the kernel.
constexpr int kMaxAncestors = 64;

Role RoleOf(int sig) {
  const auto is = [sig](int listed) { return listed == sig; };
  if (std::any_of(kWatched.begin(), kWatched.end(), [is](const Watched& w) { return is(w.sig); })) {
    return Role::kWatched;
  }
  if (std::any_of(kFatal.begin(), kFatal.end(), is)) return Role::kFatal;
  if (std::any_of(kEnding.begin(), kEnding.end(), is)) return Role::kEnding;
  if (sig >= SIGRTMIN && sig <= SIGRTMAX) return Role::kEnding;
  return Role::kLeft;
}

// Everything a handler touches. Signals are per process, so this is too.
std::atomic<bool> instance_active{false};
std::atomic<int> tty_fd{-1};  // -1: nothing to put back
termios saved_settings{};     // set before any handler is installed, then only read
std::atomic<unsigned> pending{0};
std::atomic<int> ending{0};  // the first ending signal recorded during a wait
std::atomic<bool> waiting{false};
int wake_pipe[2] = {-1, -1};
std::array<struct sigaction, NSIG> old_actions{};
std::array<bool, NSIG> taken{};  // the handler was installed and the old action is to come back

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

void Wake() {
  const char byte = 0;
  // A full pipe is already a wake-up; nothing to do when this write fails.
  [[maybe_unused]] const ssize_t n = ::write(wake_pipe[1], &byte, 1);
}

void OnWatched(int sig) {
  const int saved_errno = errno;
  for (const Watched& w : kWatched) {
    if (w.sig == sig) pending.fetch_or(w.bit);
  }
  Wake();
  errno = saved_errno;
}

// Async-signal-safe: what EmergencyRestore and EndBySignal call, and atomics.
void OnEnding(int sig) {
  if (!waiting.load()) {
    EmergencyRestore();
    EndBySignal(sig);
  }
  const int saved_errno = errno;
  int none = 0;
  ending.compare_exchange_strong(none, sig);
  pending.fetch_or(kSigEnd);
  Wake();
  errno = saved_errno;
}

// Async-signal-safe: what EmergencyRestore calls, sigaction(2), raise(3).
void OnFatal(int sig, siginfo_t* info, void*) {
  EmergencyRestore();
  ::sigaction(sig, &old_actions[static_cast<std::size_t>(sig)], nullptr);
  // A fault of an instruction happens again when the handler returns, now with the old action
  // (the default, or a sanitizer's report) and its real context; anything else is raised again.
  const bool refaults = (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL) &&
                        info != nullptr && info->si_code > 0;
  if (!refaults) ::raise(sig);
}

int RetryTcsetattr(int fd, int when, const termios& t) {
  int r;
  while ((r = ::tcsetattr(fd, when, &t)) != 0 && errno == EINTR) {
  }
  return r;
}

void TakeOver(int sig, Role role) {
  const auto i = static_cast<std::size_t>(sig);
  if (::sigaction(sig, nullptr, &old_actions[i]) != 0) return;
  // A signal ignored by whoever started us (nohup, a background job) stays ignored; a fault
  // cannot be ignored in any useful way.
  if (role != Role::kFatal && old_actions[i].sa_handler == SIG_IGN) return;
  struct sigaction action {};
  ::sigemptyset(&action.sa_mask);
  if (role == Role::kFatal) {
    action.sa_sigaction = OnFatal;
    // SA_NODEFER: the signal raised again inside the handler is delivered at once.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
  } else {
    action.sa_handler = role == Role::kWatched ? OnWatched : OnEnding;
    action.sa_flags = SA_RESTART;
  }
  taken[i] = ::sigaction(sig, &action, nullptr) == 0;
}

void RestoreDispositions() {
  for (int sig = 1; sig < NSIG; ++sig) {
    const auto i = static_cast<std::size_t>(sig);
    if (taken[i]) ::sigaction(sig, &old_actions[i], nullptr);
    taken[i] = false;
  }
}

// Parent, process group and session of `pid`, from /proc/PID/stat.
struct ProcessIds {
  pid_t parent = 0;
  pid_t group = 0;
  pid_t session = 0;
};
bool ReadProcessIds(pid_t pid, ProcessIds& ids) {
  char path[32];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[512];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  if (n <= 0) return false;
  // "PID (NAME) STATE PARENT GROUP SESSION …"; the name may hold anything, so count from its
  // last closing parenthesis.
  std::string_view line(buffer, static_cast<std::size_t>(n));
  const std::size_t close = line.rfind(')');
  if (close == std::string_view::npos || close + 4 > line.size()) return false;
  line.remove_prefix(close + 4);  // ") S "
  for (pid_t* field : {&ids.parent, &ids.group, &ids.session}) {
    const auto [next, error] = std::from_chars(line.data(), line.data() + line.size(), *field);
    if (error != std::errc() || next == line.data() + line.size()) return false;
    line.remove_prefix(static_cast<std::size_t>(next - line.data()) + 1);
  }
  return true;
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
  if (!mode->Install()) {
    const int err = errno;
    mode.reset();  // the destructor undoes what was done
    errno = err;
  }
  return mode;
}

TtyMode::TtyMode(int fd) : fd_(fd) {}

bool TtyMode::Install() {
  if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  pending = 0;
  ending = 0;
  waiting = false;
  emergency[0].size = emergency[1].size = 0;

  for (int sig = 1; sig < NSIG; ++sig) {
    if (const Role role = RoleOf(sig); role != Role::kLeft) TakeOver(sig, role);
  }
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
  RetryTcsetattr(fd_, hung_up_ ? TCSANOW : TCSADRAIN, saved_settings);
  tty_fd = -1;
  RestoreDispositions();
}

bool TtyMode::CanStop() const {
  // The kernel's rule: a group is orphaned unless a member has its parent in the same session
  // but in another group (the shell that would continue it). The members looked at are this
  // process and those of its ancestors that share its group; init does not count as a parent.
  const pid_t group = ::getpgrp();
  const pid_t session = ::getsid(0);
  pid_t pid = ::getppid();
  for (int depth = 0; depth < kMaxAncestors; ++depth) {
    if (pid <= 1) return false;
    ProcessIds ids;
    if (!ReadProcessIds(pid, ids)) return true;  // unknown: the kernel decides
    if (ids.group != group) return ids.session == session;
    pid = ids.parent;
  }
  return true;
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

std::optional<unsigned char> TtyMode::SuspendCharacter() const {
  const cc_t c = saved_settings.c_cc[VSUSP];
  if (c == _POSIX_VDISABLE) return std::nullopt;
  return static_cast<unsigned char>(c);
}

int TtyMode::WakeFd() const {
  return wake_pipe[0];
}

void TtyMode::SetWaiting(bool now) {
  waiting = now;
}

unsigned TtyMode::TakeSignals() {
  char buffer[64];
  while (::read(wake_pipe[0], buffer, sizeof buffer) > 0) {
  }
  return pending.exchange(0);
}

int TtyMode::EndingSignal() const {
  return ending.load();
}

void TtyMode::SetEmergencyRestore(std::string_view bytes) {
  const int next = 1 - emergency_current.load();
  EmergencyBytes& e = emergency[static_cast<std::size_t>(next)];
  e.size = std::min(bytes.size(), e.data.size());
  std::memcpy(e.data.data(), bytes.data(), e.size);
  emergency_current = next;
}

void TtyMode::MarkHungUp() {
  hung_up_ = true;
}

void EmergencyRestore() {
  const int fd = tty_fd.exchange(-1);
  if (fd < 0) return;
  const EmergencyBytes& e = emergency[static_cast<std::size_t>(emergency_current.load())];
  io::WriteWithoutWaiting(fd, std::string_view(e.data.data(), e.size));
  ::tcsetattr(fd, TCSANOW, &saved_settings);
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
