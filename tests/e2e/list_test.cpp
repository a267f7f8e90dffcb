// The printer list on a real terminal: its picture, the keys that move it, the record Enter
// writes, and the terminal changing size under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "support/case_name.h"

namespace e2e {
namespace {

using testsupport::CaseName;
using testsupport::kFirstRow;
using testsupport::kInstructions;
using testsupport::kLines;
using testsupport::kNormal;
using testsupport::PrintTo;

// Everything but rows 1 to 3 is blank in the start-up colours, the instructions stand in rows
// 1 to 3, and the cursor is at column 1 of row 5.
void ExpectFinalPicture(const ProgramRun& run) {
  // The rows are compared at the full width of 80, so leftovers of the box or of a name anywhere
  // on a row make its comparison fail.
  for (int row = 0; row < 25; ++row) {
    const std::string expected = row < 3 ? std::string(kInstructions[row]) : std::string();
    EXPECT_EQ(run.Text(row, 0, 80), expected + std::string(80 - expected.size(), ' '))
        << "row " << row + 1;
    for (int col = 0; col < 80; ++col) {
      // ASSERT leaves this helper at the first cell with a wrong colour instead of reporting up to
      // 2000 of them. The cursor checks below are then skipped, while the calling test goes on.
      ASSERT_EQ(run.Attr(row, col), 7) << "row " << row + 1 << " column " << col + 1;
    }
  }
  EXPECT_EQ(run.Screen().CursorRow(), 4);
  EXPECT_EQ(run.Screen().CursorCol(), 0);
}

TEST(ListPicture, ThreeRecordsShownThenEnterWritesTheFirst) {
  const TempDir dir;
  const auto records = testsupport::ThreePrinters();
  ProgramRun run(dir.path(), records);
  ASSERT_TRUE(run.WaitForList());

  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(run.Text(row, 0, 59), kInstructions[row]);
    EXPECT_EQ(run.Attr(row, 0), 7);
  }
  EXPECT_TRUE(run.ShowsLine(1, "Alpha 9-Nadel", true));
  EXPECT_TRUE(run.ShowsLine(2, "Beta Laser", false));
  EXPECT_TRUE(run.ShowsLine(3, "Gamma", false));
  for (int line = 4; line <= kLines; ++line) EXPECT_TRUE(run.ShowsLine(line, "", false)) << line;
  for (int row = kFirstRow; row < kFirstRow + kLines; ++row) {
    for (const int col : {19, 49}) {
      EXPECT_EQ(run.Text(row, col, 1), "\u2502") << "row " << row + 1 << " column " << col + 1;
      EXPECT_EQ(run.Attr(row, col), kNormal);
    }
    for (const int col : {20, 48}) {
      EXPECT_EQ(run.Text(row, col, 1), " ");
      EXPECT_EQ(run.Attr(row, col), kNormal);
    }
  }
  // Nothing outside the instructions and the box.
  EXPECT_EQ(run.Text(3, 0, 80), std::string(80, ' '));
  EXPECT_EQ(run.Text(kFirstRow, 0, 19), std::string(19, ' '));
  EXPECT_EQ(run.Text(kFirstRow, 50, 30), std::string(30, ' '));
  EXPECT_EQ(run.Text(20, 0, 80), std::string(80, ' '));

