// The list selector: its picture after opening, moving and closing, and the keys that move
// it or end it, fed through the keyboard queue as the key decoder delivers them.
#include "toolkit/lister.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/keyboard.h"
#include "headless.h"
#include "screen/direct_output.h"
#include "support/case_name.h"
#include "support/pc_keys.h"
#include "toolkit/window_stack.h"

namespace toolkit_test {
namespace {

using testsupport::CaseName;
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

  String getText(Word i) override {
    EXPECT_GE(i, 1);
    EXPECT_LE(i, entries.size());
    asked = true;
    return entries.at(static_cast<std::size_t>(i - 1));
  }
  Word getMax() override {
    asked = true;
    if ((console::CursorStart() & 0x20) == 0) saw_cursor_shown = true;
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
};

// The box as it must look with `top` entries above the first line and the highlight on line
// `cursor` (0: none): bars, blank side columns, texts padded with blanks, the highlight
// exactly as long as the text (a bar of blanks on a line without an entry).
testing::AssertionResult ShowsBox(const console::Page& page, const std::vector<String>& entries,
                                  int top, int cursor) {
  const int area = kBox.x2 - kBox.x1 - 3;
  for (int i = 1; i <= kHoehe; ++i) {
    const int y = kBox.y1 + i - 1;
    const std::size_t entry = static_cast<std::size_t>(top + i);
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
    stack = std::make_unique<toolkit::TWindow>(1, 1, 80, 25);
  }
  // Feeds the keys and one Escape, runs the list, and checks that Run ended at the Escape.
  void RunWith(TestList& list, const std::string& keys) {
    console::PushKeys(keys + kEsc);
    list.Run();
    EXPECT_FALSE(console::KeysWaiting());
    EXPECT_EQ(list.GetKey(), 27);
  }
  std::unique_ptr<toolkit::TWindow> stack;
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
  TestList list(Names(40), stack.get());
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
  TestList list(Names(c.entries), stack.get());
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
  TestList list(Names(40), stack.get());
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

  auto list = std::make_unique<TestList>(Names(40), stack.get());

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
  TestList list(texts, stack.get());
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
  TestList list(Names(40), stack.get());

  RunWith(list, kDown + kPgDn);

  EXPECT_TRUE(list.asked);
  EXPECT_FALSE(list.saw_cursor_shown);
  EXPECT_EQ(console::CursorStart(), 6);
  EXPECT_EQ(console::CursorEnd(), 7);
}

TEST_F(ListerTest, DrawLeavesBarsAndSideColumnsAlone) {
  TestList list(Names(40), stack.get());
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
  auto list = std::make_unique<TestList>(std::vector<String>(3), stack.get(), r);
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
  Scribbler list(Names(40), stack.get());
  RunWith(list, kUp + kUp);  // keys that change nothing
  EXPECT_TRUE(list.scribbled);
  EXPECT_TRUE(list.redrawn_every_time);
  EXPECT_TRUE(ShowsBox(console::CurrentPage(), list.entries, 0, 1));
}

}  // namespace
}  // namespace toolkit_test
