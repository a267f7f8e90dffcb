// Direct screen output: cell addressing, segments, strings, runs, cursor shape.
#include "screen/direct_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/page.h"
#include "screen/rect_save.h"
#include "screen/screen_fixture.h"
#include "support/case_name.h"

namespace {

using screen_test::At;
using screen_test::Headless;
using screen_test::Segment;
using screen_test::Snapshot;
using testsupport::CaseName;
using testsupport::PrintTo;

// Corners are 1-based screen positions and inclusive, so kWhole covers all 80 columns and 25 rows.
struct Window {
  Byte x1, y1, x2, y2;
};
constexpr Window kWhole{1, 1, 80, 25};

void Use(const Window& w) {
  console::Window(w.x1, w.y1, w.x2, w.y2);
}

// What the colour segment must look like after writing `ch` in `attr` at each of `offsets`.
Segment Expect(Segment before, const std::vector<Word>& offsets, Byte ch, Byte attr) {
  // `before` is a copy, so the caller's snapshot stays intact. The sum offset + 1 is an int, and
  // casting it back to Word makes the attribute of a cell at 0xFFFF fall on offset 0 instead of
  // indexing past the array.
  for (const Word offset : offsets) {
    before[offset] = ch;
    before[static_cast<Word>(offset + 1)] = attr;
  }
  return before;
}

// One writeCh call: x and y count from the window's top left corner, while offset is the absolute
// byte offset expected in the segment.
struct CellCase {
  const char* name;
  Window window;
  Byte x, y;
  Word offset;
};

class WriteChAt : public Headless, public testing::WithParamInterface<CellCase> {};

TEST_P(WriteChAt, StoresCharacterThenAttributeAtTheOffsetAndNothingElse) {
  const CellCase& c = GetParam();
  Use(c.window);
  console::TextAttr = 0x1E;
  // Taken after the window is set, so the only difference left to find is what writeCh does.
  const Segment before = Snapshot(console::kColourSegment);
  screen::writeCh(c.x, c.y, 'Q');
  EXPECT_TRUE(screen_test::SameSegment(Expect(before, {c.offset}, 'Q', 0x1E),
                                       Snapshot(console::kColourSegment)));
}

// Offsets are (row - 1) * 160 + (column - 1) * 2 in screen terms. WindowOrigin is column 11, row
// 6, hence 5 * 160 + 10 * 2 = 820. ZeroZero lies one row and one column before the start, -160 - 2
// = -162, which wraps to 65374 in 16 bits. Largest reaches column 255 + 80 - 1 = 334 and row 255 +
// 25 - 1 = 279.
INSTANTIATE_TEST_SUITE_P(
    Cells, WriteChAt,
    testing::Values(CellCase{"TopLeft", kWhole, 1, 1, 0},
                    CellCase{"BottomRight", kWhole, 80, 25, 3998},
                    CellCase{"WindowOrigin", {11, 6, 40, 20}, 1, 1, 820},
                    // Right of the window's right edge, still on the screen row.
                    CellCase{"PastWindowRight", {11, 6, 20, 10}, 15, 1, 5 * 160 + 24 * 2},
                    // Column 81 is simply the first cell of the next row: no clipping.
                    CellCase{"Column81", kWhole, 81, 1, 160},
                    // Off the screen: memory past the page, or wrapped round the segment.
                    CellCase{"BelowScreen", kWhole, 1, 26, 4000},
                    CellCase{"ZeroZero", kWhole, 0, 0, 0x10000 - 162},
                    CellCase{"Largest", {80, 25, 80, 25}, 255, 255, 278 * 160 + 333 * 2}),
    CaseName());

struct ModeCase {
  const char* name;
  Byte mode;
  Word segment;
};

class SegmentByMode : public Headless, public testing::WithParamInterface<ModeCase> {};

TEST_P(SegmentByMode, EveryCellGoesToTheModesSegment) {
  // SetUp has already started mode 3; this starts the console again in the row's mode, and the
  // snapshot of the other segment must come after it.
  StartIn(GetParam().mode);
  EXPECT_EQ(screen::ScrMode, GetParam().mode);
  const Word other =
      GetParam().segment == console::kMonoSegment ? console::kColourSegment : console::kMonoSegment;
  const Segment other_before = Snapshot(other);
  screen::writexy(1, 1, "ab");
  screen::WriteHorDez(5, 3, 2, 'v');
  EXPECT_EQ(console::Mem(GetParam().segment, At(1, 1)), 'a');
  EXPECT_EQ(console::Mem(GetParam().segment, At(2, 1)), 'b');
  // WriteHorDez starts at row 3, so its second cell in row 4 shows that the run goes down the
  // column and stays in the same segment.
  EXPECT_EQ(console::Mem(GetParam().segment, At(5, 4)), 'v');
  EXPECT_TRUE(screen_test::SameSegment(other_before, Snapshot(other)));
}

INSTANTIATE_TEST_SUITE_P(Modes, SegmentByMode,
                         testing::Values(ModeCase{"Mode7", 7, console::kMonoSegment},
                                         ModeCase{"Mode3", 3, console::kColourSegment},
                                         ModeCase{"Mode2", 2, console::kColourSegment},
                                         ModeCase{"Mode0", 0, console::kColourSegment}),
                         CaseName());

TEST_F(Headless, StartUpRecordsTheModeWithHighByteZeroAndLeavesSegMonAlone) {
  // A non-zero high byte is planted first, so that reading back 3 proves Start replaces the whole
  // word and not just its low byte.
  screen::ScrMode = 0x1234;
  screen::SegMon = 0x4321;
  screen::Start();
  EXPECT_EQ(screen::ScrMode, 3);
  EXPECT_EQ(screen::SegMon, 0x4321);
}

// The callable must write 'x', because the test builds its expected segment from that character
// and the attribute 0x4F. The order of the offsets does not matter.
struct RunCase {
  const char* name;
  Window window;
  std::function<void()> write;
  std::vector<Word> offsets;  // cells written, all others untouched
};

class Runs : public Headless, public testing::WithParamInterface<RunCase> {};

TEST_P(Runs, WriteExactlyTheirCells) {
  Use(GetParam().window);
  console::TextAttr = 0x4F;
  const Segment before = Snapshot(console::kColourSegment);
  GetParam().write();
  EXPECT_TRUE(screen_test::SameSegment(Expect(before, GetParam().offsets, 'x', 0x4F),
                                       Snapshot(console::kColourSegment)));
}

// Window-relative positions add the window's origin less one: writexy(2, 3) in a window at (20, 5)
// starts at column 21, row 7. WriteHorDez(31, 16) there starts at (50, 20), the window's last row,
// and its second cell still lands on row 21. The empty string and the count 0 must leave the
// segment as it was.
INSTANTIATE_TEST_SUITE_P(
    Strings, Runs,
    testing::Values(
        RunCase{"WritexyEmpty", kWhole, [] { screen::writexy(5, 2, ""); }, {}},
        RunCase{"WritexyThree",
                kWhole,
                [] { screen::writexy(5, 2, "xxx"); },
                {At(5, 2), At(6, 2), At(7, 2)}},
        RunCase{"WritexyWindowRelative",
                {20, 5, 50, 20},
                [] { screen::writexy(2, 3, "xx"); },
                {At(21, 7), At(22, 7)}},
        // Longer than the window is wide: on along the same screen row, not the next window row.
        RunCase{"WritexyPastWindowEdge",
                {70, 3, 72, 5},
                [] { screen::writexy(2, 1, "xxxxx"); },
                {At(71, 3), At(72, 3), At(73, 3), At(74, 3), At(75, 3)}},
        RunCase{"WriteHorDezOne", kWhole, [] { screen::WriteHorDez(1, 1, 1, 'x'); }, {At(1, 1)}},
        RunCase{"WriteHorDezThree",
                kWhole,
                [] { screen::WriteHorDez(1, 1, 3, 'x'); },
                {At(1, 1), At(1, 2), At(1, 3)}},
        RunCase{"WriteHorDezWindowRelative",
                {20, 5, 50, 20},
                [] { screen::WriteHorDez(31, 16, 2, 'x'); },
                {At(50, 20), At(50, 21)}},
        RunCase{"WriteHorDezZero", kWhole, [] { screen::WriteHorDez(1, 1, 0, 'x'); }, {}}),
    CaseName());

TEST_F(Headless, WritexyKeepsAtMost255Characters) {
  const Segment before = Snapshot(console::kColourSegment);
  // One character over the limit: the 256th would land at offset 510, just after the last expected
  // cell at 508.
  screen::writexy(1, 1, std::string(256, 'x'));
  std::vector<Word> offsets;
  offsets.reserve(255);
  for (int i = 0; i < 255; ++i) offsets.push_back(static_cast<Word>(i * 2));
  EXPECT_TRUE(screen_test::SameSegment(Expect(before, offsets, 'x', console::TextAttr),
                                       Snapshot(console::kColourSegment)));
}

TEST_F(Headless, EachCellTakesTextAttrAsItStandsThen) {
  console::TextAttr = 0x17;
  screen::writeCh(1, 1, 'a');
  console::TextAttr = 0x70;
  screen::writeCh(2, 1, 'b');
  // Moving the window's origin to column 3 makes the same position (1, 1) name a third cell, so
  // the first two keep their attributes for the checks below.
  console::Window(3, 1, 80, 25);
  screen::writeCh(1, 1, 'c');
  EXPECT_EQ(console::Mem(console::kColourSegment, 1), 0x17);
  EXPECT_EQ(console::Mem(console::kColourSegment, 3), 0x70);
  EXPECT_EQ(console::Mem(console::kColourSegment, At(3, 1)), 'c');
}

// A text of `length` characters written by writexy.
struct TextCase {
  const char* name;
  Window window;
  Byte x, y;
  // May exceed 255; the model and writexy both cut the text there.
  std::size_t length;
};

// The text cell by cell: each character at its own column, the Byte column and the 16-bit
// offset wrapping as they may, at most 255 characters.
Segment ExpectText(Segment before, const TextCase& c, const std::string& text) {
  const std::size_t n = std::min<std::size_t>(text.size(), 255);
  for (std::size_t k = 0; k < n; ++k) {
    // The column wraps before the window's origin is added. From x = 250, k = 5 gives column 255,
    // k = 6 gives 0 and k = 11 gives 5, all on the same row.
    const auto column = static_cast<Byte>(c.x + k);
    const Word offset = screen::CellOffset(column + c.window.x1 - 1, c.y + c.window.y1 - 1);
    before[offset] = static_cast<Byte>(text[k]);
    // Must equal the TextAttr that the Texts test sets.
    before[static_cast<Word>(offset + 1)] = 0x2E;
  }
  return before;
}

class Texts : public Headless, public testing::WithParamInterface<TextCase> {};

// Against the model and over the whole segment, so that a cell written past the text's end
// shows.
TEST_P(Texts, WriteTheirCellsAndNothingElse) {
  const TextCase& c = GetParam();
  std::string text;
  // Neighbouring letters differ, so a character stored in the wrong cell of the run shows up,
  // which a text of one repeated character would hide.
  for (std::size_t k = 0; k < c.length; ++k) text += static_cast<char>('A' + k % 26);
  // The pattern has to be in place before the snapshot, since that snapshot is the background the
  // model writes on.
  screen_test::FillPattern(console::kColourSegment);
  Use(c.window);
  console::TextAttr = 0x2E;
  const Segment before = Snapshot(console::kColourSegment);
  screen::writexy(c.x, c.y, text);
  EXPECT_TRUE(
      screen_test::SameSegment(ExpectText(before, c, text), Snapshot(console::kColourSegment)));
}

// The last row runs through window columns 200 to 255 and then 0 to 3, on screen row 255 + 25 - 1
// = 279. Its highest offset is 278 * 160 + 333 * 2 = 45146.
INSTANTIATE_TEST_SUITE_P(Lengths, Texts,
                         testing::Values(TextCase{"Empty", kWhole, 1, 1, 0},
                                         TextCase{"Short", {20, 5, 50, 20}, 3, 1, 12},
                                         TextCase{"LongestText", kWhole, 1, 1, 255},
                                         TextCase{"TextCutAt255", kWhole, 1, 1, 300},
                                         TextCase{"ByteColumnWraps", kWhole, 250, 2, 12},
                                         TextCase{"OffsetWraps", {80, 25, 80, 25}, 200, 255, 60}),
                         CaseName());

// The counts include both ends of the Byte range. Character 0 shows that the length is counted
// rather than ended by a zero byte, and 0xC4 covers values above 0x7F.
TEST(Fillstring, IsAnzahlCopiesOfTheCharacter) {
  for (const int n : {0, 1, 31, 255}) {
    for (const Byte ch : {Byte{0}, Byte{'-'}, Byte{0xC4}}) {
      EXPECT_EQ(screen::fillstring(static_cast<Byte>(n), ch),
                std::string(static_cast<std::size_t>(n), static_cast<char>(ch)))
          << n << " of " << int{ch};
    }
  }
}

TEST_F(Headless, NoOutputOperationMovesTheCursor) {
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"writeCh", [] { screen::writeCh(1, 1, 'a'); }},
      {"writexy", [] { screen::writexy(3, 4, "abc"); }},
      {"WriteHorDez", [] { screen::WriteHorDez(2, 2, 5, 'b'); }},
      {"aus_cursor", [] { screen::aus_cursor(); }},
      {"ein_cursor", [] { screen::ein_cursor(); }},
  };
  console::Window(10, 5, 60, 20);
  // Set once, before the loop, so a shift by one operation also carries into the checks after it;
  // the streamed name of the first failure points to the culprit.
  console::GotoXY(7, 9);
  for (const auto& [name, operation] : operations) {
    operation();
    const console::Page page = console::CurrentPage();
    // The page counts from 0: window column 7 from origin 10 is screen column 16, hence 15, and
    // row 9 from origin 5 is 13, hence 12.
    EXPECT_EQ(page.cursor_x, 15) << name;
    EXPECT_EQ(page.cursor_y, 12) << name;
  }
}

