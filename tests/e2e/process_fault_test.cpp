// Faults from outside the process, run against the real binary: signals of every kind, signals
// ignored at start, closed standard descriptors, too few descriptors, a write that waits for
// ever, too little memory. After each: the terminal put back and drucker.dat unchanged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "support/case_name.h"
#include "support/sanitizer.h"
#include "support/signal_lists.h"
#include "support/tmpfs_mount.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testsupport::CaseName;
using testsupport::PrintTo;
using testsupport::PtyOptions;
using testsupport::ReadFile;
using testsupport::SignalName;
using Names = std::vector<std::string>;

constexpr int kRecords = 3;
const std::string kNoDescriptors =
    "dat2tdt: keine freien Dateideskriptoren (/dev/tty lässt sich nicht öffnen)\n";

struct Fault {
  std::string name;
  std::function<void(PtyOptions&)> setup;  // null: the default options
  // Once the list is shown; null: the program ends before it shows one.
  std::function<void(ProgramRun&)> act;
  ExitStatus status;
  std::string error;  // all that standard error got
  std::string line;   // a line the terminal shows at the end, or none
  int written;        // the record drucker.tdt holds at the end; 0: there is none
  // So few descriptors are left that the sanitizers' runtime, which needs some of its own,
  // fails or waits: skipped in their build.
  bool no_room_for_sanitizers = false;
};

// Down, then Enter: the program goes on as if nothing had happened and writes record 2.
void ChooseTheSecond(ProgramRun& run) {
  run.Keys(std::string(key::kDown) + std::string(key::kEnter));
}

std::string Identifier(std::string name) {
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

PtyOptions::Limit Limit(decltype(RLIMIT_NOFILE) resource, rlim_t value) {
  return {resource, value};
}

std::vector<Fault> Faults() {
  std::vector<Fault> faults;
  // Every signal whose default action ends the process ends it, by that signal.
  std::vector<int> ending = testsupport::EndingSignals();
  for (const int sig : testsupport::FaultSignals()) ending.push_back(sig);
  faults.reserve(ending.size());
  for (const int sig : ending) {
    faults.push_back({Identifier(SignalName(sig)),
                      // No core file of the signals that dump one.
                      [](PtyOptions& o) { o.limits = {Limit(RLIMIT_CORE, 0)}; },
                      [sig](ProgramRun& run) { run.Pty().Signal(sig); }, ExitStatus::Signalled(sig),
                      "", "", 0});
  }
  // Ignored by the program, so that writes report them, or by whoever started it.
  for (const int sig : {SIGPIPE, SIGXFSZ}) {
    faults.push_back({Identifier(SignalName(sig)) + "_Ignored", nullptr,
                      [sig](ProgramRun& run) {
                        run.Pty().Signal(sig);
                        ChooseTheSecond(run);
                      },
                      ExitStatus::Exited(0), "", "", 2});
  }
  for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1}) {
    faults.push_back({Identifier(SignalName(sig)) + "_IgnoredAtStart",
                      [sig](PtyOptions& o) { o.ignored_signals = {sig}; },
                      [sig](ProgramRun& run) {
                        run.Pty().Signal(sig);
                        ChooseTheSecond(run);
                      },
                      ExitStatus::Exited(0), "", "", 2});
  }
  // Closed standard descriptors are /dev/null while the program runs on /dev/tty.
  const std::vector<std::vector<int>> closed_sets = {{0}, {1}, {2}, {1, 2}, {0, 1, 2}};
  for (const std::vector<int>& closed : closed_sets) {
    std::string name = "Closed";
    for (const int fd : closed) {
      name += '_';
      name += std::to_string(fd);
    }
    faults.push_back({name, [closed](PtyOptions& o) { o.closed = closed; },
                      [closed](ProgramRun& run) {
                        for (const int fd : closed) {
                          const fs::path link = "/proc/" + std::to_string(run.Pty().ProgramPid()) +
                                                "/fd/" + std::to_string(fd);
                          EXPECT_EQ(fs::read_symlink(link), "/dev/null") << "descriptor " << fd;
                        }
                        ChooseTheSecond(run);
                      },
                      ExitStatus::Exited(0), "", "", 2});
  }
  // Too few descriptors for the terminal (the program needs four beyond 0, 1 and 2), then for
  // drucker.dat: said as such, with the status of too many open files.
  for (const rlim_t n : std::vector<rlim_t>{4, 5, 6}) {
    faults.push_back({"Descriptors_" + std::to_string(n),
                      [n](PtyOptions& o) { o.limits = {Limit(RLIMIT_NOFILE, n)}; }, nullptr,
                      ExitStatus::Exited(4), kNoDescriptors, "", 0});
  }
  faults.push_back({"Descriptors_3_StdinClosed",
                    [](PtyOptions& o) {
                      o.closed = {0};
                      o.limits = {Limit(RLIMIT_NOFILE, 3)};
                    },
                    nullptr, ExitStatus::Exited(4), kNoDescriptors, "", 0, true});
  faults.push_back({"Descriptors_7", [](PtyOptions& o) { o.limits = {Limit(RLIMIT_NOFILE, 7)}; },
                    nullptr, ExitStatus::Exited(4), "", "Runtime error 004 at open drucker.dat.", 0,
                    true});
  return faults;
}

class ProcessFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(ProcessFaults, EndAsTheyMustAndPutTheTerminalBack) {
  const Fault& f = GetParam();
  if (f.no_room_for_sanitizers && testsupport::kAddressSanitizer) {
    GTEST_SKIP() << "the sanitizers' runtime finds no descriptor of its own under this limit";
  }
  const TempDir dir;
  const TempDir aside;  // standard error's file, out of the program's directory
  const auto records = Numbered(kRecords);
  WriteFile(dir.path() / "drucker.dat", Collection(records));
  auto options = Options(dir.path());
  options.stderr_path = (aside.path() / "stderr").string();
  if (f.setup) f.setup(options);

  ProgramRun run(options);
  if (f.act) {
    ASSERT_TRUE(run.WaitForList()) << ReadFile(options.stderr_path);
    f.act(run);
  }
  EXPECT_EQ(run.End(), f.status);
  EXPECT_EQ(ReadFile(options.stderr_path), f.error);
  if (!f.line.empty()) {
    EXPECT_TRUE(run.Mentions(f.line)) << run.Pty().Output();
  }
  EXPECT_EQ(ReadFile(dir.path() / "drucker.dat"), Collection(records));
  if (f.written > 0) {
    EXPECT_EQ(Entries(dir.path()), (Names{"drucker.dat", "drucker.tdt"}));
    EXPECT_TRUE(testsupport::HoldsTdtOf(dir.path() / "drucker.tdt",
                                        records[static_cast<std::size_t>(f.written - 1)]));
  } else {
    EXPECT_EQ(Entries(dir.path()), Names{"drucker.dat"});
  }
  run.ExpectTerminalPutBack();
}

INSTANTIATE_TEST_SUITE_P(E2e, ProcessFaults, ::testing::ValuesIn(Faults()), CaseName());

// Where /dev/null cannot be opened for a closed standard descriptor, the program ends before it
// does anything else, with a line on standard error. A read-only file is bound over /dev/null
// for that, in a mount namespace of the test's own.
TEST(ProcessFaults, ClosedDescriptorWithoutDevNullEndsAtOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: /dev/null is covered by a bind mount";
  const TempDir dir;
  const TempDir aside;
  WriteFile(dir.path() / "drucker.dat", Collection(Numbered(kRecords)));
  WriteFile(aside.path() / "null", "");
  const testsupport::BindMount mount(aside.path() / "null", "/dev/null");
  if (!mount.Mounted()) GTEST_SKIP() << "no mount namespace of our own: " << mount.Refusal();
  auto options = Options(dir.path());
  options.stderr_path = (aside.path() / "stderr").string();
  options.closed = {STDOUT_FILENO};
  ProgramRun run(options);
  EXPECT_EQ(run.End(), ExitStatus::Exited(1));
  EXPECT_EQ(ReadFile(options.stderr_path), "dat2tdt: /dev/null lässt sich nicht öffnen\n");
  EXPECT_EQ(run.Pty().Output(), "") << "the terminal was touched";
  EXPECT_EQ(Entries(dir.path()), Names{"drucker.dat"});
}