  run.ExpectKeysWrite(key::kEnter, records[0]);
  ExpectFinalPicture(run);
}

struct Choice {
  const char* name;
  std::string keys;  // before the Enter
  int written;       // 1-based record number
};

class KeysChoose : public ::testing::TestWithParam<Choice> {};

TEST_P(KeysChoose, TheRecordUnderTheHighlight) {
  const TempDir dir;
  const auto records = testsupport::ThreePrinters();
  ProgramRun run(dir.path(), records);
  ASSERT_TRUE(run.WaitForList());
  run.ExpectKeysWrite(GetParam().keys + std::string(key::kEnter),
                      records[static_cast<std::size_t>(GetParam().written - 1)]);
}

// Movement stops at the ends and does not wrap: five Downs over three records stay on record 3.
// PgDn in a list shorter than the box goes to the last record, so the Up after it gives record 2.
INSTANTIATE_TEST_SUITE_P(
    E2e, KeysChoose,
    ::testing::Values(Choice{"DownDown", Times(2, key::kDown), 3},
                      Choice{"DownPastTheEnd", Times(5, key::kDown), 3},
                      Choice{"PgDnThenUp", std::string(key::kPgDn) + std::string(key::kUp), 2},
                      Choice{"CapitalQPagesDown", "Q", 3}, Choice{"CapitalPIsDown", "P", 2},
                      Choice{"DownDownPgUp", Times(2, key::kDown) + std::string(key::kPgUp), 1}),
    CaseName());

TEST(ListKeys, FortyEntriesThroughTheWorkedExample) {
  const TempDir dir;
  const auto records = Numbered(40);
  ProgramRun run(dir.path(), records);
  ASSERT_TRUE(run.WaitForList());
  ASSERT_TRUE(run.ShowsNumbered(1, 1));

  // Each step ends in a picture that none of its intermediate pictures equals, so waiting for
  // it proves that every key of the step was handled.
  struct Step {
    std::string keys;
    int first;   // entry on line 1
    int cursor;  // highlighted line
  };
  const Step steps[] = {
      {Times(15, key::kDown), 1, 16},
      {std::string(key::kDown), 2, 16},
      {std::string(key::kDown), 3, 16},
      {Times(16, key::kUp), 2, 1},
      {std::string(key::kUp), 1, 1},
      {std::string(key::kPgDn), 17, 16},
      {std::string(key::kPgDn), 25, 16},
      // PgDn and Down on the last entry change nothing; the PgUp after them shows it.
      {std::string(key::kPgDn) + std::string(key::kDown) + std::string(key::kPgUp), 9, 1},
      {std::string(key::kPgUp), 1, 1},
  };
  for (const Step& step : steps) {
    run.Keys(step.keys);
    ASSERT_TRUE(run.WaitFor([&] { return run.ShowsNumbered(step.first, step.cursor); }))
        << "expected entries from " << step.first << " with line " << step.cursor << " highlighted";
  }
  // PgUp and Up on the first entry must change nothing, so Enter still writes record 1.
  run.ExpectKeysWrite(std::string(key::kPgUp) + std::string(key::kUp) + std::string(key::kEnter),
                      records[0]);
}

TEST(ListKeys, ThousandRecordsPgDnToTheEndWritesTheLast) {
  const TempDir dir;
  const auto records = Numbered(1000);
  ProgramRun run(dir.path(), records);
  ASSERT_TRUE(run.WaitForList());
  // 62 pages reach the end; the rest must stay there.
  run.Keys(Times(70, key::kPgDn));
  ASSERT_TRUE(run.WaitFor([&] { return run.ShowsNumbered(985, 16); }));
  run.ExpectKeysWrite(key::kEnter, records[999]);
}

TEST(ListNames, CodePage437BytesShownAsGlyphsAndWrittenAsBytes) {
  const TempDir dir;
  // 0x81 u-umlaut, 0x84 a-umlaut, 0x94 o-umlaut, 0xE1 sharp s.
  const std::vector<Record> records = {Record().Name("Drucker f\x81r B\x81ro \x84\x94\xE1")};
  ProgramRun run(dir.path(), records);
  ASSERT_TRUE(run.WaitForList());
  // The screen is compared in UTF-8, whereas the record written must hold the original code page
  // bytes: the conversion is for display.
  EXPECT_TRUE(run.ShowsLine(1, "Drucker für Büro äöß", true));
  run.ExpectKeysWrite(key::kEnter, records[0]);
}

TEST(ListNames, OverlongLengthByteStaysInsideTheTextArea) {
  const TempDir dir;
  Record overlong;
  // Poke comes after the Set calls, so that nothing they write can replace the 200. The Ys differ
  // from the Xs of the name, so text drawn from that field could be told apart.
  overlong.Set(testsupport::kName, std::string(25, 'X'))
      .Set(testsupport::kInit, std::string(25, 'Y'))
      .Poke(4, 200);
  const std::vector<Record> records = {overlong, Record().Name("Zweiter")};
  ProgramRun run(dir.path(), records);
  ASSERT_TRUE(run.WaitForList());
  EXPECT_TRUE(run.ShowsLine(1, std::string(25, 'X'), true));
  EXPECT_TRUE(run.ShowsLine(2, "Zweiter", false));
  // All 16 lines are checked on both sides of the text area, not just the first, because text
  // running past its end could also spill into the rows below.
  for (int row = kFirstRow; row < kFirstRow + kLines; ++row) {
    EXPECT_EQ(run.Text(row, 0, 21), std::string(19, ' ') + "\u2502 ") << "row " << row + 1;
    EXPECT_EQ(run.Text(row, 48, 32), " \u2502" + std::string(30, ' ')) << "row " << row + 1;
  }
  run.Keys(key::kEscape);
  EXPECT_EQ(run.End(), ExitStatus::Exited(0));
  run.ExpectTerminalBack();
}

// A Down follows each change of size, and its new highlight is waited for. An unchanged picture
// could be one from before the resize, whereas the moved highlight shows that the program still
// handles keys.
TEST(ListTerminal, ResizeAndBackKeepsTheListWorking) {
  const TempDir dir;
  const auto records = Numbered(20);
  ProgramRun run(dir.path(), records);
  ASSERT_TRUE(run.WaitForList());

  run.Resize(30, 100);
  run.Keys(key::kDown);
  ASSERT_TRUE(run.WaitFor([&] { return run.ShowsNumbered(1, 2); }));
  run.Resize(25, 80);
  run.Keys(key::kDown);
  ASSERT_TRUE(run.WaitFor([&] { return run.ShowsNumbered(1, 3); }));
  for (int row = 0; row < 3; ++row) EXPECT_EQ(run.Text(row, 0, 59), kInstructions[row]);

  run.ExpectKeysWrite(key::kEnter, records[2]);
}

}  // namespace
}  // namespace e2e
