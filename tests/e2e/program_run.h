// The real dat2tdt in a pseudo-terminal on a fixture directory, its screen read through libvterm.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/types.h"
#include "support/drucker_fixture.h"
#include "support/list_screen.h"
#include "support/pty_runner.h"
#include "support/vterm_screen.h"

namespace e2e {

using namespace std::chrono_literals;

// What xterm sends for the keys the tests press.
namespace key {
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kPgUp = "\x1b[5~";
inline constexpr std::string_view kPgDn = "\x1b[6~";
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEscape = "\x1b";
inline constexpr std::string_view kCtrlC = "\x03";
}  // namespace key

// n times the same key.
std::string Times(int n, std::string_view k);

// Generous: each wait ends as soon as its condition holds.
inline constexpr auto kDeadline = 10s;

// The options for running the binary in `dir` (TERM=xterm-256color, LANG=C.UTF-8, 80x25).
testsupport::PtyOptions Options(const std::filesystem::path& dir);

class ProgramRun {
 public:
  explicit ProgramRun(const testsupport::PtyOptions& options);
  explicit ProgramRun(const std::filesystem::path& dir) : ProgramRun(Options(dir)) {}
  // Writes `records` as drucker.dat in `dir` first.
  ProgramRun(const std::filesystem::path& dir, const std::vector<testsupport::Record>& records);

  testsupport::VtermScreen& Screen() { return screen_; }
  const testsupport::VtermScreen& Screen() const { return screen_; }
  // Some row of the screen contains `what` (UTF-8).
  bool Mentions(std::string_view what) const;
  // The screen's rows without their trailing blanks, the ones with text joined by blanks: the
  // text as a wrapped notice has it.
  std::string Joined() const;
  testsupport::PtyRunner& Pty() { return pty_; }

  // The glyphs of n cells from (row, col), as UTF-8.
  std::string Text(int row, int col, int n) const { return screen_.TextUtf8(row, col, n); }
  Byte Attr(int row, int col) const { return testsupport::PcAttr(screen_.At(row, col)); }

  // Line `line` (1..16) of the list shows `text` (UTF-8), followed by blanks to the end of the
  // text area, and is highlighted exactly over the text, or not at all.
  bool ShowsLine(int line, std::string_view text, bool highlighted) const;
  // Lines 1..16 show entries first..first+15 of testsupport::Numbered, `cursor` highlighted.
  bool ShowsNumbered(int first, int cursor) const;
  // The list is up: the text area of line 1 is highlighted and the cursor hidden.
  bool ListShown() const;

  bool WaitFor(const std::function<bool()>& done) { return pty_.WaitFor(done, kDeadline); }
  bool WaitForList() {
    return WaitFor([this] { return ListShown(); });
  }
  void Keys(std::string_view bytes) { pty_.Send(bytes); }
  // Resizes the terminal and the emulator that reads it.
  void Resize(unsigned short rows, unsigned short cols);
  // Waits for the end; a program still running fails the test (and is killed).
  testsupport::ExitStatus End();
  // After any end: the terminal's settings as before the run, the cursor visible, and the
  // mouse modes off (as the program's output left them).
  void ExpectTerminalBack() const;
  // ExpectTerminalBack, and what VtermScreen::PutBackFaults looks at: cursor shape, colours
  // and scrolling region (the picture changes).
  void ExpectTerminalPutBack();
  // Sends `keys`, the last of them Enter, and expects a normal end that left the TDT text of
  // `record` in drucker.tdt and the terminal put back.
  void ExpectKeysWrite(std::string_view keys, const testsupport::Record& record);

 private:
  std::filesystem::path dir_;
  testsupport::VtermScreen screen_;
  testsupport::PtyRunner pty_;
};

// The harness's vocabulary, for every end-to-end test.
using testsupport::Collection;
using testsupport::Entries;
using testsupport::ExitStatus;
using testsupport::Numbered;
using testsupport::Record;
using testsupport::TempDir;
using testsupport::WriteFile;

}  // namespace e2e
