// The real program under valgrind memcheck in a pseudo-terminal, on every way it can end:
// a printer chosen and written, the list left without writing, Ctrl-C, and the I/O failure
// stop. Any memory error or leak makes valgrind end the run with kErrors.
//   memory_check LOG_DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "list_run.h"
#include "support/drucker_fixture.h"
#include "support/pty_runner.h"

namespace bench {
namespace {

constexpr int kErrors = 99;
constexpr Word kEntries = 40;
constexpr auto kDeadline = 300s;

std::vector<std::string> Memcheck(const std::filesystem::path& logs, const std::string& name) {
  return {OnPath("valgrind"),
          "--tool=memcheck",
          "--leak-check=full",
          "--show-leak-kinds=definite,indirect,possible",
          "--errors-for-leak-kinds=definite,indirect,possible",
          "--error-exitcode=" + std::to_string(kErrors),
          std::string("--suppressions=") + BENCH_VALGRIND_SUPPRESSIONS,
          "--log-file=" + (logs / (name + ".log")).string()};
}

bool Report(const char* what, const testsupport::ExitStatus& status, int expected,
            const std::string& also_wrong = "") {
  const bool ok = status.exited && status.code == expected && also_wrong.empty();
  std::printf("%-46s exit %3d (wanted %3d)  %s%s\n", what, status.exited ? status.code : -1,
              expected, ok ? "clean" : "FAILED",
              also_wrong.empty() ? "" : (": " + also_wrong).c_str());
  return ok;
}

// Walks through the list, chooses with Enter, and checks the file written for that entry.
bool ChooseAndWrite(const std::filesystem::path& logs) {
  ListRun run({kEntries, Memcheck(logs, "write"), kDeadline});
  // Downs that scroll, two pages on, back up and a page back, then down to entry 12.
  std::vector<Byte> keys;
  for (const auto& [key, n] :
       {std::pair{kDown, 20}, {kPgDn, 2}, {kUp, 5}, {kPgUp, 1}, {kDown, 3}}) {
    keys.resize(keys.size() + static_cast<std::size_t>(n), key);
  }
  for (const Byte k : keys) run.Keys({k});
  const ListState at = run.State();
  const auto status = run.End("\r");
  const testsupport::Record chosen = Records(kEntries)[at.top + at.cursor - 1u];
  const std::string text = testsupport::ReadFile(run.Dir() / "drucker.tdt");
  // Header line 8 is the writer's own notice; everything else follows from the record.
  std::size_t line8 = 0;
  for (int i = 0; i < 7 && line8 != std::string::npos; ++i) line8 = text.find("\r\n", line8) + 2;
  const std::string notice = text.substr(line8, text.find("\r\n", line8) - line8);
  const bool written = text == testsupport::ExpectedTdt(chosen, notice);
  return Report("list, keys, Enter, drucker.tdt written", status, 0,
                written ? "" : "drucker.tdt is not the chosen printer's");
}

bool LeaveWithout(const std::filesystem::path& logs, const char* what, const std::string& name,
                  std::string_view key, int expected) {
  ListRun run({kEntries, Memcheck(logs, name), kDeadline});
  run.Keys({kPgDn, kDown, kUp});
  const auto status = run.End(key);
  const bool untouched = !std::filesystem::exists(run.Dir() / "drucker.tdt");
  return Report(what, status, expected, untouched ? "" : "drucker.tdt was written");
}

bool MissingCollection(const std::filesystem::path& logs) {
  testsupport::TempDir dir;
  testsupport::PtyOptions options;
  options.argv = Memcheck(logs, "stop");
  options.argv.emplace_back(DAT2TDT_BINARY);
  options.cwd = dir.path();
  testsupport::PtyRunner pty(options);
  const auto status = pty.Wait(kDeadline);
  if (!status) throw std::runtime_error("the program without drucker.dat did not end");
  return Report("no drucker.dat: the I/O failure stop", *status, 2);
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: memory_check LOG_DIR\n");
    return 2;
  }
  const std::filesystem::path logs = std::filesystem::absolute(argv[1]);
  std::filesystem::create_directories(logs);
  try {
    bool ok = bench::ChooseAndWrite(logs);
    ok = bench::LeaveWithout(logs, "list left with q, nothing written", "quit", "q", 0) && ok;
    ok = bench::LeaveWithout(logs, "Ctrl-C in the list", "break", "\x03", 255) && ok;
    ok = bench::MissingCollection(logs) && ok;
    std::printf("valgrind logs: %s\n", logs.c_str());
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "memory check: %s\n", e.what());
    return 1;
  }
}
