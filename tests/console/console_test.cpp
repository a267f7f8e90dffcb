// The console model: video memory, start-up state, window, cursor, keyboard and mouse events,
// Ctrl-Break, the teletype and the video service.
#include "console/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "console/display.h"
#include "console/keyboard.h"
#include "console/lifetime.h"
#include "console/page.h"
#include "support/case_name.h"
#include "support/pc_keys.h"
#include "support/pc_mouse.h"
#include "support/scripted_display.h"
#include "support/video_memory.h"

namespace {

using testsupport::Arrival;
using testsupport::At;
using testsupport::CaseName;
using testsupport::Click;
using testsupport::CurrentWindow;
using testsupport::FillPattern;
using testsupport::Mouse;
using testsupport::MouseAction;
using testsupport::PrintTo;
using testsupport::Rect;

constexpr Word kColour = console::kColourSegment;
constexpr Word kMono = console::kMonoSegment;

// Shifts the tests' 1-based coordinates to the page's 0-based ones, so CellAt(80, 25) reads at(79,
// 24). It asks for the current page at each call, so a write made just before is seen.
console::Cell CellAt(int x, int y) {
  return console::CurrentPage().at(x - 1, y - 1);
}

// Absolute, 1-based.
struct Pos {
  int x, y;
  // EXPECT_EQ needs this comparison, and the stream operator below makes a mismatch print as
  // (12,7).
  friend bool operator==(const Pos&, const Pos&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Pos& p) {
    return os << "(" << p.x << "," << p.y << ")";
  }
};

// Gives the place on the screen, where WhereX and WhereY count from the window's corner. In a
// window that starts at (10,5), GotoXY(3, 3) reads back here as (12,7).
Pos Cursor() {
  const console::Page page = console::CurrentPage();
  return {page.cursor_x + 1, page.cursor_y + 1};
}

// Mouse events of different kinds, places and times, so that one taken for another shows.
const console::MouseEvent kM1 = Mouse(MouseAction::kLeftPress, 25, 7, 10);
const console::MouseEvent kM2 = Mouse(MouseAction::kWheelDown, 30, 12, 20);
const console::MouseEvent kM3 = Mouse(MouseAction::kRightRelease, 80, 25, 30);

// Without the restart a test would inherit the text, window and queued input of the one before it.
// Tests that are not built on this fixture have to start the console themselves.
class Console : public testing::Test {
 protected:
  void SetUp() override { console::StartHeadless(); }
};

// A stand-in display: reports what is on the page when it is shown, and can play the
// user's part while ReadKey waits.
class ProbeDisplay : public console::Display {
 public:
  // Chooses what a wait brings. With kNothing a wait returns empty input, so a read on empty
  // queues would go on waiting for ever; use it where something is queued, a break is pending, or
  // nothing is read.
  enum class Waiting { kNothing, kBreakKeyAndMouse, kWakeThenKey };
  // The log is borrowed and may be null. When given, the string has to outlive the display, which
  // appends to it from Present and Restore.
  explicit ProbeDisplay(bool monochrome, Waiting waiting = Waiting::kNothing,
                        std::string* log = nullptr)
      : monochrome_(monochrome), waiting_(waiting), log_(log) {}

  void Present(const console::Page& page) override {
    // These 0-based places are columns 5 and 6 of row 3, where the Ctrl-Break cases put the cursor
    // before they read. The two cells therefore hold the caret and the C by the time the page is
    // shown.
    const console::Cell a = page.at(4, 2);
    const console::Cell b = page.at(5, 2);
    // Goes to standard error because that is the stream a death test matches. The attribute prints
    // in decimal, so 0x1E appears as 30, and the queues are asked at this very moment, which shows
    // whether they were emptied before the picture went out.
    std::fprintf(stderr, "shown '%c%c' in %d, cursor %d,%d, keys %d, mouse %d\n", a.ch, b.ch,
                 a.attr, page.cursor_x + 1, page.cursor_y + 1, console::KeysWaiting() ? 1 : 0,
                 console::MouseWaiting() ? 1 : 0);
    if (log_) *log_ += "present;";
  }
  console::Input ReadInput() override { return {}; }
  console::Input WaitForInput(const console::Page&) override {
    // Counted so that kWakeThenKey can return nothing from the first wait and the key from the
    // second.
    ++waits_;
    console::Input input;
    if (waiting_ == Waiting::kBreakKeyAndMouse) {
      // The key and two mouse events travel in the same input as the break, one event before the
      // key and one after it. The break has to win over what arrived together with it.
      input.keys = "z";
      input.ctrl_break = true;
      input.mouse = {{0, kM1}, {1, kM2}};
    }
    if (waiting_ == Waiting::kWakeThenKey && waits_ == 2) input.keys = "k";
    return input;
  }
  void Delay(const console::Page&, Word) override {}
  bool StdoutIsConsole() const override { return true; }
  bool Monochrome() const override { return monochrome_; }
  void Restore(console::CursorAfter) override {
    // Coming after the "shown" line in the same stream, this proves that the last picture was
    // presented before the terminal was put back.
    std::fprintf(stderr, "restored\n");
    if (log_) *log_ += "restore;";
  }

