// The fit rule on the real program: the list wherever what it draws fits (columns 1 to 59,
// rows 1 to 20), a notice in its place elsewhere; resizing switches at once, the keys act
// meanwhile, and an end during the notice leaves the shell a line of its own.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_run.h"
#include "support/case_name.h"

namespace e2e {
namespace {

using testsupport::kInstructions;
using testsupport::PrintTo;

// The notice on a terminal of cols x rows, as the screen shows it joined, for a page that
// draws into 59 columns and `needed` rows: 20 for the list, 5 for the last picture.
std::string Notice(int cols, int rows, int needed = 20) {
  return "Bitte das Fenster auf mindestens 59 \u00d7 " + std::to_string(needed) +
         " Zeichen vergr\u00f6\u00dfern (jetzt " + std::to_string(cols) + " \u00d7 " +
         std::to_string(rows) + ").";
}

bool ShowsNotice(const ProgramRun& run, int cols, int rows, int needed = 20) {
  // Nothing of the page: no instructions, no box.
  return run.Joined() == Notice(cols, rows, needed);
}

struct Size {
  const char* name;
  unsigned short rows, cols;
  bool list;
};

class Fit : public testing::TestWithParam<Size> {};

TEST_P(Fit, TheListWhereverItFitsElseTheNotice) {
  const Size size = GetParam();
  const TempDir dir;
  const auto records = Numbered(20);
  auto options = Options(dir.path());
  options.rows = size.rows;
  options.cols = size.cols;
  WriteFile(dir.path() / "drucker.dat", Collection(records));
  ProgramRun run(options);
  if (size.list) {
    ASSERT_TRUE(run.WaitFor([&] { return run.ShowsNumbered(1, 1); })) << run.Joined();
    for (int row = 0; row < 3; ++row) EXPECT_EQ(run.Text(row, 0, 59), kInstructions[row]);
  } else {
    ASSERT_TRUE(run.WaitFor([&] { return ShowsNotice(run, size.cols, size.rows); }))
        << run.Joined();
  }
  // Down either way, and the list shows where it went once the terminal is 59 x 20.
  run.Keys(key::kDown);
  run.Resize(20, 59);
  ASSERT_TRUE(run.WaitFor([&] { return run.ShowsNumbered(1, 2); })) << run.Joined();
  run.ExpectKeysWrite(key::kEnter, records[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Fit,
    testing::Values(Size{"the_pc_screen", 25, 80, true}, Size{"a_new_xterm", 24, 80, true},
                    Size{"just_what_it_draws", 20, 59, true}, Size{"a_column_short", 20, 58, false},
                    Size{"a_row_short", 19, 59, false}, Size{"far_too_small", 10, 30, false}),
    testsupport::CaseName());

TEST(FitResize, EitherWaySwitchesAtOnce) {
  const TempDir dir;
  const auto records = Numbered(20);
  ProgramRun run(dir.path(), records);
  ASSERT_TRUE(run.WaitForList());
  for (int i = 0; i < 2; ++i) {
    run.Resize(20, 58);
    ASSERT_TRUE(run.WaitFor([&] { return ShowsNotice(run, 58, 20); })) << run.Joined();
    run.Resize(24, 80);
    ASSERT_TRUE(run.WaitFor([&] { return run.ShowsNumbered(1, 1); })) << run.Joined();
  }
  run.Keys(key::kEscape);
  EXPECT_EQ(run.End(), ExitStatus::Exited(0));
  run.ExpectTerminalBack();
}

// An end during the notice never leaves it behind: the terminal shows what fits of the last
// picture (the instructions, cut at the right edge) and the shell goes on at column 1 of row 5,
// where the last picture has its cursor.
class FitEnd : public testing::TestWithParam<Size> {};

TEST_P(FitEnd, LeavesWhatFitsOfTheLastPictureAndTheShellALineOfItsOwn) {
  const Size size = GetParam();
  const TempDir dir;
  auto options = Options(dir.path());
  options.rows = size.rows;
  options.cols = size.cols;
  WriteFile(dir.path() / "drucker.dat", Collection(Numbered(3)));
  ProgramRun run(options);
  ASSERT_TRUE(run.WaitFor([&] { return ShowsNotice(run, size.cols, size.rows); })) << run.Joined();
  ASSERT_TRUE(run.Pty().WaitInputRead(kDeadline));
  run.Keys(key::kEscape);
  EXPECT_EQ(run.End(), ExitStatus::Exited(0));
  // Cut mid-word, so the rows are compared without their trailing blanks, joined.
  std::string expected;
  for (int row = 0; row < 3; ++row) {
    std::string line = std::string(kInstructions[row]).substr(0, size.cols);
    line.erase(line.find_last_not_of(' ') + 1);
    expected += (row > 0 ? " " : "") + line;
  }
  EXPECT_EQ(run.Joined(), expected);
  EXPECT_EQ(run.Screen().CursorRow(), 4);
  EXPECT_EQ(run.Screen().CursorCol(), 0);
  run.ExpectTerminalBack();
}

INSTANTIATE_TEST_SUITE_P(Sizes, FitEnd,
                         testing::Values(Size{"a_column_short", 20, 58, false},
                                         Size{"narrow_and_tall", 30, 40, false}),
                         testsupport::CaseName());

// Enter behind the notice would write a printer the user never saw: it is dropped, while the
// moving keys act. Once the list shows again, Enter writes the entry the cursor went to.
TEST(FitNotice, EnterBehindTheNoticeWritesNothing) {
  const TempDir dir;
  auto options = Options(dir.path());
  options.rows = 20;
  options.cols = 58;
  const auto records = Numbered(20);
  WriteFile(dir.path() / "drucker.dat", Collection(records));
  ProgramRun run(options);
  ASSERT_TRUE(run.WaitFor([&] { return ShowsNotice(run, 58, 20); })) << run.Joined();
  run.Keys(std::string(key::kDown) + std::string(key::kDown) + std::string(key::kEnter));
  ASSERT_TRUE(run.Pty().WaitInputRead(kDeadline));
  // The pty hands the keys on to the program after the write returns, so they could still be
  // on their way when a resize that makes the list fit arrives. A resize that still leaves the
  // notice up, seen through to the picture, lets them arrive while the notice is shown.
  run.Resize(19, 58);
  ASSERT_TRUE(run.WaitFor([&] { return ShowsNotice(run, 58, 19); })) << run.Joined();
  run.Resize(20, 59);
  ASSERT_TRUE(run.WaitFor([&] { return run.ShowsNumbered(1, 3); })) << run.Joined();
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"drucker.dat"});
  run.ExpectKeysWrite(key::kEnter, records[2]);
}

}  // namespace
}  // namespace e2e
