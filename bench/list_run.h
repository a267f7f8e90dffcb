// The real program in a pseudo-terminal on a collection of BenchName records, driven key by
// key, its screen read through libvterm and checked against the list's model after each step.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "list_pages.h"
#include "program_probe.h"
#include "support/drucker_fixture.h"
#include "support/pty_runner.h"
#include "support/vterm_screen.h"

namespace bench {

using namespace std::chrono_literals;

class ListRun {
 public:
  struct Options {
    Word entries = 1000;
    std::vector<std::string> prefix;  // a program that runs ours, valgrind say
    // Every wait ends as soon as its condition holds; this only stops a broken run.
    std::chrono::milliseconds deadline = 20s;
  };
  // Starts the program and waits for the list; throws std::runtime_error when it fails.
  explicit ListRun(const Options& options);

  const std::filesystem::path& Dir() const { return dir_.path(); }
  const ProgramProbe& Probe() const { return *probe_; }
  std::size_t OutputBytes() const { return pty_->Output().size(); }
  ListState State() const { return state_; }

  // Sends navigation keys as xterm does and waits until the program has read them all,
  // waits for more, and shows the picture they lead to; throws when it shows another.
  void Keys(const std::vector<Byte>& keys);
  // Sends a key that ends the list and waits for the program to end; throws when it does not.
  testsupport::ExitStatus End(std::string_view key);

 private:
  bool Settle(std::uint64_t read);
  [[noreturn]] void Fail(const std::string& what) const;

  Options options_;
  testsupport::TempDir dir_;
  testsupport::VtermScreen screen_;
  std::unique_ptr<testsupport::PtyRunner> pty_;
  std::unique_ptr<ProgramProbe> probe_;
  ListState state_;
};

// A program found on PATH, as a shell finds it; throws when there is none.
std::string OnPath(const std::string& name);

}  // namespace bench
