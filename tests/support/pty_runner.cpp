// openpty, fork and execve with argv and environment built before the fork; the child's end
// is watched through a pidfd, its output read under deadlines.
#include "support/pty_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// How often WaitFor looks at its condition when no output arrives.
constexpr milliseconds kRecheck{10};
// How long Send waits for a program that does not read its input.
constexpr milliseconds kSendLimit{30000};

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

int Remaining(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// A descriptor that becomes readable when the child ends (the C library's wrapper for it is
// not declared for C++ everywhere).
int PidFd(pid_t pid) {
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

ExitStatus FromWaitStatus(int status) {
  return WIFEXITED(status) ? ExitStatus::Exited(WEXITSTATUS(status))
                           : ExitStatus::Signalled(WTERMSIG(status));
}

// argv and envp as execve wants them, built before fork so the child only calls
// async-signal-safe functions.
struct ExecArgs {
  explicit ExecArgs(const PtyOptions& options) {
    if (options.argv.empty()) throw std::runtime_error("PtyOptions.argv is empty");
    for (const auto& a : options.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : options.env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
  }
  std::vector<char*> argv;
  std::vector<char*> envp;
};

// In the child: `path` opened with `flags` as descriptor `target`.
void Redirect(const std::string& path, int flags, int target) {
  if (path.empty()) return;
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0 || ::dup2(fd, target) < 0) ::_exit(126);
  ::close(fd);
}

// In the child: working directory, redirections, descriptors, signals, limits, then the
// program. Never returns.
[[noreturn]] void ExecChild(const PtyOptions& options, const ExecArgs& args) {
  Redirect(options.stdin_path, O_RDONLY, STDIN_FILENO);
  Redirect(options.stdout_path, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
  Redirect(options.stderr_path, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
  // The program gets the standard descriptors only, as from a shell: what it opens itself
  // then has known numbers, and descriptor limits mean what they say.
  ::close_range(STDERR_FILENO + 1, ~0u, 0);
  for (const int fd : options.closed) ::close(fd);
  if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(126);
  // Signals as an interactive shell starts a job: each at its default and none blocked,
  // whatever the test runner inherited (a background job ignores SIGINT and SIGQUIT, the
  // job-control parent SIGHUP); then those the case wants ignored.
  for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const int sig : options.ignored_signals) ::signal(sig, SIG_IGN);
  for (const PtyOptions::Limit& limit : options.limits) {
    const rlimit value{limit.value, limit.value};
    if (::setrlimit(limit.resource, &value) != 0) ::_exit(126);
  }
  ::execve(args.argv[0], args.argv.data(), args.envp.data());
  ::_exit(127);
}

// In the child, job-control mode: behaves like a shell running one foreground job. Writes
// the job's pid to report_fd, waits for it and ends the way it ended.
[[noreturn]] void RunJob(const PtyOptions& options, const ExecArgs& args, int report_fd) {
  int go[2];
  if (::pipe(go) != 0) ::_exit(126);
  const pid_t job = ::fork();
  if (job < 0) ::_exit(126);
  if (job == 0) {
    ::close(report_fd);
    ::close(go[1]);
    ::setpgid(0, 0);
    char c;
    // Start only once the job is the terminal's foreground group.
    while (::read(go[0], &c, 1) < 0 && errno == EINTR) {
    }
    ::close(go[0]);
    ExecChild(options, args);
  }
  ::close(go[0]);
  // A hang-up signals only the session's leader; it stays to report how the job ended.
  ::signal(SIGHUP, SIG_IGN);
  ::setpgid(job, job);
  ::tcsetpgrp(STDIN_FILENO, job);
  while (::write(go[1], "g", 1) < 0 && errno == EINTR) {
  }
  ::close(go[1]);
  while (::write(report_fd, &job, sizeof job) < 0 && errno == EINTR) {
  }
  ::close(report_fd);
  int status = 0;
  while (::waitpid(job, &status, 0) < 0) {
    if (errno != EINTR) ::_exit(126);
  }
  if (WIFEXITED(status)) ::_exit(WEXITSTATUS(status));
  // End by the same signal, without a core file of our own.
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  ::signal(WTERMSIG(status), SIG_DFL);
  sigset_t all;
  ::sigemptyset(&all);
  ::sigprocmask(SIG_SETMASK, &all, nullptr);
  ::kill(::getpid(), WTERMSIG(status));
  ::_exit(128 + WTERMSIG(status));
}

void AppendIfSet(std::vector<std::string>& env, const char* name) {
  if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
}

}  // namespace

void PrintTo(const ExitStatus& status, std::ostream* os) {
  if (status.exited) {
    *os << "exit status " << status.code;
  } else {
    *os << "killed by signal " << status.signal << " (" << ::strsignal(status.signal) << ")";
  }
}

std::vector<std::string> DefaultEnvironment() {
  std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                  "PATH=/usr/local/bin:/usr/bin:/bin"};
  // Sanitizer settings of the test run apply to the program too.
  AppendIfSet(env, "ASAN_OPTIONS");
  AppendIfSet(env, "UBSAN_OPTIONS");
  AppendIfSet(env, "LSAN_OPTIONS");
  return env;
}

PtyRunner::PtyRunner(const PtyOptions& options, Sink sink) : sink_(std::move(sink)) {
  const ExecArgs args(options);
  winsize size{};
  size.ws_row = options.rows;
  size.ws_col = options.cols;
  int slave = -1;
  const termios* settings = options.settings ? &*options.settings : nullptr;
  if (::openpty(&master_, &slave, nullptr, settings, &size) != 0) Fail("openpty");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  if (::tcgetattr(slave, &before_) != 0) Fail("tcgetattr");
  int report[2] = {-1, -1};
  if (options.job_control && ::pipe2(report, O_CLOEXEC) != 0) Fail("pipe");

  child_ = ::fork();
  if (child_ < 0) Fail("fork");
  if (child_ == 0) {
    ::close(master_);
    if (::login_tty(slave) != 0) ::_exit(126);
    if (options.job_control) {
      ::close(report[0]);
      RunJob(options, args, report[1]);
    }
    ExecChild(options, args);
  }
  ::close(slave);
  program_ = child_;
  if (options.job_control) {
    ::close(report[1]);
    pid_t job = -1;
    ssize_t n;
    while ((n = ::read(report[0], &job, sizeof job)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (n != static_cast<ssize_t>(sizeof job)) throw std::runtime_error("job did not start");
    program_ = job;
  }
  pidfd_ = PidFd(child_);
  if (pidfd_ < 0) Fail("pidfd_open");
}

PtyRunner::~PtyRunner() {
  if (!status_) {
    ::kill(program_, SIGKILL);
    ::kill(child_, SIGKILL);
    Reap(true);
  }
  if (pidfd_ >= 0) ::close(pidfd_);
  if (master_ >= 0) ::close(master_);
}

void PtyRunner::Reap(bool block) {
  if (status_) return;
  int status = 0;
  pid_t r;
  while ((r = ::waitpid(child_, &status, block ? 0 : WNOHANG)) < 0 && errno == EINTR) {
  }
  if (r == child_) status_ = FromWaitStatus(status);
}

bool PtyRunner::Send(std::string_view bytes) {
  const auto deadline = Clock::now() + kSendLimit;
  while (!bytes.empty() && master_ >= 0 && Clock::now() < deadline) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        // The program is not reading and its input buffer is full: wait for room.
        pollfd p{master_, POLLOUT, 0};
        ::poll(&p, 1, Remaining(deadline));
        continue;
      }
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return bytes.empty();
}

bool PtyRunner::Pump(milliseconds max_wait) {
  if (master_ < 0 || eof_) return false;
  pollfd p{master_, POLLIN, 0};
  int r;
  while ((r = ::poll(&p, 1, static_cast<int>(max_wait.count()))) < 0 && errno == EINTR) {
  }
  if (r <= 0) return false;
  bool got = false;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      const std::string_view chunk(buffer, static_cast<std::size_t>(n));
      output_.append(chunk);
      if (sink_) sink_(chunk);
      got = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN: all read for now. EIO (or end of file): no process has the terminal open; for good
    // once the program has ended. Until then it may open it again, as one started with all its
    // standard descriptors closed does: a moment's pause rather than a spin meanwhile.
    if (n == 0 || errno != EAGAIN) {
      Reap(false);
      if (status_) {
        eof_ = true;
      } else if (!got) {
        ::poll(nullptr, 0, 1);
      }
    }
    return got;
  }
}

bool PtyRunner::WaitFor(const std::function<bool()>& done, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!done()) {
    if (master_ < 0 || eof_ || Clock::now() >= deadline) return done();
    Pump(std::min(kRecheck, milliseconds(Remaining(deadline))));
  }
  return true;
}