 private:
  bool monochrome_;
  Waiting waiting_;
  std::string* log_;
  int waits_ = 0;
};

// --- video memory -------------------------------------------------------------------------

TEST_F(Console, EverySegmentButB000IsTheColourBufferAndAllOffsetsExist) {
  // Addresses are compared, not contents, so two separate buffers that happen to hold the same
  // byte could not pass.
  for (const Word segment : {Word{0}, Word{0xA000}, Word{0xB7FF}, Word{0xB801}, Word{0xFFFF}}) {
    EXPECT_EQ(&console::Mem(segment, 0x1234), &console::Mem(kColour, 0x1234)) << segment;
  }
  EXPECT_NE(&console::Mem(kMono, 0), &console::Mem(kColour, 0));
  // Both bytes are written before either is read. If the buffers shared storage at the last
  // offset, the second write would turn the first value into 0xCD.
  console::Mem(kMono, 0xFFFF) = 0xAB;
  console::Mem(kColour, 0xFFFF) = 0xCD;
  EXPECT_EQ(console::Mem(kMono, 0xFFFF), 0xAB);
  EXPECT_EQ(console::Mem(kColour, 0xFFFF), 0xCD);
}

struct PageCase {
  const char* name;
  Byte mode;
  Word segment;
  Word offset;
  bool shown;
};

class VisiblePage : public testing::TestWithParam<PageCase> {};

// Changes one cell's two bytes straight in video memory and looks for them in the page. The mode
// given at the start decides which of the two buffers the page is taken from.
TEST_P(VisiblePage, IsTheFirst4000BytesOfTheModesSegment) {
  const PageCase& c = GetParam();
  console::StartHeadless(c.mode);
  const console::Page before = console::CurrentPage();
  console::Mem(c.segment, c.offset) = 'Z';
  // A cell is two bytes, the character at the even offset and its attribute right after it. The
  // sum is an int in C++, hence the cast back to Word.
  console::Mem(c.segment, static_cast<Word>(c.offset + 1)) = 0x5A;
  const console::Page after = console::CurrentPage();
  if (c.shown) {
    // A row is 160 bytes of 80 cells. Offset 3998 is cell 1999, which gives column 1999 % 80 = 79
    // and row 3998 / 160 = 24, the bottom right corner.
    const console::Cell cell = after.at(c.offset / 2 % 80, c.offset / 160);
    EXPECT_EQ(cell, (console::Cell{'Z', 0x5A}));
  } else {
    // Comparing the whole page also catches a write that wrapped round or landed in some other
    // cell.
    EXPECT_EQ(after, before);
  }
}

// The page's edge lies between 3998, its last cell, and 4000, the first offset beyond it. The two
// cross-buffer cases show that a write to the buffer of the other mode stays off the page.
INSTANTIATE_TEST_SUITE_P(Offsets, VisiblePage,
                         testing::Values(PageCase{"ColourFirstCell", 3, kColour, 0, true},
                                         PageCase{"ColourLastCell", 3, kColour, 3998, true},
                                         PageCase{"ColourPastThePage", 3, kColour, 4000, false},
                                         PageCase{"ColourSegmentEnd", 3, kColour, 0xFFFE, false},
                                         PageCase{"MonoBufferInColourMode", 3, kMono, 0, false},
                                         PageCase{"MonoFirstCell", 7, kMono, 0, true},
                                         PageCase{"MonoLastCell", 7, kMono, 3998, true},
                                         PageCase{"ColourBufferInMonoMode", 7, kColour, 0, false}),
                         CaseName());

// --- start-up -----------------------------------------------------------------------------

struct StartCase {
  const char* name;
  bool terminal;   // started on a (probe) terminal rather than headless
  Byte requested;  // headless: the mode found; terminal: 7 means it cannot show colour
  Byte mode;
};

class StartUp : public testing::TestWithParam<StartCase> {};

// Whatever the state was, a start has to reset all that is checked below. The leftovers therefore
// include a small window, an odd attribute, queued input, a pending break and a wish for the
// mouse.
TEST_P(StartUp, BlankPageInAttribute7WholeScreenWindowAndATextMode) {
  const StartCase& c = GetParam();
  // Leave a mess behind, as an earlier run would.
  console::StartHeadless(3);
  console::Window(5, 5, 10, 10);
  console::TextAttr = 0x9F;
  // Both buffers are dirtied, since the case decides which one will be on show after the restart.
  console::Mem(kMono, 0) = 'x';
  console::Mem(kColour, 0) = 'x';
  console::PushKeys("ab");
  console::PushMouse(kM1);
  console::RequestBreak();
  console::WantMouse(true);
  if (c.terminal) {
    // The display passes into the console's ownership. No mode is given here: the console has to
    // derive 7 from a monochrome display and 3 from one that can show colour.
    console::Start(std::make_unique<ProbeDisplay>(c.requested == 7));
  } else {
    console::StartHeadless(c.requested);
  }

  EXPECT_EQ(console::VideoMode(), c.mode);
  const Word visible = c.mode == 7 ? kMono : kColour;
  // Steps over whole cells, checking the character and then the attribute. ASSERT stops at the
  // first wrong cell instead of reporting up to 2000 of them.
  for (Word offset = 0; offset < console::kPageBytes; offset = static_cast<Word>(offset + 2)) {
    ASSERT_EQ(console::Mem(visible, offset), ' ') << offset;
    ASSERT_EQ(console::Mem(visible, static_cast<Word>(offset + 1)), 7) << offset;
  }
  EXPECT_EQ(console::TextAttr, 7);
  EXPECT_EQ(CurrentWindow(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(Cursor(), (Pos{1, 1}));
  EXPECT_EQ(console::CursorStart(), 6);
  EXPECT_EQ(console::CursorEnd(), 7);
  EXPECT_FALSE(console::KeysWaiting());
  EXPECT_FALSE(console::MouseWaiting());
  EXPECT_FALSE(console::BreakPending());
  EXPECT_FALSE(console::MouseWanted());
  EXPECT_FALSE(console::CurrentPage().mouse);
  console::StartHeadless();  // let go of the probe before the next case
}

// Requests for modes 4 and 19 end up as 3, while 0, 2, 3 and 7 are kept as asked.
INSTANTIATE_TEST_SUITE_P(Modes, StartUp,
                         testing::Values(StartCase{"Headless3", false, 3, 3},
                                         StartCase{"Headless7", false, 7, 7},
                                         StartCase{"Headless0", false, 0, 0},
                                         StartCase{"Headless2", false, 2, 2},
                                         StartCase{"HeadlessGraphics4", false, 4, 3},
                                         StartCase{"HeadlessGraphics19", false, 19, 3},
                                         StartCase{"ColourTerminal", true, 3, 3},
                                         StartCase{"MonochromeTerminal", true, 7, 7}),
                         CaseName());

// --- window and cursor --------------------------------------------------------------------

struct WindowCase {
  const char* name;
  Byte x1, y1, x2, y2;
  bool accepted;
  // Each packs a 0-based corner, row in the high byte and column in the low one. For the list box,
  // (20,5) becomes row 4, column 19, so 0x0413, and (50,20) becomes row 19, column 49, so 0x1331.
  // Refused cases hold 0 here, which is not compared.
  Word wind_min, wind_max;
};

class WindowArgs : public Console, public testing::WithParamInterface<WindowCase> {};

// A refused call must leave the bounds and the cursor exactly as they were; nothing is clipped to
// fit the screen.
TEST_P(WindowArgs, AcceptedOnlyOnTheScreenAndThenHomesTheCursor) {
  const WindowCase& c = GetParam();
  // With this window GotoXY(4, 5) puts the cursor at (6,6) on the screen. No accepted case starts
  // there, so a missed homing shows.
  console::Window(3, 2, 60, 22);
  console::GotoXY(4, 5);
  const Word min_before = console::WindMin;
  const Word max_before = console::WindMax;
  const Pos cursor_before = Cursor();

  console::Window(c.x1, c.y1, c.x2, c.y2);
  if (c.accepted) {
    EXPECT_EQ(console::WindMin, c.wind_min);
    EXPECT_EQ(console::WindMax, c.wind_max);
    EXPECT_EQ(Cursor(), (Pos{c.x1, c.y1}));
  } else {
    EXPECT_EQ(console::WindMin, min_before);
    EXPECT_EQ(console::WindMax, max_before);
    EXPECT_EQ(Cursor(), cursor_before);
  }
}

// The bad corners miss by a single column or row, which pins the limits. A window of one cell is
// still accepted, so equal corners are fine and only reversed ones are refused.
INSTANTIATE_TEST_SUITE_P(
    Corners, WindowArgs,
    testing::Values(WindowCase{"WholeScreen", 1, 1, 80, 25, true, 0x0000, 0x184F},
                    WindowCase{"ListBox", 20, 5, 50, 20, true, 0x0413, 0x1331},
                    WindowCase{"OneCell", 80, 25, 80, 25, true, 0x184F, 0x184F},
                    WindowCase{"ColumnsReversed", 5, 1, 4, 10, false, 0, 0},
                    WindowCase{"RowsReversed", 1, 10, 80, 9, false, 0, 0},
                    WindowCase{"ColumnZero", 0, 1, 10, 10, false, 0, 0},
                    WindowCase{"RowZero", 1, 0, 10, 10, false, 0, 0},
                    WindowCase{"Column81", 1, 1, 81, 25, false, 0, 0},
                    WindowCase{"Row26", 1, 1, 80, 26, false, 0, 0}),
    CaseName());

struct GotoCase {
  const char* name;
  Byte x, y;
  bool moves;
  Pos to;
};

class GotoXYArgs : public Console, public testing::WithParamInterface<GotoCase> {};

TEST_P(GotoXYArgs, MovesInsideTheWindowOnly) {
  const GotoCase& c = GetParam();
  // This window is 21 columns by 11 rows, so (21,11) is the last valid target and lands on
  // (30,15), while column 22 or row 12 is already outside.
  console::Window(10, 5, 30, 15);
  console::GotoXY(3, 3);
  console::GotoXY(c.x, c.y);
  // A refused move leaves the cursor where GotoXY(3, 3) put it, at (12,7), rather than at the
  // nearest edge.
  EXPECT_EQ(Cursor(), (c.moves ? c.to : Pos{12, 7}));
  if (c.moves) {
    EXPECT_EQ(console::WhereX(), c.x);
    EXPECT_EQ(console::WhereY(), c.y);
  }
}

INSTANTIATE_TEST_SUITE_P(Cells, GotoXYArgs,
                         testing::Values(GotoCase{"TopLeft", 1, 1, true, {10, 5}},
                                         GotoCase{"BottomRight", 21, 11, true, {30, 15}},
                                         GotoCase{"PastRight", 22, 1, false, {}},
                                         GotoCase{"PastBottom", 1, 12, false, {}},
                                         GotoCase{"ColumnZero", 0, 1, false, {}},
                                         GotoCase{"RowZero", 1, 0, false, {}},
                                         GotoCase{"Largest", 255, 255, false, {}}),
                         CaseName());

TEST_F(Console, ClrScrBlanksTheWindowInTextAttrAndHomesTheCursor) {
  // The pattern makes the surroundings recognisable; on a blank page, clearing too much could go
  // unnoticed outside the window.
  FillPattern();
  const console::Page before = console::CurrentPage();
  console::Window(10, 5, 30, 15);
  console::GotoXY(4, 4);
  console::TextAttr = 0x1E;
  console::ClrScr();
  const console::Page after = console::CurrentPage();
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 80; ++x) {
      const bool inside = x >= 10 && x <= 30 && y >= 5 && y <= 15;
      ASSERT_EQ(after.at(x - 1, y - 1),
                (inside ? console::Cell{' ', 0x1E} : before.at(x - 1, y - 1)))
          << Pos{x, y};
    }
  }
  EXPECT_EQ(Cursor(), (Pos{10, 5}));
}

// --- keyboard -----------------------------------------------------------------------------

TEST_F(Console, ReadKeyGivesExtendedKeysAsZeroThenScanCode) {
  // The length is given because the text contains zero bytes, and a plain C string would end at
  // the first of them. Up is the pair 0, 72 and PgDn the pair 0, 81.
  console::PushKeys(std::string("\0\x48H\0\x51\r", 6));
  // Capital H is 72, the same value as Up's scan code, but in one result.
  const std::vector<Byte> expected = {0, 72, 72, 0, 81, 13};
  for (const Byte key : expected) {
    // Must also hold between the zero and its scan code: the second half of an extended key counts
    // as a key still waiting.
    ASSERT_TRUE(console::KeyPressed());
    EXPECT_EQ(console::ReadKey(), key);
  }
  EXPECT_FALSE(console::KeyPressed());
}

// An empty input from the display is no end of the wait, so ReadKey has to ask again. The headless
// restart at the end lets go of the probe.
TEST(ReadKeyWaiting, WaitsAgainWhenTheTerminalWakesWithoutAKey) {
  console::Start(std::make_unique<ProbeDisplay>(false, ProbeDisplay::Waiting::kWakeThenKey));
  EXPECT_EQ(console::ReadKey(), 'k');
  console::StartHeadless();
}

// --- mouse events among the keys ---------------------------------------------------------

// One read and what it must give.
struct Read {
  bool event;  // ReadEvent, not ReadKey
  // Holds either a key byte or a mouse event. ReadKey's result is wrapped in the same type, so
  // both kinds of read go through one comparison.
  console::Event gives;
};
Read ReadKeyGives(Byte key) {
  return {false, key};
}
Read ReadEventGives(console::Event event) {
  return {true, event};
}

// Spells out both sides when they differ, since googletest has no readable form of its own for the
// variant. A key shows as its number, so control bytes stay legible.
testing::AssertionResult Gave(const console::Event& expected, const console::Event& actual) {
  if (expected == actual) return testing::AssertionSuccess();
  const auto show = [](const console::Event& e) {
    if (const Byte* key = std::get_if<Byte>(&e)) return "key " + std::to_string(*key);
    const auto& m = std::get<console::MouseEvent>(e);
    return "mouse " + std::to_string(static_cast<int>(m.action)) + " at " + std::to_string(m.x) +
           "," + std::to_string(m.y) + " ms " + std::to_string(m.ms);
  };
  return testing::AssertionFailure() << "gave " << show(actual) << ", expected " << show(expected);
}

// Makes the reads in order and compares as it goes. ReadKey is allowed only when a key is queued,
// as it skips mouse events and would run dry on them alone. A failed ASSERT leaves just this
// helper, so the caller's own checks still run.
void CheckReads(const std::vector<Read>& reads) {
  int n = 0;
  for (const Read& read : reads) {
    SCOPED_TRACE(testing::Message() << "read " << n++);
    // A read on an empty queue would end the whole test program.
    ASSERT_TRUE(console::KeysWaiting() || (read.event && console::MouseWaiting()));
    if (read.event) {
      EXPECT_TRUE(Gave(read.gives, console::ReadEvent()));
    } else {
      EXPECT_TRUE(Gave(read.gives, console::Event(console::ReadKey())));
    }
  }
}

// An extended key queues as two bytes, a zero and the scan code, so the cases expect two reads for
// it.
const std::string kUpKey = testsupport::Extended(72);
const std::string kDownKey = testsupport::Extended(80);

struct OrderCase {
  const char* name;
  std::vector<Arrival> queued;
  std::vector<Read> reads;  // every key among them
  bool mouse_left;          // a mouse event still waits after the reads
};

class QueueOrder : public Console, public testing::WithParamInterface<OrderCase> {};

// ReadKey discards the mouse events ahead of the key it returns and leaves those behind it. From
// kM1, a, kM2, b it gives a and loses kM1; the next ReadEvent gives kM2.
TEST_P(QueueOrder, KeysAndMouseEventsComeAsTheyArrivedAndReadKeyPassesOverMouseEvents) {
  const OrderCase& c = GetParam();
  testsupport::Queue(c.queued);
  CheckReads(c.reads);
  EXPECT_FALSE(console::KeysWaiting());
  EXPECT_EQ(console::MouseWaiting(), c.mouse_left);
  // A mouse event is no key.
  EXPECT_FALSE(console::KeyPressed());
}

// The two halves of Click{25, 7, 5}: one queued click must come out as a press and then a release,
// with the same place and time.
const console::MouseEvent kPress = Mouse(MouseAction::kLeftPress, 25, 7, 5);
const console::MouseEvent kRelease = Mouse(MouseAction::kLeftRelease, 25, 7, 5);

// In the last case ReadKey drops kM1 to reach the Up key, and kM2 stays queued behind its scan
// code. This is the one case where a mouse event is left over.
INSTANTIATE_TEST_SUITE_P(
    Reads, QueueOrder,
    testing::Values(
        OrderCase{"ReadEventOnKeysAlone",
                  {"ab"},
                  {ReadEventGives(Byte{'a'}), ReadEventGives(Byte{'b'})},
                  false},
        OrderCase{"ReadEventDownClickEnter",
                  {kDownKey, Click{25, 7, 5}, "\r"},
                  {ReadEventGives(Byte{0}), ReadEventGives(Byte{80}), ReadEventGives(kPress),
                   ReadEventGives(kRelease), ReadEventGives(Byte{13})},
                  false},
        OrderCase{"ReadEventMouseFirst",
                  {kM1, "a"},
                  {ReadEventGives(kM1), ReadEventGives(Byte{'a'})},
                  false},
        OrderCase{"ReadEventMouseLast",
                  {"a", kM1},
                  {ReadEventGives(Byte{'a'}), ReadEventGives(kM1)},
                  false},
        OrderCase{
            "ReadEventMouseOnly", {kM1, kM2}, {ReadEventGives(kM1), ReadEventGives(kM2)}, false},
        OrderCase{"ReadKeyPassesOverTheMouseEventBeforeIt",
                  {kM1, "a", kM2, "b"},
                  {ReadKeyGives('a'), ReadEventGives(kM2), ReadEventGives(Byte{'b'})},
                  false},
        OrderCase{"ReadKeyDropsEveryEarlierMouseEvent",
                  {kM1, kM2, "ab", kM3},
                  {ReadKeyGives('a'), ReadKeyGives('b'), ReadEventGives(kM3)},
                  false},
        OrderCase{"ReadKeyLeavesTheMouseEventsAfterIt",
                  {"a", kM1, kM2, "b"},
                  {ReadKeyGives('a'), ReadEventGives(kM1), ReadKeyGives('b')},
                  false},
        OrderCase{"ReadKeyLeavesAMouseEventAfterTheLastKey",
                  {kM1, kUpKey, kM2},
                  {ReadKeyGives(0), ReadKeyGives(72)},
                  true}),
    CaseName());

struct TakeCase {
  const char* name;
  std::vector<console::Input> inputs;  // taken one after the other
  std::vector<console::Event> order;
};

class TakeInput : public Console, public testing::WithParamInterface<TakeCase> {};

// The number paired with a mouse event says how many key bytes of the same input come before it.
// Reading back with ReadEvent shows where Enqueue put it.
TEST_P(TakeInput, PlacesEveryMouseEventAmongTheKeys) {
  const TakeCase& c = GetParam();
  for (const console::Input& input : c.inputs) console::Enqueue(input);
  std::vector<Read> reads;
  for (const console::Event& event : c.order) reads.push_back(ReadEventGives(event));
  CheckReads(reads);
  EXPECT_FALSE(console::KeysWaiting());
  EXPECT_FALSE(console::MouseWaiting());
}

// Built with an explicit length, as it begins with a zero byte: Down's pair 0, 80 and then Enter.
const std::string kExtendedDownEnter("\0\x50\r", 3);

// Places count bytes, so an event after Down has place 2, not 1. A place beyond the keys, such as
// 9 with two keys, means their end. Mouse events never overtake one another: with kM1 at 2 and kM2
// at 1, kM2 still follows kM1. Keys left from an earlier input do not count, so place 0 in the
// second input falls after the b.
INSTANTIATE_TEST_SUITE_P(
    Places, TakeInput,
    testing::Values(
        TakeCase{"BeforeAllKeys", {{"ab", false, {{0, kM1}}}}, {kM1, Byte{'a'}, Byte{'b'}}},
        TakeCase{"BetweenKeys", {{"ab", false, {{1, kM1}}}}, {Byte{'a'}, kM1, Byte{'b'}}},
        TakeCase{"AfterAllKeys", {{"ab", false, {{2, kM1}}}}, {Byte{'a'}, Byte{'b'}, kM1}},
        TakeCase{
            "PastTheKeysIsAtTheirEnd", {{"ab", false, {{9, kM1}}}}, {Byte{'a'}, Byte{'b'}, kM1}},
        TakeCase{"TwoAtOnePlaceKeepTheirOrder",
                 {{"ab", false, {{1, kM1}, {1, kM2}}}},
                 {Byte{'a'}, kM1, kM2, Byte{'b'}}},
        TakeCase{"FallingPlacesKeepTheMouseOrder",
                 {{"ab", false, {{2, kM1}, {1, kM2}}}},
                 {Byte{'a'}, Byte{'b'}, kM1, kM2}},
        TakeCase{"MouseOnly", {{"", false, {{0, kM1}, {0, kM2}}}}, {kM1, kM2}},
        TakeCase{"ClickBetweenExtendedKeyAndEnter",
                 {{kExtendedDownEnter, false, {{2, kPress}, {2, kRelease}}}},
                 {Byte{0}, Byte{80}, kPress, kRelease, Byte{13}}},
        TakeCase{"SecondInputCountsItsOwnKeys",
                 {{"ab", false, {{1, kM1}}}, {"c", false, {{0, kM2}}}},
                 {Byte{'a'}, kM1, Byte{'b'}, kM2, Byte{'c'}}}),
    CaseName());

// The console shown on a display that plays a script; headless again afterwards.
class Scripted : public testing::Test {
 protected:
  // The display goes to the console, which leaves the test no handle on it; the shared log is how
  // the test sees which pages were waited on.
  void Play(std::vector<console::Input> script) {
    console::Start(std::make_unique<testsupport::ScriptedDisplay>(std::move(script), log_));
  }
  void TearDown() override { console::StartHeadless(); }
  std::shared_ptr<testsupport::ScriptedDisplay::Log> log_ =
      std::make_shared<testsupport::ScriptedDisplay::Log>();
};

// A wait that brings a mouse event alone, then one with a key and a mouse event after it.
const std::vector<console::Input> kMouseThenKey = {{"", false, {{0, kM1}}},
                                                   {"k", false, {{1, kM2}}}};

// The first wait brings a mouse event alone, which satisfies ReadEvent but not ReadKey, so a
// second wait has to follow. The first event is dropped on the way to the key.
TEST_F(Scripted, ReadKeyWaitsOnWhenOnlyMouseEventsCame) {
  Play(kMouseThenKey);
  EXPECT_EQ(console::ReadKey(), 'k');
  EXPECT_EQ(log_->waited_on.size(), 2U);
  // The event after the key is still there, and needs no wait.
  EXPECT_TRUE(Gave(kM2, console::ReadEvent()));
  EXPECT_EQ(log_->waited_on.size(), 2U);
}

// Two waits serve three reads: kM2 arrives in the same input as the key and is taken from the
// queue.
TEST_F(Scripted, ReadEventTakesEachAsItCame) {
  Play(kMouseThenKey);
  EXPECT_TRUE(Gave(kM1, console::ReadEvent()));
  EXPECT_EQ(log_->waited_on.size(), 1U);
  EXPECT_TRUE(Gave(Byte{'k'}, console::ReadEvent()));
  EXPECT_TRUE(Gave(kM2, console::ReadEvent()));
  EXPECT_EQ(log_->waited_on.size(), 2U);
}

// The wish travels inside the page, so the display learns of a change at its next wait. Switching
// on, off and on again shows that neither value sticks. The script holds one key for each round,
// which makes every ReadKey wait.
TEST_F(Scripted, EveryPageHandedToTheDisplaySaysWhetherTheMouseIsWanted) {
  Play({{"a", false, {}}, {"b", false, {}}, {"c", false, {}}});
  EXPECT_FALSE(console::CurrentPage().mouse);
  for (const bool wanted : {true, false, true}) {
    console::WantMouse(wanted);
    EXPECT_EQ(console::MouseWanted(), wanted);
    EXPECT_EQ(console::CurrentPage().mouse, wanted);
    console::ReadKey();
    ASSERT_FALSE(log_->waited_on.empty());
    EXPECT_EQ(log_->waited_on.back().mouse, wanted);
  }
}

TEST(ShutdownTwice, ShowsTheLastPictureAndPutsTheTerminalBackOnce) {
  // The probe keeps a pointer to this local string, so the console goes back to headless before
  // the string's life ends.
  std::string log;
  console::Start(std::make_unique<ProbeDisplay>(false, ProbeDisplay::Waiting::kNothing, &log));
  console::Shutdown();
  console::Shutdown();
  EXPECT_EQ(log, "present;restore;");
  console::StartHeadless();
}

struct BreakCase {
  const char* name;
  ProbeDisplay::Waiting waiting;
  bool pending_before;
  bool mouse_before;  // mouse events queued with the keys
  bool read_event;    // ReadEvent, not ReadKey
};

class CtrlBreak : public testing::TestWithParam<BreakCase> {};

// Ctrl-Break ends the process, so the scenario runs in a child and the console of the test process
// is untouched. The text starts at (5,3) and a line end follows it, which puts the cursor at
// (1,4). Both queues must be empty by then.
TEST_P(CtrlBreak, DropsKeysWritesCaretCAtTheCursorAndEndsWith255) {
  const BreakCase& c = GetParam();
  // If the read returned, the child would exit with 0 and fail on the status. In the pattern the
  // caret is escaped, because bare it would anchor the match.
  EXPECT_EXIT(
      {
        console::Start(std::make_unique<ProbeDisplay>(false, c.waiting));
        console::GotoXY(5, 3);
        console::TextAttr = 0x1E;
        if (c.mouse_before) console::PushMouse(kM1);
        if (c.pending_before) {
          // Keys are waiting when the break is requested, so a read that looked at the queue first
          // would return a instead of ending the program.
          console::PushKeys("ab");
          console::RequestBreak();
        }
        if (c.mouse_before) console::PushMouse(kM2);
        if (c.read_event) {
          console::ReadEvent();
        } else {
          console::ReadKey();
        }
        std::fprintf(stderr, "read returned\n");
        std::exit(0);
      },
      testing::ExitedWithCode(255), "shown '\\^C' in 30, cursor 1,4, keys 0, mouse 0\nrestored\n");
}

constexpr auto kNothing = ProbeDisplay::Waiting::kNothing;
constexpr auto kArriving = ProbeDisplay::Waiting::kBreakKeyAndMouse;

// A break may be pending before the read or arrive during its wait, and ReadKey and ReadEvent must
// treat both alike. Mouse events queued on either side of the keys make no difference.
INSTANTIATE_TEST_SUITE_P(
    When, CtrlBreak,
    testing::Values(BreakCase{"PendingWithKeysQueued", kNothing, true, false, false},
                    BreakCase{"PendingWithKeysAndMouseQueued", kNothing, true, true, false},
                    BreakCase{"PendingAtReadEvent", kNothing, true, false, true},
                    BreakCase{"PendingWithMouseQueuedAtReadEvent", kNothing, true, true, true},
                    BreakCase{"ArrivingWhileWaiting", kArriving, false, false, false},
                    BreakCase{"ArrivingWhileWaitingAtReadEvent", kArriving, false, false, true}),
    CaseName());

// --- teletype -----------------------------------------------------------------------------

constexpr Byte kClearAttr = 0x1E;
// Differs from the clearing attribute, so a blank made by scrolling can be told from one left by
// ClrScr.
constexpr Byte kTextAttr = 0x2F;

struct TeletypeCase {
  const char* name;
  Rect window;
  Byte x, y;  // window-relative start
  std::string text;
  // The window's rows afterwards: '.' a blank left by ClrScr, anything else that character
  // in the attribute of the writing.
  std::vector<std::string> rows;
  Pos cursor;
};

class Teletype : public Console, public testing::WithParamInterface<TeletypeCase> {};

// Checks the entire screen, not just the window, because a scroll or wrap that spills over would
// damage the pattern around it.
TEST_P(Teletype, WritesAtTheCursorAndKeepsToTheWindow) {
  const TeletypeCase& c = GetParam();
  FillPattern();
  const console::Page before = console::CurrentPage();
  console::Window(static_cast<Byte>(c.window.x1), static_cast<Byte>(c.window.y1),
                  static_cast<Byte>(c.window.x2), static_cast<Byte>(c.window.y2));
  // The order matters: the window is cleared in one attribute, and the other is set only
  // afterwards, so the cells touched by the writing stand out.
  console::TextAttr = kClearAttr;
  console::ClrScr();
  console::GotoXY(c.x, c.y);
  console::TextAttr = kTextAttr;
  console::WriteConsole(c.text);

  const console::Page after = console::CurrentPage();
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 80; ++x) {
      console::Cell expected = before.at(x - 1, y - 1);
      if (x >= c.window.x1 && x <= c.window.x2 && y >= c.window.y1 && y <= c.window.y2) {
        const auto ch = static_cast<Byte>(c.rows[static_cast<std::size_t>(y - c.window.y1)]
                                                [static_cast<std::size_t>(x - c.window.x1)]);
        // A dot stands for an untouched blank, while a space in a row means a blank in the writing
        // attribute, which is what scrolling brings in. Texts in the table therefore cannot
        // contain a real dot.
        expected = ch == '.' ? console::Cell{' ', kClearAttr} : console::Cell{ch, kTextAttr};
      }
      ASSERT_EQ(after.at(x - 1, y - 1), expected) << Pos{x, y};
    }
  }
  EXPECT_EQ(Cursor(), c.cursor);
}