// The descriptor of `pid` that the system call it waits in works on, when that call is
// write(2); -1 otherwise.
int WaitsInWriteTo(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  std::string fd;
  in >> number >> fd;
  return number == SYS_write && in ? static_cast<int>(std::stol(fd, nullptr, 16)) : -1;
}

// A printer that is offline: a terminal whose output is stopped, so a write to it waits until
// it is started again. drucker.tdt in `dir` is the user's own link to it.
class OfflinePrinter {
 public:
  explicit OfflinePrinter(const fs::path& dir) {
    char name[128];
    if (::openpty(&master_, &printer_, name, nullptr, nullptr) != 0 ||
        ::tcflow(printer_, TCOOFF) != 0) {
      throw std::runtime_error("no pseudo-terminal for the printer");
    }
    name_ = name;
    fs::create_symlink(name_, dir / "drucker.tdt");
  }
  ~OfflinePrinter() {
    ::close(printer_);
    ::close(master_);
  }
  OfflinePrinter(const OfflinePrinter&) = delete;
  OfflinePrinter& operator=(const OfflinePrinter&) = delete;

  const fs::path& Name() const { return name_; }
  void Start() const { ::tcflow(printer_, TCOON); }

  // Waits until the program `run` has chosen with Enter is blocked in its write to the printer.
  bool WaitForTheWrite(ProgramRun& run) const {
    const pid_t pid = run.Pty().ProgramPid();
    return run.WaitFor([&] {
      const int fd = WaitsInWriteTo(pid);
      std::error_code error;
      return fd >= 0 &&
             fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd),
                              error) == name_;
    });
  }

 private:
  int master_ = -1;
  int printer_ = -1;
  fs::path name_;
};

// The write to an offline printer waits for ever. A signal that ends the program ends it at
// once, with the terminal put back.
TEST(ProcessFaults, SignalEndsTheProgramWhileAWriteWaits) {
  for (const int sig : {SIGTERM, SIGHUP, SIGUSR1}) {
    SCOPED_TRACE(SignalName(sig));
    const TempDir dir;
    const auto records = Numbered(kRecords);
    WriteFile(dir.path() / "drucker.dat", Collection(records));
    const OfflinePrinter printer(dir.path());

    ProgramRun run(dir.path());
    ASSERT_TRUE(run.WaitForList());
    run.Keys(key::kEnter);
    EXPECT_TRUE(printer.WaitForTheWrite(run))
        << "the program does not wait in its write to the stopped terminal";
    run.Pty().Signal(sig);
    EXPECT_EQ(run.End(), ExitStatus::Signalled(sig));
    EXPECT_EQ(ReadFile(dir.path() / "drucker.dat"), Collection(records));
    EXPECT_EQ(Entries(dir.path()), (Names{"drucker.dat", "drucker.tdt"}));
    EXPECT_EQ(fs::read_symlink(dir.path() / "drucker.tdt"), printer.Name());
    run.ExpectTerminalPutBack();
  }
}

