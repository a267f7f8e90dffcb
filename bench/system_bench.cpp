// The real program measured from outside: bytes per key in a pseudo-terminal beside ncurses
// and the bound, a flood of keys, start-up CPU and memory, and instructions under callgrind.
//   system_bench keys | flood | startup | instructions
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench_terminal.h"
#include "frame_bound.h"
#include "list_pages.h"
#include "list_run.h"
#include "ncurses_replay.h"
#include "program_probe.h"
#include "report.h"
#include "screen_check.h"
#include "support/drucker_fixture.h"
#include "support/pty_runner.h"
#include "support/vterm_screen.h"

namespace bench {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

constexpr Word kEntries = 1000;
// Every wait ends as soon as its condition holds; these only stop a broken run.
constexpr milliseconds kDeadline = 20s;
constexpr milliseconds kValgrindDeadline = 300s;
constexpr std::string_view kQuit = "q";  // any other key ends the list without writing

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "system bench: %s\n", why.c_str());
  std::exit(1);
}

// Ends the list without writing; the program must end well.
void Quit(ListRun& run) {
  const testsupport::ExitStatus status = run.End(kQuit);
  if (!status.exited || status.code != 0) Die("the program did not end well");
}

std::vector<Byte> Repeat(Byte key, int n) {
  // Named, not returned in braces: braces would pick the constructor from a list of bytes.
  std::vector<Byte> keys(static_cast<std::size_t>(n), key);
  return keys;
}

std::string KindOf(ListState before, ListState after) {
  if (before == after) return "no change";
  if (before.top == after.top) return "highlight move";
  if (before.top + 1 == after.top || after.top + 1 == before.top) return "one-line scroll";
  return "page change";
}

struct Tally {
  int keys = 0;
  double ours = 0, ncurses = 0, bound = 0, writes = 0;
};

// Bytes per key: the scripted walk through the list, key by key.
void Keys() {
  std::vector<Byte> script = Repeat(kDown, 40);
  for (const Byte k : Repeat(kPgDn, 70)) script.push_back(k);
  script.push_back(kDown);  // on the last entry
  for (const Byte k : Repeat(kUp, 20)) script.push_back(k);
  for (const Byte k : Repeat(kPgUp, 70)) script.push_back(k);

  ListRun run(ListRun::Options{});
  NcursesReplay replay;
  console::Page shown = ListPage(run.State(), kEntries);
  // ncurses' bytes go to a terminal emulator of their own, to see that it shows the same.
  testsupport::VtermScreen ncurses_screen;
  ncurses_screen.Feed(replay.Frame(shown));
  CellDiffBound bound;
  bound.Full(shown);
  std::map<std::string, Tally> kinds;
  for (const Byte key : script) {
    const ListState before = run.State();
    const std::size_t bytes = run.OutputBytes();
    const std::uint64_t writes = run.Probe().WriteCalls();
    run.Keys({key});
    const console::Page page = ListPage(run.State(), kEntries);
    Tally& t = kinds[KindOf(before, run.State())];
    ++t.keys;
    t.ours += static_cast<double>(run.OutputBytes() - bytes);
    t.writes += static_cast<double>(run.Probe().WriteCalls() - writes);
    const std::string theirs = replay.Frame(page);
    ncurses_screen.Feed(theirs);
    if (const std::string d = Difference(ncurses_screen, page, BenchCaps()); !d.empty()) {
      Die("ncurses shows another picture: " + d);
    }
    t.ncurses += static_cast<double>(theirs.size());
    t.bound += static_cast<double>(bound.Frame(shown, page));
    shown = page;
  }
  Quit(run);

  for (const auto& [kind, t] : kinds) {
    const double n = t.keys;
    Row row{"keys: " + kind + " (" + std::to_string(t.keys) + " keys), bytes per key",
            t.ours / n,
            t.ncurses / n,
            t.bound / n,
            "",
            std::nullopt};
    if (kind == "no change") {
      row.target = "nothing sent";
      row.met = t.ours == 0;
    } else {
      // A one-line scroll and a page change at most 0.95 x what ncurses sends.
      row.target = "<= 0.95 x ncurses";
      row.met = t.ours <= 0.95 * t.ncurses;
      if (kind == "highlight move") {
        row.target = "<= 0.80 x ncurses, <= 1.1 x bound";
        row.met = t.ours <= 0.80 * t.ncurses && t.ours <= 1.1 * t.bound;
      }
    }
    Print(row);
  }
  for (const auto& [kind, t] : kinds) {
    if (kind == "no change") continue;
    Print({"keys: " + kind + ", write calls per key", t.writes / t.keys, std::nullopt, std::nullopt,
           "1 (one write per frame)", t.writes == t.keys});
  }
}

