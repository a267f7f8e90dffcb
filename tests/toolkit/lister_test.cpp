// The list selector: its picture after opening, moving and closing, and the keys and mouse
// events that move it or end it, fed through the keyboard queue as a display delivers them.
#include "toolkit/lister.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keyboard.h"
#include "headless.h"
#include "screen/direct_output.h"
#include "support/case_name.h"
#include "support/pc_keys.h"
#include "support/pc_mouse.h"
#include "support/scripted_display.h"
#include "toolkit/window_stack.h"

namespace toolkit_test {
namespace {

using testsupport::Arrival;
using testsupport::CaseName;
using testsupport::Click;
using testsupport::Mouse;
using testsupport::MouseAction;
using testsupport::PrintTo;

constexpr Rect kBox{20, 5, 50, 20};  // 16 lines, a text area of 27 columns
constexpr int kHoehe = 16;
constexpr Byte kNormal = 112;
constexpr Byte kHighlight = 47;
constexpr Byte kBar = 179;
constexpr Byte kBefore = 0x4E;  // the attribute current before the list opens

const std::string kUp = testsupport::Extended(console::key::kUp);
const std::string kDown = testsupport::Extended(console::key::kDown);
const std::string kPgUp = testsupport::Extended(console::key::kPgUp);
const std::string kPgDn = testsupport::Extended(console::key::kPgDn);
const std::string kEsc = testsupport::Plain(console::key::kEscape);

std::string Times(const std::string& keys, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += keys;
  return all;
}

// Names of different lengths, so a shorter one following a longer one on a line shows.
String Name(int i) {
  return "Drucker " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 5 * 4), '-');
}

std::vector<String> Names(int n) {
  std::vector<String> names;
  for (int i = 1; i <= n; ++i) names.push_back(Name(i));
  return names;
}

// A list over a vector of texts, whose state the test can read.
class TestList : public toolkit::TLister {
 public:
  TestList(std::vector<String> texts, toolkit::PWindow stack, const Rect& box = kBox)
      : TLister(static_cast<Byte>(box.x1), static_cast<Byte>(box.y1), static_cast<Byte>(box.x2),
                static_cast<Byte>(box.y2), stack),
        entries(std::move(texts)) {}

  std::string_view getText(Word i) override {
    EXPECT_GE(i, 1);
    EXPECT_LE(i, entries.size());
    asked = true;
    return entries.at(static_cast<std::size_t>(i - 1));
  }
  Word getMax() override {
    asked = true;
    if ((console::CursorStart() & 0x20) == 0) saw_cursor_shown = true;
    if (!console::MouseWanted()) saw_mouse_unwanted = true;
    return static_cast<Word>(entries.size());
  }

  using TLister::Breite;
  using TLister::Cursor;
  using TLister::Farbe;
  using TLister::Hoehe;
  using TLister::Last_Char;
  using TLister::Top;

  std::vector<String> entries;
  bool asked = false;
  bool saw_cursor_shown = false;
  bool saw_mouse_unwanted = false;
};

// The box as it must look with `top` entries above the first line and the highlight on line
// `cursor` (0: none): bars, blank side columns, texts padded with blanks, the highlight
// exactly as long as the text (a bar of blanks on a line without an entry).
testing::AssertionResult ShowsBox(const console::Page& page, const std::vector<String>& entries,
                                  int top, int cursor) {
  const int area = kBox.x2 - kBox.x1 - 3;
  for (int i = 1; i <= kHoehe; ++i) {
    const int y = kBox.y1 + i - 1;
    const auto entry = static_cast<std::size_t>(top) + static_cast<std::size_t>(i);
    const bool has_entry = entry <= entries.size();
    const String text = has_entry ? entries[entry - 1] : String();
    const int lit = i == cursor ? (has_entry ? static_cast<int>(text.size()) : area) : 0;
    for (int x = kBox.x1; x <= kBox.x2; ++x) {
      console::Cell expected{' ', kNormal};
      const int k = x - (kBox.x1 + 2);  // index in the text area
      if (x == kBox.x1 || x == kBox.x2) {
        expected.ch = kBar;
      } else if (k >= 0 && k < area) {
        if (k < static_cast<int>(text.size()))
          expected.ch = static_cast<Byte>(text[static_cast<std::size_t>(k)]);
        if (k < lit) expected.attr = kHighlight;
      }
      const console::Cell actual = CellAt(page, x, y);
      if (!(actual == expected)) {
        return testing::AssertionFailure()
               << "line " << i << " cell " << Pos{x, y} << " is " << int{actual.ch} << "/"
               << int{actual.attr} << ", expected " << int{expected.ch} << "/"
               << int{expected.attr};
      }
    }
  }
  return testing::AssertionSuccess();
}