// The terminal hangs up while the program waits in its write, with SIGHUP ignored (nohup): the
// hang-up shows only as the next frame's refused write, once the printer takes the file. The
// program still ends as a hang-up ends it, never with success.
TEST(ProcessFaults, HangUpWhileWritingUnderNohupEndsAsSighup) {
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat", Collection(Numbered(kRecords)));
  const OfflinePrinter printer(dir.path());
  PtyOptions options = Options(dir.path());
  options.ignored_signals = {SIGHUP};

  ProgramRun run(options);
  ASSERT_TRUE(run.WaitForList());
  run.Keys(key::kEnter);
  ASSERT_TRUE(printer.WaitForTheWrite(run));
  run.Pty().HangUp();
  printer.Start();
  EXPECT_EQ(run.Pty().Wait(kDeadline), ExitStatus::Signalled(SIGHUP));
}

// Under a limit of the address space (ulimit -v) that leaves too little for the collection,
// the program ends with one line on standard error and the terminal put back; it never
// aborts. The limits tried are those below the least under which the list comes up (found by
// halving), down to where the program no longer starts: the dynamic loader refuses, or the C
// library fails, before anything touched the terminal.
TEST(ProcessFaults, OutOfMemoryEndsWithALineAndTheTerminalBack) {
  if (testsupport::kAddressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
  }
  constexpr rlim_t kStep = rlim_t{128} * 1024;
  const TempDir dir;
  const TempDir aside;
  const auto records = Numbered(1000);
  WriteFile(dir.path() / "drucker.dat", Collection(records));
  enum class Outcome { kList, kNoStart, kOutOfMemory, kOther };
  const auto run_under = [&](rlim_t limit) {
    SCOPED_TRACE("limit " + std::to_string(limit / 1024) + " KiB");
    auto options = Options(dir.path());
    options.stderr_path = (aside.path() / "stderr").string();
    options.limits = {Limit(RLIMIT_AS, limit), Limit(RLIMIT_CORE, 0)};
    ProgramRun run(options);
    std::optional<ExitStatus> status;
    if (!run.WaitFor([&] { return run.ListShown() || (status = run.Pty().Wait(0ms)); })) {
      ADD_FAILURE() << "neither the list nor an end: " << run.Joined();
      return Outcome::kOther;
    }
    if (!status) {
      run.Keys(key::kEscape);
      status = run.End();
    }
    const std::string error = ReadFile(options.stderr_path);
    EXPECT_EQ(ReadFile(dir.path() / "drucker.dat"), Collection(records));
    EXPECT_EQ(Entries(dir.path()), Names{"drucker.dat"});
    if (*status != ExitStatus::Exited(0) && run.Pty().Output().empty()) {
      EXPECT_TRUE(testsupport::SameTermios(run.Pty().TermiosBefore(), run.Pty().TermiosNow()));
      return Outcome::kNoStart;
    }
    run.ExpectTerminalPutBack();
    if (*status == ExitStatus::Exited(0) && error.empty()) return Outcome::kList;
    EXPECT_EQ(*status, ExitStatus::Exited(1));
    EXPECT_EQ(error, "dat2tdt: zu wenig Arbeitsspeicher\n");
    return *status == ExitStatus::Exited(1) ? Outcome::kOutOfMemory : Outcome::kOther;
  };
  rlim_t low = rlim_t{1024} * 1024;
  rlim_t high = rlim_t{32} * 1024 * 1024;
  ASSERT_EQ(run_under(high), Outcome::kList);
  while (high - low > kStep) {
    const rlim_t middle = low + (high - low) / 2;
    const Outcome outcome = run_under(middle);
    ASSERT_NE(outcome, Outcome::kOther);
    (outcome == Outcome::kList ? high : low) = middle;
  }
  int out_of_memory = 0;
  for (rlim_t limit = high - kStep; limit > kStep; limit -= kStep) {
    const Outcome outcome = run_under(limit);
    if (outcome == Outcome::kNoStart) break;
    EXPECT_EQ(outcome, Outcome::kOutOfMemory);
    ++out_of_memory;
  }
  EXPECT_GT(out_of_memory, 0) << "no limit below " << high / 1024 << " KiB ran out of memory";
}

}  // namespace
}  // namespace e2e