long PtyRunner::InputQueued() const {
  char name[128];
  if (master_ < 0 || ::ptsname_r(master_, name, sizeof name) != 0) return -1;
  // A short-lived second opening of the program's side; O_NOCTTY keeps it from us.
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) return -1;
  int queued = -1;
  if (::ioctl(slave, FIONREAD, &queued) != 0) queued = -1;
  ::close(slave);
  return queued;
}

bool PtyRunner::WaitInputRead(milliseconds timeout) {
  // Looked at every millisecond: a test that sends the rest of a key next wants to know soon.
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (InputQueued() == 0) return true;
    if (Clock::now() >= deadline) return false;
    if (!Pump(milliseconds(1)) && (master_ < 0 || eof_)) return false;
  }
}

void PtyRunner::Resize(unsigned short rows, unsigned short cols) {
  winsize size{};
  size.ws_row = rows;
  size.ws_col = cols;
  if (master_ >= 0) ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtyRunner::Signal(int sig) {
  if (!status_) ::kill(program_, sig);
}

void PtyRunner::HangUp() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

std::optional<ExitStatus> PtyRunner::Wait(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    Reap(false);
    const bool drained = master_ < 0 || eof_;
    if (status_ && drained) return status_;
    const int left = Remaining(deadline);
    if (left == 0) return status_ && drained ? status_ : std::nullopt;
    pollfd p[2] = {{pidfd_, POLLIN, 0}, {drained ? -1 : master_, POLLIN, 0}};
    if (status_) p[0].fd = -1;
    const int r = ::poll(p, 2, left);
    if (r > 0 && p[1].revents != 0) Pump(milliseconds(0));
  }
}

