// Job control as a user has it: the real program under an interactive bash in tmux, stopped with
// Ctrl-Z and brought back with fg.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "support/tmux_session.h"

namespace e2e {
namespace {

using testsupport::RowWith;
using testsupport::TmuxSession;
using Names = std::vector<std::string>;

// Ctrl-Z stops the program with the terminal put back (bash reports the job stopped, in the
// terminal's own colours, with the cursor shown and no scrolling region); fg brings the exact
// picture back, and the program goes on where it was.
TEST(JobControl, CtrlZStopsTheProgramAndFgBringsTheExactPictureBack) {
  const TempDir dir;
  const auto records = Numbered(20);
  WriteFile(dir.path() / "drucker.dat", Collection(records));
  TmuxSession tmux("env PS1='$ ' HISTFILE=/dev/null bash --norc --noprofile -i", dir.path(), 80,
                   25);
  const auto wait_for = [&](const std::function<bool()>& done) {
    return tmux.WaitFor(done, kDeadline);
  };
  ASSERT_TRUE(wait_for([&] { return tmux.Capture().starts_with("$"); })) << tmux.Capture();
  tmux.Type(DAT2TDT_BINARY);
  tmux.Press("Enter");
  ASSERT_TRUE(wait_for([&] { return RowWith(tmux.Capture(), "Drucker 16") == 19; }))
      << tmux.Capture();
  const std::string listed = tmux.Capture(true);
  for (int i = 0; i < 3; ++i) tmux.Press("Down");
  // The highlight has moved, and the picture has settled.
  std::string picture;
  ASSERT_TRUE(wait_for([&] {
    const std::string before = tmux.Capture(true);
    picture = tmux.Capture(true);
    return picture != listed && picture == before && tmux.Format("#{cursor_flag}") == "0";
  }));

  tmux.Press("C-z");
  ASSERT_TRUE(wait_for([&] { return RowWith(tmux.Capture(), "Stopped") >= 0; })) << tmux.Capture();
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1") << "the cursor is hidden";
  EXPECT_EQ(tmux.Format("#{scroll_region_upper} #{scroll_region_lower}"), "0 24");
  // bash's line in the terminal's own colours: the capture replayed on an emulator.
  testsupport::VtermScreen screen(25, 80);
  for (const char c : tmux.Capture(true)) {
    screen.Feed(c == '\n' ? std::string_view("\r\n") : std::string_view(&c, 1));
  }
  const int stopped = RowWith(tmux.Capture(), "Stopped");
  for (int col = 0; col < 12; ++col) {
    const auto cell = screen.At(stopped, col);
    EXPECT_TRUE(cell.fg_default && cell.bg_default && !cell.bold && !cell.reverse)
        << "column " << col << " of " << screen.RowUtf8(stopped);
  }

  tmux.Type("fg");
  tmux.Press("Enter");
  EXPECT_TRUE(wait_for([&] { return tmux.Capture(true) == picture; })) << tmux.Capture();
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "0");
  // The program goes on where it stood: the fourth entry is highlighted and written.
  tmux.Press("Enter");
  ASSERT_TRUE(wait_for([&] { return std::filesystem::exists(dir.path() / "drucker.tdt"); }));
  ASSERT_TRUE(wait_for([&] { return tmux.Capture().find("\n$") != std::string::npos; }));
  EXPECT_TRUE(testsupport::HoldsTdtOf(dir.path() / "drucker.tdt", records[3]));
  EXPECT_EQ(Entries(dir.path()), (Names{"drucker.dat", "drucker.tdt"}));
}

// While the program is stopped the shell gets the mouse back: reporting is off (tmux would
// otherwise hand bash the reports as typed text), and on again after fg; off after the end.
TEST(JobControl, MouseReportingOffWhileStoppedAndOnAfterFg) {
  const TempDir dir;
  WriteFile(dir.path() / "drucker.dat", Collection(Numbered(20)));
  TmuxSession tmux("env PS1='$ ' HISTFILE=/dev/null bash --norc --noprofile -i", dir.path(), 80,
                   25);
  const auto wait_for = [&](const std::function<bool()>& done) {
    return tmux.WaitFor(done, kDeadline);
  };
  // Normal tracking and the SGR form, as tmux's pane has them.
  const auto mouse = [&] { return tmux.Format("#{mouse_standard_flag}#{mouse_sgr_flag}"); };
  ASSERT_TRUE(wait_for([&] { return tmux.Capture().starts_with("$"); })) << tmux.Capture();
  EXPECT_EQ(mouse(), "00");
  tmux.Type(DAT2TDT_BINARY);
  tmux.Press("Enter");
  ASSERT_TRUE(wait_for([&] { return RowWith(tmux.Capture(), "Drucker 16") == 19; }))
      << tmux.Capture();
  EXPECT_TRUE(wait_for([&] { return mouse() == "11"; })) << mouse();

  tmux.Press("C-z");
  ASSERT_TRUE(wait_for([&] { return RowWith(tmux.Capture(), "Stopped") >= 0; })) << tmux.Capture();
  EXPECT_EQ(mouse(), "00");

  tmux.Type("fg");
  tmux.Press("Enter");
  ASSERT_TRUE(wait_for([&] { return RowWith(tmux.Capture(), "Drucker 16") == 19; }))
      << tmux.Capture();
  EXPECT_TRUE(wait_for([&] { return mouse() == "11"; })) << mouse();

  tmux.Press("Escape");
  ASSERT_TRUE(wait_for([&] { return tmux.Capture().find("\n$") != std::string::npos; }))
      << tmux.Capture();
  EXPECT_EQ(mouse(), "00");
}

}  // namespace
}  // namespace e2e