// Start and end go into CH and CL unchanged. Bit 5 of the start value (0x20) hides the cursor, and
// 0x32 has that bit set too.
struct Shape {
  const char* name;
  Byte start, end;
};

class CursorShape : public Headless, public testing::WithParamInterface<Shape> {};

TEST_P(CursorShape, AusHidesAndEinShowsLines6To7WhateverCameBefore) {
  // Function 1 of the video service sets the cursor shape, here to the row's starting state.
  screen::result.AH = 0x01;
  screen::result.CH = GetParam().start;
  screen::result.CL = GetParam().end;
  console::VideoService(screen::result);
  // Registers the cursor operations do not set carry over from the previous call.
  screen::result.BL = 0x5A;
  screen::result.DH = 0xA5;

  screen::aus_cursor();
  EXPECT_EQ(console::CursorStart(), 0x32);
  EXPECT_EQ(console::CursorEnd(), 0x32);
  EXPECT_FALSE(console::CurrentPage().cursor_visible);

  // Runs straight after aus_cursor, so it has to bring the cursor back from the hidden state
  // whichever row is under test.
  screen::ein_cursor();
  EXPECT_EQ(console::CursorStart(), 6);
  EXPECT_EQ(console::CursorEnd(), 7);
  EXPECT_TRUE(console::CurrentPage().cursor_visible);
  EXPECT_EQ(screen::result.AL, 0);
  // The planted values must survive both calls, since the operations share the one `result` record
  // and set only the registers they need.
  EXPECT_EQ(screen::result.BL, 0x5A);
  EXPECT_EQ(screen::result.DH, 0xA5);
}

INSTANTIATE_TEST_SUITE_P(Before, CursorShape,
                         testing::Values(Shape{"Lines6To7", 6, 7}, Shape{"Lines0To13", 0, 13},
                                         Shape{"HiddenAsAusLeavesIt", 0x32, 0x32},
                                         Shape{"HiddenByBit5", 0x20, 0}),
                         CaseName());

}  // namespace