// In the 3 by 2 window abcdefgh fills abc and def, then scrolls to def and gh with a new blank.
// Filling the last cell scrolls at once, without waiting for another character. A line feed also
// returns to the window's left edge, so CR LF and LF give the same layout. Backspace moves without
// erasing: abc, two steps back and X leave aXc.
INSTANTIATE_TEST_SUITE_P(
    Texts, Teletype,
    testing::Values(
        TeletypeCase{"WrapsAtTheWindowsRightEdge",
                     {10, 5, 14, 7},
                     1,
                     1,
                     "abcdefg",
                     {"abcde", "fg...", "....."},
                     {12, 6}},
        TeletypeCase{"WrappingAtTheBottomScrollsOnlyTheWindow",
                     {10, 5, 12, 6},
                     1,
                     1,
                     "abcdefgh",
                     {"def", "gh "},
                     {12, 6}},
        TeletypeCase{
            "LastCellOfTheWindowScrolls", {10, 5, 11, 6}, 1, 1, "abcd", {"cd", "  "}, {10, 6}},
        TeletypeCase{"LineFeedStartsTheNextWindowRow",
                     {10, 5, 14, 7},
                     3,
                     1,
                     "ab\ncd",
                     {"..ab.", "cd...", "....."},
                     {12, 6}},
        TeletypeCase{"LineFeedAtTheBottomScrolls",
                     {10, 5, 14, 6},
                     1,
                     1,
                     "ab\ncd\nef",
                     {"cd...", "ef   "},
                     {12, 6}},
        TeletypeCase{"CarriageReturnGoesToTheWindowsLeft",
                     {10, 5, 14, 6},
                     1,
                     2,
                     "abc\rX",
                     {".....", "Xbc.."},
                     {11, 6}},
        TeletypeCase{"CrLfIsOneLineEnd",
                     {10, 5, 14, 7},
                     1,
                     1,
                     "ab\r\ncd",
                     {"ab...", "cd...", "....."},
                     {12, 6}},
        TeletypeCase{
            "BackspaceStepsBack", {10, 5, 14, 6}, 1, 1, "abc\b\bX", {"aXc..", "....."}, {12, 5}},
        TeletypeCase{"BackspaceStopsAtTheWindowsLeft",
                     {10, 5, 14, 6},
                     1,
                     1,
                     "\bab\b\b\bX",
                     {"Xb...", "....."},
                     {11, 5}},
        TeletypeCase{
            "BellWritesNothing", {10, 5, 14, 6}, 1, 1, "a\ab", {"ab...", "....."}, {12, 5}},
        TeletypeCase{"OtherControlBytesAreGlyphs",
                     {10, 5, 14, 6},
                     1,
                     1,
                     "\x01\x1b\x7f",
                     {"\x01\x1b\x7f..", "....."},
                     {13, 5}}),
    CaseName());

