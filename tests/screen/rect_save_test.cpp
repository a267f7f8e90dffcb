// Screen rectangle save and restore: buffer layout, round trips, segments, empty rectangles.
#include "screen/rect_save.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/console.h"
#include "screen/direct_output.h"
#include "screen/screen_fixture.h"
#include "support/case_name.h"

namespace {

using screen_test::At;
using screen_test::FillPattern;
using screen_test::Headless;
using screen_test::SameSegment;
using screen_test::Segment;
using screen_test::Snapshot;
using testsupport::CaseName;
using testsupport::PrintTo;

constexpr Word kColour = console::kColourSegment;
constexpr Word kMono = console::kMonoSegment;

// Takes ints so that the rows can pass plain numbers; each is narrowed to Byte, so corners must
// lie in 0 to 255. The corners are inclusive.
screen::TMon Rect(int x1, int y1, int x2, int y2) {
  screen::TMon mon;
  mon.x1 = static_cast<Byte>(x1);
  mon.y1 = static_cast<Byte>(y1);
  mon.x2 = static_cast<Byte>(x2);
  mon.y2 = static_cast<Byte>(y2);
  return mon;
}

// The base SetUp runs first, so the pattern goes into a console already started in mode 3. A
// varied background lets misplaced cells show.
class RectSave : public Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    FillPattern(kColour);
  }
};

TEST_F(RectSave, BufferHoldsCellsRowByRowCharacterFirst) {
  screen::TMon mon = Rect(10, 5, 11, 6);
  screen::SaveMon(&mon);
  std::vector<Byte> expected;
  // Rows are the outer order and columns the inner one. Two by two cells of two bytes plus the
  // spare byte make 9.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{10, 5}, {11, 5}, {10, 6}, {11, 6}}) {
    expected.push_back(console::Mem(kColour, At(x, y)));
    expected.push_back(console::Mem(kColour, static_cast<Word>(At(x, y) + 1)));
  }
  expected.push_back(0);  // the spare byte, untouched since allocation
  EXPECT_EQ(mon.P2Mon, expected);
  screen::ResetMon(&mon);
}

TEST_F(RectSave, OneCellGetsThreeBytesAndTheSpareIsNeverWritten) {
  const Segment original = Snapshot(kColour);
  screen::TMon mon = Rect(40, 12, 40, 12);
  screen::SaveMon(&mon);
  // The neighbour's character is non-zero: a copy that ran one cell too far would show here.
  ASSERT_NE(original[At(41, 12)], 0);
  EXPECT_EQ(mon.P2Mon, (std::vector<Byte>{original[At(40, 12)], original[At(40, 12) + 1u], 0}));
  // Overwrites the saved cell and its eight neighbours, so the restore has something to put back
  // and something it must leave alone.
  testsupport::Scribble(kColour, {39, 11, 41, 13}, '#', 0x70);
  // Taken after the scribble; only the saved cell is then set back, which means the neighbours are
  // expected to keep '#'.
  Segment expected = Snapshot(kColour);
  expected[At(40, 12)] = original[At(40, 12)];
  expected[At(40, 12) + 1u] = original[At(40, 12) + 1u];
  screen::ResetMon(&mon);
  EXPECT_TRUE(SameSegment(expected, Snapshot(kColour)));
}

TEST_F(RectSave, WholeScreenBufferIsTheVisiblePage) {
  screen::TMon mon = Rect(1, 1, 80, 25);
  screen::SaveMon(&mon);
  // 80 * 25 cells of two bytes are 4000, plus the spare byte. A fatal check, because the loop
  // below indexes the buffer up to 3999.
  ASSERT_EQ(mon.P2Mon.size(), 4001u);
  for (std::size_t i = 0; i < 4000; ++i) {
    ASSERT_EQ(mon.P2Mon[i], console::Mem(kColour, static_cast<Word>(i))) << "byte " << i;
  }
  screen::ResetMon(&mon);
}

TEST_F(RectSave, SameRectangleUnderDifferentWindowsGivesTheSameBuffer) {
  screen::TMon whole = Rect(15, 3, 30, 9);
  screen::SaveMon(&whole);
  // The corners are screen positions, so a window set between the two saves must not shift the
  // second one.
  console::Window(20, 5, 50, 20);
  screen::TMon windowed = Rect(15, 3, 30, 9);
  screen::SaveMon(&windowed);
  EXPECT_EQ(windowed.P2Mon, whole.P2Mon);
  screen::ResetMon(&windowed);
  screen::ResetMon(&whole);
}

TEST_F(RectSave, RestorePutsBackTheRectangleAndKeepsWhatWasWrittenOutside) {
  const Segment original = Snapshot(kColour);
  screen::TMon mon = Rect(10, 5, 20, 8);
  screen::SaveMon(&mon);
  testsupport::Scribble(kColour, {1, 1, 80, 25}, '*', 0x4E);
  screen::ResetMon(&mon);
  // Starting from the current memory keeps the bytes beyond the visible page in the comparison;
  // the loop then works out all 2000 visible cells independently.
  Segment expected = Snapshot(kColour);
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 80; ++x) {
      const bool inside = x >= 10 && x <= 20 && y >= 5 && y <= 8;
      const Word cell = At(x, y);
      expected[cell] = inside ? original[cell] : Byte{'*'};
      expected[cell + 1u] = inside ? original[cell + 1u] : Byte{0x4E};
    }
  }
  EXPECT_TRUE(SameSegment(expected, Snapshot(kColour)));
  // A restore empties the buffer, which is why a second restore of the same record has nothing to
  // write.
  EXPECT_TRUE(mon.P2Mon.empty());
}