class ListerTest : public Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    stack_ = std::make_unique<toolkit::TWindow>(1, 1, 80, 25);
  }
  // Feeds the keys and one Escape, runs the list, and checks that Run ended at the Escape.
  void RunWith(TestList& list, const std::string& keys) {
    console::PushKeys(keys + kEsc);
    list.Run();
    EXPECT_FALSE(console::KeysWaiting());
    EXPECT_EQ(list.GetKey(), 27);
  }
  std::unique_ptr<toolkit::TWindow> stack_;
};

TEST_F(ListerTest, WorkedExampleOfFortyEntries) {
  struct Row {
    std::string keys;
    int top, cursor, nr;
  };
  const Row rows[] = {
      {"", 0, 1, 1},
      {Times(kDown, 15), 0, 16, 16},
      {kDown, 1, 16, 17},
      {kDown, 2, 16, 18},
      {Times(kUp, 16), 1, 1, 2},
      {kUp, 0, 1, 1},
      {kPgDn, 16, 16, 32},
      {kPgDn, 24, 16, 40},
      {kPgDn, 24, 16, 40},
      {kDown, 24, 16, 40},
      {kPgUp, 8, 1, 9},
      {kPgUp, 0, 1, 1},
      {kPgUp + kUp, 0, 1, 1},
  };
  TestList list(Names(40), stack_.get());
  int n = 0;
  // One Run per row: Top and Cursor carry over from each Run to the next.
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row " << n++);
    RunWith(list, row.keys);
    EXPECT_EQ(list.Top, row.top);
    EXPECT_EQ(list.Cursor, row.cursor);
    EXPECT_EQ(list.GetNr(), row.nr);
    EXPECT_TRUE(ShowsBox(console::CurrentPage(), list.entries, row.top, row.cursor));
  }
}

struct KeyCase {
  const char* name;
  int entries;
  std::string keys;
  int top, cursor, nr;
};

const KeyCase kKeyCases[] = {
    {"TwentyPgDn", 20, kPgDn, 4, 16, 20},
    {"SixteenPgDn", 16, kPgDn, 0, 16, 16},
    {"TenPgDn", 10, kPgDn, 0, 10, 10},
    {"TenDownAfterPgDnStays", 10, kPgDn + kDown, 0, 10, 10},
    {"TenDownStopsAtLast", 10, Times(kDown, 12), 0, 10, 10},
    {"TenPgUpAfterPgDn", 10, kPgDn + kPgUp, 0, 1, 1},
    {"UpOnFirstStays", 40, kUp, 0, 1, 1},
    {"NoneAtStart", 0, "", 0, 1, 1},
    {"NoneUpDownPgUpStay", 0, kUp + kDown + kPgUp, 0, 1, 1},
    {"NonePgDnLeavesNoHighlight", 0, kPgDn, 0, 0, 0},
    {"NonePgUpAfterPgDn", 0, kPgDn + kUp + kPgUp, 0, 1, 1},
    {"CapitalQPagesDown", 40, "Q", 16, 16, 32},
    {"CapitalHMovesUp", 40, "QH", 16, 15, 31},
    {"CapitalPMovesDown", 40, "P", 0, 2, 2},
    {"CapitalIPagesUp", 40, "QI", 0, 1, 1},
};

class ListerKeyTest : public ListerTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(ListerKeyTest, MovesAndShows) {
  const KeyCase& c = GetParam();
  TestList list(Names(c.entries), stack_.get());
  RunWith(list, c.keys);
  EXPECT_EQ(list.Top, c.top);
  EXPECT_EQ(list.Cursor, c.cursor);
  EXPECT_EQ(list.GetNr(), c.nr);
  EXPECT_TRUE(ShowsBox(console::CurrentPage(), list.entries, c.top, c.cursor));
}

INSTANTIATE_TEST_SUITE_P(Keys, ListerKeyTest, testing::ValuesIn(kKeyCases), CaseName());

struct EndCase {
  const char* name;
  std::string key;
  Byte last_char;
};