// With no display, standard output takes the same path as console text: the line feed moves the
// cursor to column 1 of row 3.
TEST_F(Console, StandardOutputOfAHeadlessConsoleGoesOntoThePage) {
  console::GotoXY(3, 2);
  console::WriteStdout("hi\n");
  EXPECT_EQ(CellAt(3, 2).ch, 'h');
  EXPECT_EQ(CellAt(4, 2).ch, 'i');
  EXPECT_EQ(Cursor(), (Pos{1, 3}));
}

// --- video service ------------------------------------------------------------------------

// Every register filled with its own value, so a register changed by mistake shows.
console::Registers Filled(Byte ah) {
  console::Registers r;
  // AH selects the service and comes from the caller; the other values are distinct, so two
  // swapped registers would also be noticed.
  r.AL = 0x11;
  r.AH = ah;
  r.BL = 0x22;
  r.BH = 0x33;
  r.CL = 0x44;
  r.CH = 0x55;
  r.DL = 0x66;
  r.DH = 0x77;
  return r;
}

// Compares field by field, so a failure names the register that differs.
void ExpectRegisters(const console::Registers& actual, const console::Registers& expected) {
  EXPECT_EQ(actual.AL, expected.AL);
  EXPECT_EQ(actual.AH, expected.AH);
  EXPECT_EQ(actual.BL, expected.BL);
  EXPECT_EQ(actual.BH, expected.BH);
  EXPECT_EQ(actual.CL, expected.CL);
  EXPECT_EQ(actual.CH, expected.CH);
  EXPECT_EQ(actual.DL, expected.DL);
  EXPECT_EQ(actual.DH, expected.DH);
}