// A flood: 10,000 navigation keys as fast as the terminal takes them.
void Flood() {
  constexpr int kKeys = 10000;
  std::vector<Byte> keys;
  keys.reserve(kKeys);
  // A fixed mix that wanders through the whole list: mostly Down and PgDn, some going back.
  constexpr Byte kMix[] = {kDown, kDown, kPgDn, kDown, kUp,   kPgDn, kDown, kPgUp,
                           kDown, kDown, kPgDn, kUp,   kDown, kPgDn, kPgUp, kDown};
  for (int i = 0; i < kKeys; ++i)
    keys.push_back(kMix[static_cast<std::size_t>(i * 7 + i / 16) % std::size(kMix)]);
  ListRun run(ListRun::Options{});
  const std::size_t bytes = run.OutputBytes();
  const std::uint64_t writes = run.Probe().WriteCalls();
  run.Keys(keys);  // dies unless the program ends on the right picture
  const auto frames = static_cast<double>(run.Probe().WriteCalls() - writes);
  Quit(run);
  Print({"flood: 10,000 keys at once, write calls (frames)", frames, std::nullopt, std::nullopt,
         "right final picture", true});
  Print({"flood: 10,000 keys at once, bytes written",
         static_cast<double>(run.OutputBytes() - bytes), std::nullopt, std::nullopt, "",
         std::nullopt});
}

// The kernel splits a short run's time into user and sys by timer ticks, so only the total
// (which it measures exactly) is worth reporting.
struct Cpu {
  double user = 0, sys = 0;  // ms
  double Total() const { return user + sys; }
};

Cpu ChildCpu() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  return {ms(usage.ru_utime), ms(usage.ru_stime)};
}

// The CPU that the children of `run` used (they are all reaped when it returns); the median
// of `runs` tries, by total.
template <typename F>
Cpu MedianCpu(int runs, F run) {
  std::vector<Cpu> tries;
  for (int i = 0; i < runs; ++i) {
    const Cpu before = ChildCpu();
    run();
    const Cpu after = ChildCpu();
    tries.push_back({after.user - before.user, after.sys - before.sys});
  }
  std::sort(tries.begin(), tries.end(),
            [](const Cpu& a, const Cpu& b) { return a.Total() < b.Total(); });
  return tries[tries.size() / 2];
}

// Start-up: CPU of runs that end at the first key, and the largest resident set of them.
void Startup() {
  constexpr int kRuns = 11;
  const Cpu ours = MedianCpu(kRuns, [] {
    ListRun run(ListRun::Options{});
    Quit(run);
  });
  // Only our runs have ended so far, so the children's peak is theirs.
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  const auto kib = static_cast<double>(usage.ru_maxrss);
  // A program that only starts and ends: what any C++ program costs to start in this
  // harness (the fork before exec included).
  const Cpu empty = MedianCpu(kRuns, [] {
    testsupport::PtyOptions options;
    options.argv = {BENCH_EMPTY_PROGRAM};
    testsupport::PtyRunner pty(options);
    if (!pty.Wait(kDeadline)) Die("the empty program did not end");
  });
  Print({"start-up: CPU (user+sys) of a run ending at the first key, ms (median of 11)",
         ours.Total(), std::nullopt, std::nullopt, "<= 5 ms", ours.Total() <= 5});
  Print({"start-up: the same for an empty C++ program (the harness's floor), ms", empty.Total(),
         std::nullopt, std::nullopt, "", std::nullopt});
  Print({"memory: peak RSS of a run on 1000 records (ru_maxrss, largest of 11), KiB", kib,
         std::nullopt, std::nullopt, "<= 4096 KiB", kib <= 4096});
}