termios PtyRunner::TermiosNow() const {
  termios now{};
  if (master_ < 0 || ::tcgetattr(master_, &now) != 0) {
    throw std::runtime_error("the terminal's settings cannot be read");
  }
  return now;
}

void PtyRunner::SetTermios(const termios& settings) {
  if (master_ < 0 || ::tcsetattr(master_, TCSANOW, &settings) != 0) {
    throw std::runtime_error("the terminal's settings cannot be changed");
  }
}

bool PtyRunner::Stopped() {
  Reap(false);
  if (status_) return false;
  std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The state follows the parenthesised command name.
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T';
}

bool SameTermios(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         ::cfgetispeed(&a) == ::cfgetispeed(&b) && ::cfgetospeed(&a) == ::cfgetospeed(&b);
}

std::string Describe(const termios& t) {
  std::ostringstream os;
  os << std::hex << "iflag=" << t.c_iflag << " oflag=" << t.c_oflag << " cflag=" << t.c_cflag
     << " lflag=" << t.c_lflag << std::dec << " (echo " << ((t.c_lflag & ECHO) != 0) << ", icanon "
     << ((t.c_lflag & ICANON) != 0) << ", isig " << ((t.c_lflag & ISIG) != 0) << ", opost "
     << ((t.c_oflag & OPOST) != 0) << ") cc=";
  for (const cc_t c : t.c_cc) os << static_cast<int>(c) << ' ';
  return os.str();
}

DetachedRun RunWithoutTerminal(const PtyOptions& options, milliseconds timeout) {
  const ExecArgs args(options);
  int out[2];
  int err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) Fail("pipe");
  const pid_t child = ::fork();
  if (child < 0) Fail("fork");
  if (child == 0) {
    if (::setsid() < 0) ::_exit(126);
    const int null = ::open("/dev/null", O_RDONLY);
    if (null < 0 || ::dup2(null, STDIN_FILENO) < 0 || ::dup2(out[1], STDOUT_FILENO) < 0 ||
        ::dup2(err[1], STDERR_FILENO) < 0) {
      ::_exit(126);
    }
    PtyOptions plain = options;
    plain.stdin_path.clear();
    plain.stdout_path.clear();
    plain.stderr_path.clear();
    ExecChild(plain, args);
  }
  ::close(out[1]);
  ::close(err[1]);
  const int pidfd = PidFd(child);
  DetachedRun run;
  const auto deadline = Clock::now() + timeout;
  pollfd p[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {pidfd, POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  bool ended = false;
  while ((p[0].fd >= 0 || p[1].fd >= 0 || !ended) && Remaining(deadline) > 0) {
    if (::poll(p, 3, Remaining(deadline)) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (p[i].fd < 0 || p[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(p[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(p[i].fd);
        p[i].fd = -1;
      }
    }
    if (p[2].revents != 0) {
      ended = true;
      p[2].fd = -1;
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (p[i].fd >= 0) ::close(p[i].fd);
  }
  if (pidfd >= 0) ::close(pidfd);
  if (!ended) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (ended) run.status = FromWaitStatus(status);
  return run;
}

}  // namespace testsupport
