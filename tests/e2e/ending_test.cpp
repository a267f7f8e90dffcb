// Every way the real program ends: keys that write nothing, file errors, Ctrl-C, signals,
// redirected standard streams and no terminal at all; the terminal is put back after each.
#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "support/case_name.h"
#include "toolkit/startup.h"

namespace e2e {
namespace {

using testsupport::CaseName;
using testsupport::kFirstRow;
using testsupport::kInstructions;
using testsupport::kRecordSize;
using testsupport::PrintTo;
using testsupport::ReadFile;
using Names = std::vector<std::string>;

// A key that must leave the list without writing; `name` becomes the first half of the test name.
// The view does not own its bytes, so `key` has to refer to text that outlives the test run, as
// literals do.
struct Quit {
  const char* name;
  std::string_view key;
};

// The bool says whether a drucker.tdt already exists before the program starts.
class KeysThatQuit : public ::testing::TestWithParam<std::tuple<Quit, bool>> {};

TEST_P(KeysThatQuit, WriteNothingAndKeepAnOldFile) {
  const auto& [quit, old_file] = GetParam();
  const TempDir dir;
  const auto tdt = dir.path() / "drucker.tdt";
  const std::string old_text = "TDT\r\nalt\r\n";
  // Whole seconds, which every file system stores exactly.
  const std::filesystem::file_time_type old_time = std::chrono::floor<std::chrono::seconds>(
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
  // The time is set after the write, since writing would move it to now. A day-old time also
  // exposes a rewrite with identical bytes, which comparing the text alone would miss.
  if (old_file) {
    WriteFile(tdt, old_text);
    std::filesystem::last_write_time(tdt, old_time);
  }

  ProgramRun run(dir.path(), Numbered(3));
  ASSERT_TRUE(run.WaitForList());
  run.Keys(quit.key);
  EXPECT_EQ(run.End(), ExitStatus::Exited(0));
  if (old_file) {
    // The whole directory listing is compared, so a temporary file left behind fails the test too.
    EXPECT_EQ(Entries(dir.path()), (Names{"drucker.dat", "drucker.tdt"}));
    EXPECT_EQ(ReadFile(tdt), old_text);
    EXPECT_EQ(std::filesystem::last_write_time(tdt), old_time);
  } else {
    EXPECT_EQ(Entries(dir.path()), Names{"drucker.dat"});
  }
  // After the end the first instruction line is still on the screen, while the first list row is
  // 80 blanks.
  EXPECT_EQ(run.Text(0, 0, 59), kInstructions[0]);
  EXPECT_EQ(run.Text(kFirstRow, 0, 80), std::string(80, ' '));
  run.ExpectTerminalPutBack();
}

// Five keys times two file states give ten cases, named like "Escape_OldFile" and "Escape_NoFile".
INSTANTIATE_TEST_SUITE_P(E2e, KeysThatQuit,
                         ::testing::Combine(::testing::Values(Quit{"Escape", key::kEscape},
                                                              Quit{"q", "q"}, Quit{"F1", key::kF1},
                                                              Quit{"Left", key::kLeft},
                                                              Quit{"Home", key::kHome}),
                                            ::testing::Bool()),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) +
                                  (std::get<1>(test.param) ? "_OldFile" : "_NoFile");
                         });

// Zero bytes count as a collection of no records, so the list still comes up. The second pass
// pages down first: moving in an empty list must not make Enter find a record. Each pass has its
// own directory.
TEST(EmptyCollection, EnterWritesNothingAndEndsNormally) {
  for (const std::string& keys : {std::string(key::kEnter), std::string(key::kPgDn) + "\r"}) {
    const TempDir dir;
    WriteFile(dir.path() / "drucker.dat", "");
    ProgramRun run(dir.path());
    ASSERT_TRUE(run.WaitForList());
    run.Keys(keys);
    EXPECT_EQ(run.End(), ExitStatus::Exited(0));
    EXPECT_EQ(Entries(dir.path()), Names{"drucker.dat"});
    run.ExpectTerminalPutBack();
  }
}

struct Failure {
  const char* name;
  bool dat_present;
  std::size_t dat_bytes;  // of three numbered records, cut or extended to this length
  // Also decides how far the run gets: only this case reaches the list and needs Enter to provoke
  // the error.
  bool tdt_is_directory;
  // Expected both as the exit status and, padded to three digits, in the error line.
  int code;
};

class FileErrors : public ::testing::TestWithParam<Failure> {};

TEST_P(FileErrors, StopWithTheRuntimeErrorLine) {
  const Failure& f = GetParam();
  const TempDir dir;
  if (f.dat_present) {
    std::string bytes = Collection(Numbered(3));
    // With 3 * kRecordSize + 1 this appends a single 'x', the start of a fourth record that is
    // never completed.
    bytes.resize(f.dat_bytes, 'x');
    WriteFile(dir.path() / "drucker.dat", bytes);
  }
  // A file within the directory shows afterwards that the directory was neither replaced nor
  // emptied.
  const auto inside = dir.path() / "drucker.tdt" / "inhalt";
  if (f.tdt_is_directory) {
    std::filesystem::create_directory(dir.path() / "drucker.tdt");
    WriteFile(inside, "bleibt");
  }
  const Names before = Entries(dir.path());

  ProgramRun run(dir.path());
  if (f.tdt_is_directory) {
    ASSERT_TRUE(run.WaitForList());
    run.Keys(key::kEnter);
  }
  EXPECT_EQ(run.End(), ExitStatus::Exited(f.code));

  // Room for three digits and the terminating null: code 2 gives "002".
  char number[4];
  std::snprintf(number, sizeof number, "%03d", f.code);
  const std::string line = std::string("Runtime error ") + number + " at ";
  // The location must be non-empty, stay on one line and end in exactly one period: "at create
  // drucker.tdt." matches, "at create drucker.tdt.." does not.
  EXPECT_TRUE(std::regex_search(run.Pty().Output(), std::regex(line + "[^\r\n]*[^.\r\n]\\.\r\n")))
      << run.Pty().Output();
  EXPECT_TRUE(run.Mentions(line));
  // No list was shown unless the records were all read.
  EXPECT_EQ(run.Mentions("\u2502"), f.tdt_is_directory);
  EXPECT_EQ(Entries(dir.path()), before);
  if (f.tdt_is_directory) {
    EXPECT_EQ(ReadFile(inside), "bleibt");
  }
  run.ExpectTerminalPutBack();
}

INSTANTIATE_TEST_SUITE_P(
    E2e, FileErrors,
    ::testing::Values(Failure{"MissingDat", false, 0, false, 2},
                      Failure{"PartRecord", true, 3 * kRecordSize + 1, false, 100},
                      Failure{"TdtIsDirectory", true, 3 * kRecordSize, true, 5}),
    CaseName());

// The screen stays as the stop leaves it ("^C" over the box's top-left corner); only the
// terminal's own cursor then goes to column 1 under the box, where the shell's prompt belongs.
TEST(Break, CtrlCInTheListEndsWith255AndWritesNothing) {
  const TempDir dir;
  ProgramRun run(dir.path(), Numbered(3));
  ASSERT_TRUE(run.WaitForList());
  run.Keys(key::kCtrlC);
  EXPECT_EQ(run.End(), ExitStatus::Exited(255));
  EXPECT_EQ(run.Text(4, 19, 13), "^CDrucker 1  ");
  EXPECT_EQ(run.Text(19, 19, 1), "\u2502");
  EXPECT_EQ(run.Screen().CursorRow(), 20);
  EXPECT_EQ(run.Screen().CursorCol(), 0);
  EXPECT_EQ(Entries(dir.path()), Names{"drucker.dat"});
  run.ExpectTerminalPutBack();
}

TEST(Break, SigtermInTheListWritesNothingAndPutsTheTerminalBack) {
  const TempDir dir;
  ProgramRun run(dir.path(), Numbered(3));
  ASSERT_TRUE(run.WaitForList());
  run.Pty().Signal(SIGTERM);
  // The program must still die of the signal, so that its parent sees the true cause; catching it
  // to restore the terminal and then exiting with a code would fail here.
  EXPECT_EQ(run.End(), ExitStatus::Signalled(SIGTERM));
  EXPECT_EQ(Entries(dir.path()), Names{"drucker.dat"});
  run.ExpectTerminalPutBack();
}

TEST(Streams, RedirectedStdinAndStdoutLeaveTheProgramOnTheTerminal) {
  const TempDir dir;
  const auto records = Numbered(3);
  WriteFile(dir.path() / "drucker.dat", Collection(records));
  // Were keys read from standard input, this "q" would end the list without writing.
  WriteFile(dir.path() / "stdin.txt", "q");
  auto options = Options(dir.path());
  options.stdin_path = (dir.path() / "stdin.txt").string();
  options.stdout_path = (dir.path() / "stdout.txt").string();
  ProgramRun run(options);
  ASSERT_TRUE(run.WaitForList());
  EXPECT_EQ(run.Text(0, 0, 59), kInstructions[0]);
  // Down moves from the first record to the second, hence records[1]. A written file proves that
  // the keys came from the terminal.
  run.ExpectKeysWrite(std::string(key::kDown) + std::string(key::kEnter), records[1]);
  // The banner is standard output's one line, so it went to the file.
  EXPECT_EQ(ReadFile(dir.path() / "stdout.txt"), std::string(toolkit::kBanner) + "\n");
}

TEST(Streams, WithoutATerminalTheProgramEndsBeforeTouchingAFile) {
  const TempDir dir;
  // No drucker.dat: a program that went on would stop with its file error on standard output.
  const auto run = testsupport::RunWithoutTerminal(Options(dir.path()), kDeadline);
  EXPECT_EQ(run.status, ExitStatus::Exited(1));
  EXPECT_TRUE(run.err.starts_with("dat2tdt: ")) << run.err;
  // The first line break must be the last character, so the message is exactly one line. Empty
  // output would pass this comparison, as both sides wrap to the same value, but the prefix check
  // above rules it out.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Entries(dir.path()), Names{});
}

}  // namespace
}  // namespace e2e
