// The real program under tmux, a multiplexer that keeps what leaves the top of its window in a
// history of its own: the default 80 × 24 window shows the list, and nothing the program does
// (scrolling the list, page changes, resizes across the fit limit, the end) adds a line to it.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_run.h"
#include "support/list_screen.h"
#include "support/tmux_session.h"

namespace e2e {
namespace {

using testsupport::RowWith;
using testsupport::TmuxSession;

// The program as the window's command; the shell that started it says when it ended and
// keeps the window open.
std::string Command() {
  return std::string("'") + DAT2TDT_BINARY + "'; echo Ende $?; exec sleep 600";
}

TEST(Multiplexer, ANewWindowOf80By24ShowsTheList) {
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat", Collection(Numbered(20)));
  TmuxSession tmux(Command(), dir.path(), 80, 24);
  ASSERT_TRUE(tmux.WaitFor([&] { return RowWith(tmux.Capture(), "Drucker 16") == 19; }, kDeadline))
      << tmux.Capture();
  const std::string capture = tmux.Capture();
  EXPECT_EQ(capture.substr(0, capture.find('\n')), testsupport::kInstructions[0]);
  EXPECT_EQ(RowWith(capture, "Bitte das Fenster"), -1);
}

TEST(Multiplexer, NothingReachesTheHistory) {
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat", Collection(Numbered(80)));
  TmuxSession tmux(Command(), dir.path(), 80, 24);
  const auto shows = [&](std::string_view text, int row) {
    return tmux.WaitFor([&] { return RowWith(tmux.Capture(), text) == row; }, kDeadline);
  };
  const auto history = [&] { return tmux.Format("#{history_size}"); };
  ASSERT_TRUE(shows("Drucker 16", 19)) << tmux.Capture();
  for (int i = 0; i < 40; ++i) tmux.Press("Down");
  // The highlight on entry 41 at the bottom line: the list scrolled 25 times.
  ASSERT_TRUE(shows("Drucker 41", 19)) << tmux.Capture();
  EXPECT_EQ(history(), "0") << "after Down x 40";
  for (int i = 0; i < 5; ++i) tmux.Press("NPage");
  ASSERT_TRUE(shows("Drucker 80", 19)) << tmux.Capture();
  EXPECT_EQ(history(), "0") << "after PgDn x 5";
  // Across the fit limit and back, smaller and larger. (Never narrower than a line on the
  // screen: tmux itself rewraps a line that would be cut, and its parts go to the history
  // before the program hears of the resize.)
  const int sizes[][2] = {{59, 19}, {80, 24}, {59, 20}, {80, 24}, {80, 10}, {100, 40}, {80, 24}};
  for (const auto& [cols, rows] : sizes) {
    tmux.Resize(cols, rows);
    const bool fits = cols >= 59 && rows >= 20;
    ASSERT_TRUE(fits ? shows("Drucker 80", 19) : shows("Bitte das Fenster", 0))
        << cols << " x " << rows << "\n"
        << tmux.Capture();
    EXPECT_EQ(history(), "0") << "after the resize to " << cols << " x " << rows;
  }
  tmux.Press("Escape");
  ASSERT_TRUE(tmux.WaitFor([&] { return RowWith(tmux.Capture(), "Ende 0") >= 0; }, kDeadline))
      << tmux.Capture();
  EXPECT_EQ(history(), "0") << "after the end";
}

}  // namespace
}  // namespace e2e