const EndCase kEndCases[] = {
    {"LowerQ", "q", 'q'},
    {"Enter", testsupport::Plain(console::key::kEnter), console::key::kEnter},
    {"Escape", testsupport::Plain(console::key::kEscape), console::key::kEscape},
    {"F1", testsupport::Extended(console::key::kF1), console::key::kF1},
    // The same code as F1's scan code, but an ordinary key.
    {"Semicolon", ";", ';'},
    {"Left", testsupport::Extended(console::key::kLeft), console::key::kLeft},
    {"CtrlPgDn", testsupport::Extended(console::key::kCtrlPgDn), console::key::kCtrlPgDn},
    {"NulCharacter", testsupport::Extended(0), 0},
};

class ListerEndTest : public ListerTest, public testing::WithParamInterface<EndCase> {};

TEST_P(ListerEndTest, EndsAtOnceWithTheKey) {
  const EndCase& c = GetParam();
  TestList list(Names(40), stack_.get());
  console::PushKeys(kDown + c.key + "X");
  list.Run();
  EXPECT_EQ(list.GetKey(), c.last_char);
  EXPECT_EQ(list.Last_Char, c.last_char);
  EXPECT_EQ(list.GetNr(), 2);
  // The key after the ending one is left for whoever reads next.
  ASSERT_TRUE(console::KeysWaiting());
  EXPECT_EQ(console::ReadKey(), 'X');
}

INSTANTIATE_TEST_SUITE_P(Keys, ListerEndTest, testing::ValuesIn(kEndCases), CaseName());