TEST_F(RectSave, NestedOverlappingRectanglesRestoreTheWholeScreen) {
  const Segment original = Snapshot(kColour);
  screen::TMon a = Rect(10, 5, 40, 15);
  screen::TMon b = Rect(30, 10, 60, 20);
  screen::SaveMon(&a);
  testsupport::Scribble(kColour, {12, 6, 38, 14}, 'a', 0x1F);
  // Saved while the 'a' text is on screen, so the buffer of b holds part of that text in the
  // overlap.
  screen::SaveMon(&b);
  testsupport::Scribble(kColour, {10, 5, 40, 15}, 'b', 0x2F);
  testsupport::Scribble(kColour, {30, 10, 60, 20}, 'c', 0x3F);
  // The last rectangle saved is restored first. The other way round, b would put 'a' cells back
  // into columns 30 to 38 of rows 10 to 14 after a had restored the original there.
  screen::ResetMon(&b);
  screen::ResetMon(&a);
  EXPECT_TRUE(SameSegment(original, Snapshot(kColour)));
}

struct EmptyCase {
  const char* name;
  int x1, y1, x2, y2;
};

class EmptyRectangle : public RectSave, public testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyRectangle, GetsOneByteAndTouchesNothing) {
  const EmptyCase& c = GetParam();
  // A marker value: saving an empty rectangle must not set SegMon to the screen's segment.
  screen::SegMon = 0x1234;
  const Segment mono = Snapshot(kMono);
  screen::TMon mon = Rect(c.x1, c.y1, c.x2, c.y2);
  screen::SaveMon(&mon);
  // No cells, so only the spare byte remains.
  EXPECT_EQ(mon.P2Mon.size(), 1u);
  EXPECT_EQ(screen::SegMon, 0x1234);
  testsupport::Scribble(kColour, {1, 1, 80, 25}, '.', 0x07);
  const Segment scribbled = Snapshot(kColour);
  screen::ResetMon(&mon);
  EXPECT_TRUE(SameSegment(scribbled, Snapshot(kColour)));
  EXPECT_TRUE(SameSegment(mono, Snapshot(kMono)));
}

// Width and height are x2 - x1 + 1 and y2 - y1 + 1, so NoColumns has width 0 and
// ColumnsReversedByMore has -6. BothReversed gives -78 and -23, whose product is a positive 1794,
// so each side has to be judged on its own.
INSTANTIATE_TEST_SUITE_P(Rectangles, EmptyRectangle,
                         testing::Values(EmptyCase{"NoColumns", 10, 5, 9, 8},
                                         EmptyCase{"NoRows", 10, 5, 20, 4},
                                         EmptyCase{"ColumnsReversedByMore", 10, 5, 3, 8},
                                         EmptyCase{"RowsReversedByMore", 10, 20, 20, 2},
                                         EmptyCase{"BothReversed", 80, 25, 1, 1}),
                         CaseName());

TEST_F(Headless, MonochromeCopiesGoThroughB000AndSetSegMon) {
  // Restarts the console that SetUp began in mode 3; the pattern then goes into the monochrome
  // segment.
  StartIn(7);
  FillPattern(kMono);
  const Segment mono = Snapshot(kMono);
  const Segment colour = Snapshot(kColour);
  // Cleared so that the check below can pass only if SaveMon sets it.
  screen::SegMon = 0;
  screen::TMon mon = Rect(5, 5, 9, 7);
  screen::SaveMon(&mon);
  EXPECT_EQ(screen::SegMon, kMono);
  EXPECT_EQ(mon.P2Mon[0], mono[At(5, 5)]);
  testsupport::Scribble(kMono, {5, 5, 9, 7}, 'm', 0x0F);
  screen::ResetMon(&mon);
  EXPECT_TRUE(SameSegment(mono, Snapshot(kMono)));
  EXPECT_TRUE(SameSegment(colour, Snapshot(kColour)));
}

TEST_F(RectSave, RestoreWritesThroughSegMonAsItStands) {
  screen::TMon mon = Rect(5, 5, 6, 5);
  screen::SaveMon(&mon);
  EXPECT_EQ(screen::SegMon, kColour);
  const Segment colour = Snapshot(kColour);
  // Redirects the restore after the save: the cells were read from the colour segment and must now
  // appear at the same offsets in the monochrome one.
  screen::SegMon = kMono;
  screen::ResetMon(&mon);
  EXPECT_TRUE(SameSegment(colour, Snapshot(kColour)));
  // The first cell's character and the second cell's attribute are the first and last of the four
  // bytes copied.
  EXPECT_EQ(console::Mem(kMono, At(5, 5)), colour[At(5, 5)]);
  EXPECT_EQ(console::Mem(kMono, At(6, 5) + 1u), colour[At(6, 5) + 1u]);
}

TEST_F(RectSave, RestoringARecordWithoutSavedCellsChangesNothing) {
  const Segment colour = Snapshot(kColour);
  screen::TMon never_saved = Rect(1, 1, 10, 10);
  screen::ResetMon(&never_saved);
  EXPECT_TRUE(SameSegment(colour, Snapshot(kColour)));

  screen::TMon twice = Rect(1, 1, 10, 10);
  screen::SaveMon(&twice);
  screen::ResetMon(&twice);
  // Changes the area between the two restores, so that a second copy of the old cells would be
  // seen.
  testsupport::Scribble(kColour, {1, 1, 10, 10}, 'z', 0x30);
  const Segment scribbled = Snapshot(kColour);
  screen::ResetMon(&twice);
  EXPECT_TRUE(SameSegment(scribbled, Snapshot(kColour)));
}

}  // namespace