class GetVideoMode : public testing::TestWithParam<Byte> {};

// The answer overwrites AL, AH and BH. AH carried the service number in and carries the column
// count, 80, out; the remaining registers must keep their values.
TEST_P(GetVideoMode, ReturnsModeColumnsAndPageZero) {
  console::StartHeadless(GetParam());
  console::Registers regs = Filled(0x0F);
  console::VideoService(regs);
  console::Registers expected = Filled(0x0F);
  expected.AL = GetParam();
  expected.AH = 80;
  expected.BH = 0;
  ExpectRegisters(regs, expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, GetVideoMode, testing::Values(Byte{3}, Byte{7}, Byte{0}),
                         [](const testing::TestParamInfo<Byte>& mode) {
                           // The byte is turned into digits, giving Mode3. Taken as a character it
                           // would be a control code, which a test name cannot hold.
                           return "Mode" + std::to_string(mode.param);
                         });

TEST_F(Console, SetCursorShapeTakesStartAndEndLines) {
  struct Shape {
    Byte start, end;
    bool visible;
  };
  // The starts that hide the cursor, 0x32 and 0x20, have bit 0x20 set; 6 and 0 have it clear and
  // leave it visible. Both values are kept whole, so CursorStart still reports 0x32 for a hidden
  // cursor.
  for (const Shape& s : {Shape{0x32, 0x32, false}, Shape{6, 7, true}, Shape{0x20, 0x07, false},
                         Shape{0, 13, true}}) {
    console::Registers regs = Filled(0x01);
    regs.CH = s.start;
    regs.CL = s.end;
    // Copied before the call, since VideoService works on the registers in place and this service
    // must hand them back unchanged.
    const console::Registers sent = regs;
    console::VideoService(regs);
    ExpectRegisters(regs, sent);
    EXPECT_EQ(console::CursorStart(), s.start);
    EXPECT_EQ(console::CursorEnd(), s.end);
    EXPECT_EQ(console::CurrentPage().cursor_visible, s.visible) << int{s.start};
  }
}

// An unhandled number must be ignored completely: registers, page, cursor, cursor shape and mode
// all stay. Shape 6 to 7 and mode 3 are the start-up values set by the fixture.
TEST_F(Console, OtherVideoServicesDoNothing) {
  FillPattern();
  console::GotoXY(7, 8);
  const console::Page before = console::CurrentPage();
  for (const Byte service :
       {Byte{0x00}, Byte{0x02}, Byte{0x06}, Byte{0x0E}, Byte{0x10}, Byte{0xFF}}) {
    console::Registers regs = Filled(service);
    console::VideoService(regs);
    ExpectRegisters(regs, Filled(service));
    EXPECT_EQ(console::CurrentPage(), before) << int{service};
    EXPECT_EQ(console::CursorStart(), 6);
    EXPECT_EQ(console::CursorEnd(), 7);
    EXPECT_EQ(console::VideoMode(), 3);
  }
}

}  // namespace
