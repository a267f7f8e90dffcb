// Driving the program key by key: the "done" condition is the program's own state, read from
// /proc (all keys read, sleeping for more) together with the picture on libvterm.
#include "list_run.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "bench_terminal.h"
#include "screen_check.h"

namespace bench {

// Starts the program in a scratch directory and keeps the model in state_ in step with it: each
// batch of keys goes to both, then Settle waits until the screen matches the model's page, and
// Fail throws with the difference. Output reaches screen_ through the callback given to the
// PtyRunner.
ListRun::ListRun(const Options& options) : options_(options) {
  testsupport::WriteFile(dir_.path() / "drucker.dat", Collection(options.entries));
  testsupport::PtyOptions pty;
  pty.argv = options.prefix;
  pty.argv.emplace_back(DAT2TDT_BINARY);
  pty.cwd = dir_.path();
  for (std::string& e : pty.env) {
    if (e.starts_with("TERM=")) e = "TERM=" + BenchTerm();
  }
  // The callback holds `this`, so the object must stay where it was built; pty_ is declared after
  // screen_ and is therefore destroyed first.
  pty_ = std::make_unique<testsupport::PtyRunner>(
      pty, [this](std::string_view bytes) { screen_.Feed(bytes); });
  probe_ = std::make_unique<ProgramProbe>(pty_->ProgramPid());
  if (!Settle(0)) Fail("the list did not come up");
}

void ListRun::Keys(const std::vector<Byte>& keys) {
  std::string bytes;
  for (const Byte k : keys) {
    bytes += XtermKey(k);
    state_ = Apply(state_, k, options_.entries);
  }
  // Taken before anything is sent, so the count holds none of this batch: two Downs and a PgDn
  // raise the target by 3 + 3 + 4 = 10 bytes.
  const std::uint64_t read = probe_->BytesRead() + bytes.size();
  // Small writes with the output read in between, so that neither side blocks the other.
  constexpr std::size_t kChunk = 512;
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    if (!pty_->Send(std::string_view(bytes).substr(at, kChunk))) Fail("the terminal took no keys");
    while (pty_->Pump(0ms)) {
    }
  }
  if (!Settle(read)) Fail("wrong picture after the keys");
}

testsupport::ExitStatus ListRun::End(std::string_view key) {
  pty_->Send(key);
  const auto status = pty_->Wait(options_.deadline);
  if (!status) Fail("the program did not end");
  return *status;
}

bool ListRun::Settle(std::uint64_t read) {
  const console::Page page = ListPage(state_, options_.entries);
  const bool done = pty_->WaitFor(
      [&] {
        // The picture alone proves nothing, since keys may leave it unchanged; the program must
        // also have read them and be asleep. The screen is compared last, only when both hold.
        return probe_->BytesRead() >= read && probe_->Waiting() &&
               Difference(screen_, page, BenchCaps()).empty();
      },
      options_.deadline);
  // Takes in output that is already waiting, so that OutputBytes counts it with this step.
  while (pty_->Pump(0ms)) {
  }
  return done;
}

void ListRun::Fail(const std::string& what) const {
  throw std::runtime_error(what + ": " +
                           Difference(screen_, ListPage(state_, options_.entries), BenchCaps()));
}

std::string OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  throw std::runtime_error(name + " not found on PATH");
}

}  // namespace bench