// Instructions counted by callgrind in its output file.
double Instructions(const std::filesystem::path& file) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("summary:")) return std::stod(line.substr(8));
  }
  Die("no summary in " + file.string());
}

std::vector<std::string> Callgrind(const std::filesystem::path& out) {
  return {OnPath("valgrind"), "--tool=callgrind", "--callgrind-out-file=" + out.string(),
          "--log-file=" + out.string() + ".log"};
}

// Runs a command, its standard output sent to standard error so that only table rows reach
// ours, and waits for it; its exit status, or -1 when it did not exit.
int Command(std::vector<std::string> args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  pid_t pid = 0;
  const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) Die("cannot start " + args[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) Die("lost " + args[0]);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ProgramCount {
  double first_frame = 0;  // up to the moment the list is shown and the program waits
  double whole = 0;        // the whole run
};

// The real program in the terminal under callgrind: `n` keys one at a time, then the end.
// Once the list is up, callgrind is told to dump what it has counted so far.
ProgramCount ProgramInstructions(Byte key, int n) {
  testsupport::TempDir out;
  const auto file = out.path() / "callgrind.out";
  {
    ListRun run({kEntries, Callgrind(file), kValgrindDeadline});
    if (Command({OnPath("callgrind_control"), "--dump", std::to_string(run.Probe().Pid())}) != 0) {
      Die("callgrind_control could not dump");
    }
    for (int i = 0; i < n; ++i) run.Keys({key});
    Quit(run);
  }
  const double first = Instructions(file.string() + ".1");
  return {first, first + Instructions(file)};
}

// The program body on the headless console under callgrind: `n` keys, then the end.
double BodyInstructions(const char* key, int n) {
  testsupport::TempDir out;
  const auto file = out.path() / "callgrind.out";
  std::vector<std::string> args = Callgrind(file);
  args.insert(args.end(), {BENCH_BODY_DRIVER, key, std::to_string(n)});
  if (Command(args) != 0) Die("the body driver failed");
  return Instructions(file);
}

void InstructionsPerKey() {
  const ProgramCount start = ProgramInstructions(kDown, 0);
  Print({"start-up: instructions to the first frame of the list (real program, callgrind)",
         start.first_frame, std::nullopt, std::nullopt, "", std::nullopt});
  struct Case {
    const char* name;
    const char* driver_key;
    Byte key;
    int n;  // every one of them moves: 999 Downs reach the last entry, 61 PgDns the last page
  };
  for (const Case c : {Case{"Down", "down", kDown, 600}, Case{"PgDn", "pgdn", kPgDn, 60}}) {
    const double body =
        (BodyInstructions(c.driver_key, c.n) - BodyInstructions(c.driver_key, 0)) / c.n;
    Print({std::string("instructions per ") + c.name + " at 1000 entries (body, headless)", body,
           std::nullopt, std::nullopt, "<= 100,000", body <= 100000});
  }
  for (const Case c : {Case{"Down", "down", kDown, 200}, Case{"PgDn", "pgdn", kPgDn, 60}}) {
    const double whole = (ProgramInstructions(c.key, c.n).whole - start.whole) / c.n;
    Print({std::string("instructions per ") + c.name +
               " at 1000 entries (real program: keys, list, presenter)",
           whole, std::nullopt, std::nullopt, "<= 100,000", whole <= 100000});
  }
  // Up on the first line: the key is read and decoded, the list sees nothing to do, and the
  // presenter finds nothing changed.
  const double nothing = (ProgramInstructions(kUp, 200).whole - start.whole) / 200;
  Print({"instructions per key that changes nothing (Up on the first line, real program)", nothing,
         std::nullopt, std::nullopt, "<= 20,000", nothing <= 20000});
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  try {
    if (what == "keys") {
      bench::Keys();
    } else if (what == "flood") {
      bench::Flood();
    } else if (what == "startup") {
      bench::Startup();
    } else if (what == "instructions") {
      bench::InstructionsPerKey();
    } else {
      std::fprintf(stderr, "usage: system_bench keys|flood|startup|instructions\n");
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "system bench %s: %s\n", what.c_str(), e.what());
    return 1;
  }
  return 0;
}