TEST_F(ListerTest, OpensAsEmptyBoxAndClosesBackToBefore) {
  FillPattern();
  console::TextAttr = kBefore;
  const console::Page before = console::CurrentPage();

  auto list = std::make_unique<TestList>(Names(40), stack_.get());

  const console::Page opened = console::CurrentPage();
  EXPECT_TRUE(ShowsBox(opened, {}, 0, 0));
  for (int y = 1; y <= console::kRows; ++y) {
    for (int x = 1; x <= console::kColumns; ++x) {
      const bool inside = x >= kBox.x1 && x <= kBox.x2 && y >= kBox.y1 && y <= kBox.y2;
      if (!inside) {
        ASSERT_EQ(CellAt(opened, x, y), CellAt(before, x, y)) << Pos{x, y};
      }
    }
  }
  EXPECT_FALSE(list->asked);
  EXPECT_EQ(list->Breite, 31);
  EXPECT_EQ(list->Hoehe, kHoehe);
  EXPECT_EQ(list->Top, 0);
  EXPECT_EQ(list->Cursor, 1);
  EXPECT_EQ(console::TextAttr, kNormal);
  EXPECT_EQ(CurrentWindow(), kBox);
  // The view's yellow on blue has given way: before-attribute at the bottom, the list's own
  // colours on top.
  ASSERT_NE(list->Farbe->Liste, nullptr);
  EXPECT_EQ(list->Farbe->Liste->Attr, kBefore);
  EXPECT_EQ(list->Farbe->Letzter, list->Farbe->Liste->next.get());
  EXPECT_EQ(list->Farbe->Letzter->Attr, kNormal);

  console::PushKeys(kPgDn + kEsc);
  list->Run();
  list.reset();

  EXPECT_TRUE(SameCells(before, console::CurrentPage()));
  EXPECT_EQ(console::TextAttr, kBefore);
  EXPECT_EQ(CurrentWindow(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(CursorAt(), (Pos{1, 1}));
}

TEST_F(ListerTest, ShortTextAfterLongIsBlankedAndHighlightFitsText) {
  // Texts of the whole area width and of two characters, alternating.
  std::vector<String> texts;
  for (int i = 1; i <= kHoehe + 2; ++i) {
    texts.push_back(i % 2 == 1 ? String(27, static_cast<char>('A' + i)) : String("ab"));
  }
  TestList list(texts, stack_.get());
  RunWith(list, "");
  EXPECT_TRUE(ShowsBox(console::CurrentPage(), texts, 0, 1));
  RunWith(list, kDown);
  EXPECT_TRUE(ShowsBox(console::CurrentPage(), texts, 0, 2));
  RunWith(list, Times(kDown, 15));
  EXPECT_TRUE(ShowsBox(console::CurrentPage(), texts, 1, 16));
  RunWith(list, kPgUp);
  EXPECT_TRUE(ShowsBox(console::CurrentPage(), texts, 0, 1));
}

TEST_F(ListerTest, CursorHiddenWhileRunningAndShownAfter) {
  console::Registers regs;
  regs.AH = 0x01;
  regs.CH = 0x00;
  regs.CL = 0x0D;
  console::VideoService(regs);
  TestList list(Names(40), stack_.get());

  RunWith(list, kDown + kPgDn);

  EXPECT_TRUE(list.asked);
  EXPECT_FALSE(list.saw_cursor_shown);
  EXPECT_EQ(console::CursorStart(), 6);
  EXPECT_EQ(console::CursorEnd(), 7);
}

TEST_F(ListerTest, DrawLeavesBarsAndSideColumnsAlone) {
  TestList list(Names(40), stack_.get());
  // Marks in window columns 1, 2, Breite - 1 and Breite of every line, after Init drew them.
  const int columns[] = {kBox.x1, kBox.x1 + 1, kBox.x2 - 1, kBox.x2};
  for (int y = kBox.y1; y <= kBox.y2; ++y) {
    for (const int x : columns) {
      console::Mem(console::kColourSegment, static_cast<Word>((y - 1) * 160 + (x - 1) * 2)) = '#';
    }
  }
  RunWith(list, kDown + kPgDn + kUp);
  const console::Page page = console::CurrentPage();
  for (int y = kBox.y1; y <= kBox.y2; ++y) {
    for (const int x : columns) EXPECT_EQ(CellAt(page, x, y).ch, '#') << Pos{x, y};
  }
}

struct BoxCase {
  const char* name;
  Rect box;
  bool accepted;  // whether the console takes the box as its window
};

// Boxes without a text area or without lines, with entries that are empty texts. A box the
// console takes keeps every write inside it; one it rejects draws into the window beneath,
// which its empty saved rectangle cannot put back, but still restores attribute and window.
const BoxCase kBoxCases[] = {
    {"ThreeColumns", {20, 5, 22, 20}, true},
    {"OneColumn", {20, 5, 20, 20}, true},
    {"NoLines", {20, 10, 50, 9}, false},
    {"NoColumns", {20, 5, 19, 20}, false},
};

class ListerBoxTest : public ListerTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(ListerBoxTest, DegenerateBoxIsSafe) {
  const BoxCase& c = GetParam();
  const Rect& r = c.box;
  FillPattern();
  console::TextAttr = kBefore;
  const console::Page before = console::CurrentPage();
  auto list = std::make_unique<TestList>(std::vector<String>(3), stack_.get(), r);
  RunWith(*list, kPgDn + kDown + kDown + kUp + kPgUp + kPgDn);
  if (c.accepted) {
    const console::Page shown = console::CurrentPage();
    for (int y = 1; y <= console::kRows; ++y) {
      for (int x = 1; x <= console::kColumns; ++x) {
        const bool inside = x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
        if (!inside) {
          ASSERT_EQ(CellAt(shown, x, y), CellAt(before, x, y)) << Pos{x, y};
        }
      }
    }
  }
  list.reset();
  if (c.accepted) {
    EXPECT_TRUE(SameCells(before, console::CurrentPage()));
  }
  EXPECT_EQ(console::TextAttr, kBefore);
  EXPECT_EQ(CurrentWindow(), (Rect{1, 1, 80, 25}));
}

INSTANTIATE_TEST_SUITE_P(Boxes, ListerBoxTest, testing::ValuesIn(kBoxCases), CaseName());

// Overwrites line 1 after every key that keeps the list going, and notes whether the
// previous overwrite was gone by then: only a redraw after each key removes it.
class Scribbler : public TestList {
 public:
  using TestList::TestList;
  bool goodKey(Byte ch) override {
    Byte& cell = console::Mem(console::kColourSegment, kLine1);
    if (cell == 'X') redrawn_every_time = false;
    const bool good = TLister::goodKey(ch);
    if (good) {
      cell = 'X';
      scribbled = true;
    }
    return good;
  }
  static constexpr Word kLine1 = (kBox.y1 - 1) * 160 + (kBox.x1 + 1) * 2;
  bool redrawn_every_time = true;
  bool scribbled = false;
};

TEST_F(ListerTest, RedrawsAfterEveryKeyIncludingTheEndingOne) {
  Scribbler list(Names(40), stack_.get());
  RunWith(list, kUp + kUp);  // keys that change nothing
  EXPECT_TRUE(list.scribbled);
  EXPECT_TRUE(list.redrawn_every_time);
  EXPECT_TRUE(ShowsBox(console::CurrentPage(), list.entries, 0, 1));
}

// --- the mouse ----------------------------------------------------------------------------

const std::string kEnter = testsupport::Plain(console::key::kEnter);

console::MouseEvent WheelDown(int x, int y) {
  return Mouse(MouseAction::kWheelDown, x, y);
}
console::MouseEvent WheelUp(int x, int y) {
  return Mouse(MouseAction::kWheelUp, x, y);
}
console::MouseEvent Press(int x, int y, std::int64_t ms = 0) {
  return Mouse(MouseAction::kLeftPress, x, y, ms);
}
console::MouseEvent Release(int x, int y, std::int64_t ms = 0) {
  return Mouse(MouseAction::kLeftRelease, x, y, ms);
}

// The box 20..50 x 5..20: bars in columns 20 and 50, blank margins in 21 and 49, the text area
// 22..48; line i is row 4 + i. A cell 256 columns to the right of one in the box must not wrap
// onto it.
struct MouseCase {
  const char* name;
  int entries;
  std::vector<Arrival> input;  // an Escape follows
  int top, cursor;
  Byte last;  // Last_Char: Escape, unless the input ended the list earlier
};

const MouseCase kMouseCases[] = {
    // wheel
    {"WheelDownInTheTextArea", 40, {WheelDown(30, 10)}, 0, 2, 27},
    {"WheelDownOnTheLeftBar", 40, {WheelDown(20, 5)}, 0, 2, 27},
    {"WheelDownOnTheRightBarsLastRow", 40, {WheelDown(50, 20)}, 0, 2, 27},
    {"WheelDownBesideTheLeftBar", 40, {WheelDown(21, 12)}, 0, 2, 27},
    {"WheelUpInTheBox", 40, {kDown, kDown, WheelUp(30, 10)}, 0, 2, 27},
    {"WheelStepsOnePerEvent",
     40,
     {WheelDown(30, 10), WheelDown(30, 10), WheelDown(30, 10)},
     0,
     4,
     27},
    {"WheelDownOnTheBottomLineScrolls", 40, {Times(kDown, 15), WheelDown(30, 10)}, 1, 16, 27},
    {"WheelUpOnTheTopLineScrolls",
     40,
     {Times(kDown, 16), Times(kUp, 15), WheelUp(30, 10)},
     0,
     1,
     27},
    {"WheelDownOnTheLastEntryStays", 10, {Times(kDown, 9), WheelDown(30, 10)}, 0, 10, 27},
    {"WheelLeftOfTheBox", 40, {WheelDown(19, 10)}, 0, 1, 27},
    {"WheelRightOfTheBox", 40, {WheelDown(51, 10)}, 0, 1, 27},
    {"WheelAboveTheBox", 40, {WheelDown(30, 4)}, 0, 1, 27},
    {"WheelBelowTheBox", 40, {WheelDown(30, 21)}, 0, 1, 27},
    {"WheelUpBelowTheBox", 40, {kDown, WheelUp(30, 21)}, 0, 2, 27},
    {"WheelOnTheInstructions", 40, {WheelDown(10, 2)}, 0, 1, 27},
    {"WheelBeyondThePage", 40, {WheelDown(30 + 256, 10)}, 0, 1, 27},
    // clicks
    {"ClickOnLine3", 40, {Click{25, 7}}, 0, 3, 27},
    {"ClickOnTheFirstTextColumn", 40, {Click{22, 12}}, 0, 8, 27},
    {"ClickOnTheLastTextColumn", 40, {Click{48, 12}}, 0, 8, 27},
    {"ClickOnTheLastLine", 40, {Click{30, 20}}, 0, 16, 27},
    {"ClickKeepsTop", 40, {kPgDn, Click{25, 6}}, 16, 2, 27},
    {"ClickOnTheLeftBar", 40, {Click{20, 7}}, 0, 1, 27},
    {"ClickBesideTheLeftBar", 40, {Click{21, 7}}, 0, 1, 27},
    {"ClickBesideTheRightBar", 40, {Click{49, 7}}, 0, 1, 27},
    {"ClickOnTheRightBar", 40, {Click{50, 7}}, 0, 1, 27},
    {"ClickLeftOfTheBox", 40, {Click{19, 7}}, 0, 1, 27},
    {"ClickRightOfTheBox", 40, {Click{51, 7}}, 0, 1, 27},
    {"ClickAboveTheBox", 40, {Click{30, 4}}, 0, 1, 27},
    {"ClickBelowTheBox", 40, {Click{30, 21}}, 0, 1, 27},
    {"ClickOnTheInstructions", 40, {Click{10, 2}}, 0, 1, 27},
    {"ClickBeyondThePage", 40, {Click{25 + 256, 7}}, 0, 1, 27},
    {"ClickOnALineWithoutAName", 3, {Click{25, 8}}, 0, 1, 27},
    {"ClickOnTheLastNameOfAShortList", 3, {Click{25, 7}}, 0, 3, 27},
    {"RightClickOnAName",
     40,
     {Mouse(MouseAction::kRightPress, 25, 7), Mouse(MouseAction::kRightRelease, 25, 7)},
     0,
     1,
     27},
    {"MiddleClickOnAName",
     40,
     {Mouse(MouseAction::kMiddlePress, 25, 7), Mouse(MouseAction::kMiddleRelease, 25, 7)},
     0,
     1,
     27},
    {"PressAndReleaseOnTwoLines", 40, {Press(25, 7), Release(25, 8)}, 0, 1, 27},
    {"ReleasedOnTheBarOfTheSameRow", 40, {Press(25, 7), Release(20, 7)}, 0, 1, 27},
    {"PressedOnTheBarReleasedOnAName", 40, {Press(20, 7), Release(25, 7)}, 0, 1, 27},
    {"ReleaseWithoutPress", 40, {Release(25, 7)}, 0, 1, 27},
    {"PressWithoutRelease", 40, {Press(25, 7)}, 0, 1, 27},
    {"KeyBetweenPressAndRelease", 40, {Press(25, 7), kDown, Release(25, 7)}, 0, 2, 27},
    {"WheelOutsideBetweenPressAndRelease",
     40,
     {Press(25, 7), WheelUp(60, 10), Release(25, 7)},
     0,
     1,
     27},
    {"RightPressBetweenPressAndRelease",
     40,
     {Press(25, 7), Mouse(MouseAction::kRightPress, 25, 7), Release(25, 7)},
     0,
     1,
     27},
    // double clicks: the time from the first click's release to the second's
    {"DoubleClickIn399ms", 40, {Click{25, 7, 1000}, Click{25, 7, 1399}}, 0, 3, 13},
    {"DoubleClickIn400ms", 40, {Click{25, 7, 1000}, Click{25, 7, 1400}}, 0, 3, 13},
    {"SecondClickAfter401msIsASingleClick", 40, {Click{25, 7, 1000}, Click{25, 7, 1401}}, 0, 3, 27},
    {"SecondClickHeldTooLong",
     40,
     {Click{25, 7, 0}, Press(25, 7, 100), Release(25, 7, 401)},
     0,
     3,
     27},
    {"DoubleClickAnywhereOnTheLine", 40, {Click{22, 7, 0}, Click{48, 7, 100}}, 0, 3, 13},
    {"DoubleClickAfterPaging", 40, {kPgDn, Click{25, 6, 0}, Click{25, 6, 50}}, 16, 2, 13},
    {"ClicksOnTwoLines", 40, {Click{25, 7, 0}, Click{25, 8, 100}}, 0, 4, 27},
    {"KeyBetweenTwoClicks", 40, {Click{25, 7, 0}, kUp, Click{25, 7, 100}}, 0, 3, 27},
    {"WheelOutsideBetweenTwoClicks",
     40,
     {Click{25, 7, 0}, WheelDown(60, 10), Click{25, 7, 100}},
     0,
     3,
     27},
    {"RightClickBetweenTwoClicks",
     40,
     {Click{25, 7, 0}, Mouse(MouseAction::kRightPress, 25, 7, 20),
      Mouse(MouseAction::kRightRelease, 25, 7, 30), Click{25, 7, 100}},
     0,
     3,
     27},
    {"ClickOnTheBarBetweenTwoClicks",
     40,
     {Click{25, 7, 0}, Click{20, 7, 50}, Click{25, 7, 100}},
     0,
     3,
     27},
    {"DoubleClickOnTheBar", 40, {Click{20, 7, 0}, Click{20, 7, 100}}, 0, 1, 27},
    {"DoubleClickBelowTheNames", 3, {Click{25, 10, 0}, Click{25, 10, 100}}, 0, 1, 27},
    // clicks and keys in the order they came
    {"ClickThenEnter", 40, {Click{25, 9}, kEnter}, 0, 5, 13},
    {"ClickThenDown", 40, {Click{25, 9}, kDown}, 0, 6, 27},
    {"DownClickEnter", 40, {kDown, Click{25, 10}, kEnter}, 0, 6, 13},
    {"ClickDownEnter", 40, {Click{25, 10}, kDown, kEnter}, 0, 7, 13},
    // no entries
    {"EmptyListClickOnLine1", 0, {Click{25, 5}}, 0, 1, 27},
    {"EmptyListDoubleClickOnLine1", 0, {Click{25, 5, 0}, Click{25, 5, 10}}, 0, 1, 27},
    {"EmptyListWheel", 0, {WheelDown(30, 10), WheelUp(30, 10)}, 0, 1, 27},
    {"EmptyListWheelAfterPgDn", 0, {kPgDn, WheelDown(30, 10), WheelUp(30, 10)}, 0, 0, 27},
};

class ListerMouseTest : public ListerTest, public testing::WithParamInterface<MouseCase> {};

TEST_P(ListerMouseTest, MovesShowsOrEnds) {
  const MouseCase& c = GetParam();
  TestList list(Names(c.entries), stack_.get());
  std::vector<Arrival> input = c.input;
  input.emplace_back(kEsc);
  testsupport::Queue(input);
  list.Run();
  EXPECT_EQ(list.GetKey(), c.last);
  EXPECT_EQ(list.Top, c.top);
  EXPECT_EQ(list.Cursor, c.cursor);
  EXPECT_TRUE(ShowsBox(console::CurrentPage(), list.entries, c.top, c.cursor));
  EXPECT_FALSE(console::MouseWaiting());
  if (c.last != console::key::kEscape) {
    // Ended before the Escape, which is left for whoever reads next.
    ASSERT_TRUE(console::KeysWaiting());
    EXPECT_EQ(console::ReadKey(), console::key::kEscape);
  }
  EXPECT_FALSE(console::KeysWaiting());
}

INSTANTIATE_TEST_SUITE_P(Mouse, ListerMouseTest, testing::ValuesIn(kMouseCases), CaseName());

TEST_F(ListerTest, MouseWantedWhileRunningOnly) {
  TestList list(Names(40), stack_.get());
  EXPECT_FALSE(console::MouseWanted());
  RunWith(list, kDown + kPgDn);
  EXPECT_TRUE(list.asked);
  EXPECT_FALSE(list.saw_mouse_unwanted);
  EXPECT_FALSE(console::MouseWanted());
  EXPECT_FALSE(console::CurrentPage().mouse);
  // Whoever wanted the mouse before the list still wants it after.
  console::WantMouse(true);
  RunWith(list, kUp);
  EXPECT_TRUE(console::MouseWanted());
}

TEST_F(ListerTest, ThePageShownWhileWaitingFollowsEveryMouseEvent) {
  auto log = std::make_shared<testsupport::ScriptedDisplay::Log>();
  console::Start(std::make_unique<testsupport::ScriptedDisplay>(
      std::vector<console::Input>{
          testsupport::AsInput({Click{25, 7}}), testsupport::AsInput({WheelDown(30, 10)}),
          testsupport::AsInput({WheelDown(70, 10)}), testsupport::AsInput({kEsc})},
      log));
  screen::Start();
  TestList list(Names(40), stack_.get());
  list.Run();
  EXPECT_EQ(list.GetKey(), console::key::kEscape);
  // Before the click, after it, after the wheel and after the wheel outside the box.
  const int cursors[] = {1, 3, 4, 4};
  ASSERT_EQ(log->waited_on.size(), std::size(cursors));
  for (std::size_t i = 0; i < std::size(cursors); ++i) {
    SCOPED_TRACE(testing::Message() << "wait " << i);
    EXPECT_TRUE(ShowsBox(log->waited_on[i], list.entries, 0, cursors[i]));
    EXPECT_TRUE(log->waited_on[i].mouse);
  }
  EXPECT_FALSE(console::CurrentPage().mouse);
  console::StartHeadless();
}

}  // namespace
}  // namespace toolkit_test
