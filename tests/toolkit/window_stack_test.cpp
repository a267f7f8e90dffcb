// The window stack: entries, console window and cursor after every push and pop, and after
// the end.
#include "toolkit/window_stack.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "console/console.h"
#include "headless.h"
#include "support/case_name.h"

namespace toolkit_test {
namespace {

using testsupport::CaseName;
using testsupport::PrintTo;
using toolkit::TWindow;

// Lists the stack's rectangles bottom first, the order the expected lists use: a stack built with
// kScreen while the console window is kInner reads {kInner, kScreen}.
std::vector<Rect> Entries(const TWindow& stack) {
  return ChainEntries(stack, [](const toolkit::TWDat& e) { return Rect{e.x1, e.y1, e.x2, e.y2}; });
}

void SetWindow(const Rect& r) {
  console::Window(static_cast<Byte>(r.x1), static_cast<Byte>(r.y1), static_cast<Byte>(r.x2),
                  static_cast<Byte>(r.y2));
}

// p counts from the top-left cell of the current window, not of the screen: with kBox as the
// window, {3, 3} puts the cursor at 20 + 3 - 1 = 22, 5 + 3 - 1 = 7.
void Goto(const Pos& p) {
  console::GotoXY(static_cast<Byte>(p.x), static_cast<Byte>(p.y));
}

// kSetWindow and kGoto stand for other parts of the program moving the console window or the
// cursor; Goto takes a window-relative position.
enum class Op { kInit, kNew, kClose, kSetWindow, kGoto };

// One operation and the full state expected right after it. The cursor is in screen coordinates,
// unlike the position kGoto takes.
struct Step {
  Op op;
  Rect arg;  // kNew's and kSetWindow's rectangle; kGoto uses x1, y1
  std::vector<Rect> entries;
  Rect window;
  Pos cursor;
};

// start_window is the console window before the stack is built and becomes its bottom entry; init
// goes to the constructor and lands on top of it.
struct Case {
  const char* name;
  Rect start_window;
  Rect init;
  std::vector<Step> steps;
  // Destroying a stack that still has entries applies the bottom one and homes the cursor there;
  // an emptied stack leaves window and cursor as they are.
  Rect window_after_done;
  Pos cursor_after_done;
};

constexpr Rect kScreen{1, 1, 80, 25};
constexpr Rect kInner{10, 3, 70, 20};
constexpr Rect kBox{20, 5, 50, 20};
// Its right edge lies left of its left edge, so the console refuses it: the entry is pushed all
// the same, but window and cursor stay put.
constexpr Rect kReversed{5, 1, 4, 10};
constexpr Rect kNone{0, 0, 0, 0};

// A pop applies the entry that is then on top, but popping the last entry applies that entry
// itself. The kSetWindow steps before such a pop move the window away first, so that the reapplied
// rectangle shows. A further Close on the empty stack changes nothing.
const Case kCases[] = {
    {"WholeScreenOnWholeScreen",
     kScreen,
     kScreen,
     {{Op::kInit, kNone, {kScreen, kScreen}, kScreen, {1, 1}},
      {Op::kGoto, {7, 8, 0, 0}, {kScreen, kScreen}, kScreen, {7, 8}}},
     kScreen,
     {1, 1}},
    {"BottomReadFromCurrentWindow",
     kInner,
     kScreen,
     {{Op::kInit, kNone, {kInner, kScreen}, kScreen, {1, 1}}},
     kInner,
     {10, 3}},
    {"PushThenPop",
     kScreen,
     kScreen,
     {{Op::kInit, kNone, {kScreen, kScreen}, kScreen, {1, 1}},
      {Op::kNew, kBox, {kScreen, kScreen, kBox}, kBox, {20, 5}},
      {Op::kGoto, {3, 3, 0, 0}, {kScreen, kScreen, kBox}, kBox, {22, 7}},
      {Op::kClose, kNone, {kScreen, kScreen}, kScreen, {1, 1}}},
     kScreen,
     {1, 1}},
    {"DoneAppliesBottomNotBelowTop",
     kInner,
     kScreen,
     {{Op::kInit, kNone, {kInner, kScreen}, kScreen, {1, 1}},
      {Op::kNew, kBox, {kInner, kScreen, kBox}, kBox, {20, 5}}},
     kInner,
     {10, 3}},
    {"RejectedRectangleIsPushedAndReappliedHarmlessly",
     kScreen,
     kScreen,
     {{Op::kInit, kNone, {kScreen, kScreen}, kScreen, {1, 1}},
      {Op::kGoto, {4, 4, 0, 0}, {kScreen, kScreen}, kScreen, {4, 4}},
      {Op::kNew, kReversed, {kScreen, kScreen, kReversed}, kScreen, {4, 4}},
      {Op::kNew, kBox, {kScreen, kScreen, kReversed, kBox}, kBox, {20, 5}},
      {Op::kClose, kNone, {kScreen, kScreen, kReversed}, kBox, {20, 5}},
      {Op::kClose, kNone, {kScreen, kScreen}, kScreen, {1, 1}}},
     kScreen,
     {1, 1}},
    {"CloseOnBottomOnlyEmpties",
     kInner,
     kBox,
     {{Op::kInit, kNone, {kInner, kBox}, kBox, {20, 5}},
      {Op::kClose, kNone, {kInner}, kInner, {10, 3}},
      {Op::kSetWindow, kScreen, {kInner}, kScreen, {1, 1}},
      {Op::kClose, kNone, {}, kInner, {10, 3}},
      {Op::kSetWindow, kScreen, {}, kScreen, {1, 1}},
      {Op::kGoto, {6, 6, 0, 0}, {}, kScreen, {6, 6}}},
     kScreen,
     {6, 6}},
    {"EmptiedStackStartsNewChain",
     kScreen,
     kBox,
     {{Op::kInit, kNone, {kScreen, kBox}, kBox, {20, 5}},
      {Op::kClose, kNone, {kScreen}, kScreen, {1, 1}},
      {Op::kClose, kNone, {}, kScreen, {1, 1}},
      {Op::kNew, {30, 10, 40, 12}, {{30, 10, 40, 12}}, {30, 10, 40, 12}, {30, 10}},
      {Op::kNew, {2, 2, 8, 8}, {{30, 10, 40, 12}, {2, 2, 8, 8}}, {2, 2, 8, 8}, {2, 2}},
      {Op::kClose, kNone, {{30, 10, 40, 12}}, {30, 10, 40, 12}, {30, 10}},
      {Op::kSetWindow, kScreen, {{30, 10, 40, 12}}, kScreen, {1, 1}},
      {Op::kClose, kNone, {}, {30, 10, 40, 12}, {30, 10}},
      {Op::kSetWindow, kScreen, {}, kScreen, {1, 1}},
      {Op::kGoto, {6, 6, 0, 0}, {}, kScreen, {6, 6}},
      {Op::kClose, kNone, {}, kScreen, {6, 6}}},
     kScreen,
     {6, 6}},
};

class WindowStackTest : public Headless, public testing::WithParamInterface<Case> {};

TEST_P(WindowStackTest, EntriesWindowAndCursorAfterEachStep) {
  const Case& c = GetParam();
  // Must come before the stack is built, because the constructor takes its bottom entry from the
  // window current at that moment.
  SetWindow(c.start_window);
  Goto({5, 5});  // away from the top-left cell the stack is expected to move it to
  auto stack = std::make_unique<TWindow>(c.init.x1, c.init.y1, c.init.x2, c.init.y2);
  ForEachStep(c.steps, [&](const Step& s) {
    switch (s.op) {
      // The constructor above has already done the work; the step is there so that the state it
      // left is checked like that after any other step.
      case Op::kInit:
        break;
      case Op::kNew:
        stack->New(static_cast<Byte>(s.arg.x1), static_cast<Byte>(s.arg.y1),
                   static_cast<Byte>(s.arg.x2), static_cast<Byte>(s.arg.y2));
        break;
      case Op::kClose:
        stack->Close();
        break;
      case Op::kSetWindow:
        SetWindow(s.arg);
        break;
      case Op::kGoto:
        Goto({s.arg.x1, s.arg.y1});
        break;
    }
    // Checked after every step, so a wrong intermediate state shows even when a later step would
    // hide it.
    EXPECT_EQ(Entries(*stack), s.entries);
    EXPECT_EQ(CurrentWindow(), s.window);
    EXPECT_EQ(CursorAt(), s.cursor);
  });
  // Read just before the stack goes, whatever the steps left in it, to show that the destructor
  // does not touch the attribute.
  const Byte attr = console::TextAttr;
  stack.reset();
  EXPECT_EQ(CurrentWindow(), c.window_after_done);
  EXPECT_EQ(CursorAt(), c.cursor_after_done);
  EXPECT_EQ(console::TextAttr, attr);
}

INSTANTIATE_TEST_SUITE_P(Stack, WindowStackTest, testing::ValuesIn(kCases), CaseName());

}  // namespace
}  // namespace toolkit_test
